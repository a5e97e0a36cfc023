#pragma once

// Sectioned key=value text as settings and language files hold it: "[Section]"
// lines, then "Key=Value" lines. Section and key names match without regard to
// case; the first of two equal keys counts; values are taken as they stand,
// without quotes or escapes. Lines of neither kind are passed over.

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TIniText {
public:
    // Larger files are damaged or not ours: they read as empty.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    TIniText() = default;
    // Text as UTF-8; bytes that are not are read as replacement characters.
    explicit TIniText(const QByteArray& AText);
    // The file's text; nothing when it is missing, unreadable or too large
    // (AError then says why, when the file exists).
    static TIniText FromFile(const QString& APath, QString* AError = nullptr);

    std::optional<QString> Value(const QString& ASection, const QString& AKey) const;
    QString Value(const QString& ASection, const QString& AKey, const QString& ADefault) const {
        return Value(ASection, AKey).value_or(ADefault);
    }
    // Replaces the key's value, or adds the key (and the section) at the end.
    void SetValue(const QString& ASection, const QString& AKey, const QString& AValue);
    bool HasSection(const QString& ASection) const { return FindSection(ASection) >= 0; }

    // The text to write: sections in their order, a blank line between them.
    QByteArray ToBytes() const;

private:
    struct TSection {
        QString Name;
        std::vector<std::pair<QString, QString>> Keys;
        // Where AKey stands first, whatever its case; -1 when it does not.
        int Find(const QString& AKey) const;
    };
    int FindSection(const QString& AName) const;
    // The section of that name, added at the end when there is none.
    TSection& SectionNamed(const QString& AName);

    std::vector<TSection> FSections;
};
