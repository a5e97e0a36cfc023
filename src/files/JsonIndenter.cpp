/*
 * A write-only QIODevice that re-indents compact JSON byte by byte and hands each write on to a
 * QTextStream. Depth, the string and escape flags, and whether a bracket has just opened all carry
 * over between writeData calls, so a token split across two writes is still handled.
 */
#include "files/JsonIndenter.h"

TJsonIndenter::TJsonIndenter(QTextStream& ATarget) : FTarget(ATarget) {
    // Opened at once, so a QTextStream can write to it without opening it first.
    open(QIODevice::WriteOnly);
}

void TJsonIndenter::NewLine(QByteArray& AOut) const {
    AOut += '\n';
    AOut += QByteArray(FDepth * 4, ' ');
}

qint64 TJsonIndenter::writeData(const char* AData, qint64 ACount) {
    // UTF-8 text: every byte that matters here is ASCII, and no byte of a longer
    // character is.
    QByteArray Out;
    Out.reserve(ACount * 2);
    for (qint64 I = 0; I < ACount; ++I) {
        const char C = AData[I];
        // The newline after an opening bracket waits for the next byte: a closing bracket keeps
        // the pair on one line, and anything else starts an indented line. {"a":[]} comes out as
        // {, then four spaces with "a": [], then }.
        if (FOpened && C != ']' && C != '}') {
            FOpened = false;
            NewLine(Out);
        }
        // Bytes inside a string pass unchanged; a quote right after a backslash does not end the
        // string.
        if (FInString) {
            Out += C;
            if (FEscaped)
                FEscaped = false;
            else if (C == '\\')
                FEscaped = true;
            else if (C == '"')
                FInString = false;
            continue;
        }
        switch (C) {
        case '"':
            FInString = true;
            Out += C;
            break;
        case '{':
        case '[':
            Out += C;
            ++FDepth;
            FOpened = true;
            break;
        case '}':
        case ']':
            --FDepth;
            if (!FOpened)
                NewLine(Out);
            FOpened = false;
            Out += C;
            break;
        case ',':
            Out += C;
            NewLine(Out);
            break;
        case ':':
            Out += ": ";
            break;
        default:
            Out += C;
        }
    }
    FTarget << QString::fromUtf8(Out);
    return ACount;
}
