#include "model/core/IniText.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {
bool SameName(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}
} // namespace

TIniText::TIniText(const QByteArray& AText) {
    QByteArray Text = AText;
    if (Text.startsWith("\xEF\xBB\xBF"))
        Text.remove(0, 3);
    TSection* Current = nullptr;
    const QStringList Lines = QString::fromUtf8(Text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& Raw : Lines) {
        const QString Line = Raw.trimmed();
        if (Line.startsWith(QLatin1Char('['))) {
            const qsizetype Close = Line.indexOf(QLatin1Char(']'));
            if (Close < 0)
                continue;
            const QString Name = Line.mid(1, Close - 1).trimmed();
            auto Found = std::find_if(FSections.begin(), FSections.end(),
                                      [&](const TSection& S) { return SameName(S.Name, Name); });
            if (Found == FSections.end()) {
                FSections.push_back({Name, {}});
                Current = &FSections.back();
            } else {
                Current = &*Found;
            }
            continue;
        }
        const qsizetype Equals = Line.indexOf(QLatin1Char('='));
        if (!Current || Line.startsWith(QLatin1Char(';')) || Equals <= 0)
            continue;
        const QString Key = Line.left(Equals).trimmed();
        const bool Known = std::any_of(Current->Keys.begin(), Current->Keys.end(),
                                       [&](const auto& AEntry) { return SameName(AEntry.first, Key); });
        if (!Known)
            Current->Keys.emplace_back(Key, Line.mid(Equals + 1).trimmed());
    }
}

TIniText TIniText::FromFile(const QString& APath, QString* AError) {
    QFile File(APath);
    if (!File.exists())
        return {};
    const auto Fail = [&](const QString& AWhy) {
        if (AError)
            *AError = QStringLiteral("%1: %2").arg(APath, AWhy);
        return TIniText();
    };
    if (File.size() > MaxFileBytes)
        return Fail(QStringLiteral("the file is too large to be a settings file"));
    if (!File.open(QIODevice::ReadOnly))
        return Fail(File.errorString());
    // Read no more than the limit, should the file grow meanwhile.
    return TIniText(File.read(MaxFileBytes));
}

const TIniText::TSection* TIniText::FindSection(const QString& AName) const {
    const auto Found = std::find_if(FSections.begin(), FSections.end(),
                                    [&](const TSection& S) { return SameName(S.Name, AName); });
    return Found == FSections.end() ? nullptr : &*Found;
}

std::optional<QString> TIniText::Value(const QString& ASection, const QString& AKey) const {
    const TSection* Section = FindSection(ASection);
    if (!Section)
        return std::nullopt;
    for (const auto& [Key, Value] : Section->Keys)
        if (SameName(Key, AKey))
            return Value;
    return std::nullopt;
}

void TIniText::SetValue(const QString& ASection, const QString& AKey, const QString& AValue) {
    auto Section = std::find_if(FSections.begin(), FSections.end(),
                                [&](const TSection& S) { return SameName(S.Name, ASection); });
    if (Section == FSections.end()) {
        FSections.push_back({ASection, {}});
        Section = FSections.end() - 1;
    }
    // A line break would start a line of its own on reading.
    QString Value = AValue;
    Value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (auto& [Key, Old] : Section->Keys)
        if (SameName(Key, AKey)) {
            Old = Value;
            return;
        }
    Section->Keys.emplace_back(AKey, Value);
}

QByteArray TIniText::ToBytes() const {
    QString Text;
    for (const TSection& Section : FSections) {
        if (!Text.isEmpty())
            Text += QLatin1Char('\n');
        Text += QLatin1Char('[') + Section.Name + QStringLiteral("]\n");
        for (const auto& [Key, Value] : Section.Keys)
            Text += Key + QLatin1Char('=') + Value + QLatin1Char('\n');
    }
    return Text.toUtf8();
}
