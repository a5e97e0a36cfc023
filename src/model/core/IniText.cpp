/*
 * Parses sectioned key=value text into ordered sections, each an ordered list of key-value pairs,
 * and writes it back. Lookups scan linearly and compare case-insensitively, so a section or key
 * keeps the spelling it was first given. Both parsing and SetValue create sections through
 * SectionNamed, so a repeated header continues the earlier section; parsing keeps a key's first
 * value, while SetValue replaces it.
 */
#include "model/core/IniText.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {
bool SameName(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}
} // namespace

TIniText::TIniText(const QByteArray& AText) {
    QByteArray Text = AText;
    // A UTF-8 byte order mark is dropped so that the first line's '[' is seen.
    if (Text.startsWith("\xEF\xBB\xBF"))
        Text.remove(0, 3);
    TSection* Current = nullptr;
    // "\r\n" is tried first, so a Windows line end counts as one break, not two.
    const QStringList Lines = QString::fromUtf8(Text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& Raw : Lines) {
        const QString Line = Raw.trimmed();
        if (Line.startsWith(QLatin1Char('['))) {
            const qsizetype Close = Line.indexOf(QLatin1Char(']'));
            // A '[' line without ']' is skipped and the keys after it stay in the current section.
            if (Close < 0)
                continue;
            // "[ Main ] x" names the section "Main"; text after ']' is ignored.
            Current = &SectionNamed(Line.mid(1, Close - 1).trimmed());
            continue;
        }
        const qsizetype Equals = Line.indexOf(QLatin1Char('='));
        // Lines before any header are dropped, as are lines with no '=' or nothing before it.
        if (!Current || Line.startsWith(QLatin1Char(';')) || Equals <= 0)
            continue;
        const QString Key = Line.left(Equals).trimmed();
        // With "Size=1" then "size=2", Value answers "1".
        if (Current->Find(Key) < 0)
            Current->Keys.emplace_back(Key, Line.mid(Equals + 1).trimmed());
    }
}

TIniText TIniText::FromFile(const QString& APath, QString* AError) {
    QFile File(APath);
    // A missing file is not an error: the result is empty and AError is left untouched.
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

int TIniText::TSection::Find(const QString& AKey) const {
    for (std::size_t I = 0; I < Keys.size(); ++I)
        if (SameName(Keys[I].first, AKey))
            return int(I);
    return -1;
}

int TIniText::FindSection(const QString& AName) const {
    for (std::size_t I = 0; I < FSections.size(); ++I)
        if (SameName(FSections[I].Name, AName))
            return int(I);
    return -1;
}

TIniText::TSection& TIniText::SectionNamed(const QString& AName) {
    if (const int Found = FindSection(AName); Found >= 0)
        return FSections[std::size_t(Found)];
    // Growing the vector may move existing sections, so a reference from an earlier call must not
    // be kept; the constructor reassigns Current at once.
    FSections.push_back({AName, {}});
    return FSections.back();
}

std::optional<QString> TIniText::Value(const QString& ASection, const QString& AKey) const {
    const int Section = FindSection(ASection);
    if (Section < 0)
        return std::nullopt;
    const TSection& Found = FSections[std::size_t(Section)];
    const int Key = Found.Find(AKey);
    return Key < 0 ? std::nullopt : std::optional(Found.Keys[std::size_t(Key)].second);
}

void TIniText::SetValue(const QString& ASection, const QString& AKey, const QString& AValue) {
    TSection& Section = SectionNamed(ASection);
    // A line break would start a line of its own on reading.
    QString Value = AValue;
    // "a\r\nb" becomes "a  b", two spaces.
    Value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Replacing keeps the key's stored spelling.
    if (const int Key = Section.Find(AKey); Key >= 0)
        Section.Keys[std::size_t(Key)].second = Value;
    else
        Section.Keys.emplace_back(AKey, Value);
}

QByteArray TIniText::ToBytes() const {
    QString Text;
    for (const TSection& Section : FSections) {
        // The first section gets no leading blank line; lines end in '\n' only.
        if (!Text.isEmpty())
            Text += QLatin1Char('\n');
        Text += QLatin1Char('[') + Section.Name + QStringLiteral("]\n");
        for (const auto& [Key, Value] : Section.Keys)
            Text += Key + QLatin1Char('=') + Value + QLatin1Char('\n');
    }
    return Text.toUtf8();
}
