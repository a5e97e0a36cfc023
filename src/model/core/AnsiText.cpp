#include "model/core/AnsiText.h"

#include <array>

namespace {
// Code points of the bytes 0x80..0x9F; the five bytes Windows leaves unassigned
// map to the C1 control of the same value, as the system's own conversion does.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ByteToChar(unsigned char B) {
    return B >= 0x80 && B <= 0x9F ? HighControls[B - 0x80] : char16_t(B);
}

char CharToByte(char16_t C) {
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
        return char(C);
    for (std::size_t I = 0; I < HighControls.size(); ++I)
        if (HighControls[I] == C)
            return char(0x80 + I);
    return '?';
}
} // namespace

QString AnsiToString(const QByteArray& ABytes) {
    QString Result(ABytes.size(), Qt::Uninitialized);
    for (qsizetype I = 0; I < ABytes.size(); ++I)
        Result[I] = QChar(ByteToChar(static_cast<unsigned char>(ABytes[I])));
    return Result;
}

QByteArray StringToAnsi(const QString& AText) {
    QByteArray Result(AText.size(), Qt::Uninitialized);
    for (qsizetype I = 0; I < AText.size(); ++I)
        Result[I] = CharToByte(AText[I].unicode());
    return Result;
}
