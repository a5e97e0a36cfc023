/*
 * Parses an ffmpeg-style option string word by word into TEncoderSettings. Each word starting with
 * a dash is a name and the next word is its value. A few names fill their own fields, and every
 * other pair is passed on by name. Since words are split at spaces, no value can hold a space.
 */
#include "export/video/EncoderOptions.h"

#include <QRegularExpression>

namespace {
// "1024k" as 1024000; 0 when it is no bit rate.
int64_t ReadBitRate(const QString& AText) {
    // The pattern takes up to nine digits, then optionally k or K for thousands or M for millions.
    // So "2M" gives 2000000, and "1.5M" or "" gives 0.
    static const QRegularExpression Rate(QStringLiteral("^(\\d{1,9})([kKM]?)$"));
    const QRegularExpressionMatch Match = Rate.match(AText);
    if (!Match.hasMatch())
        return 0;
    const int64_t Scale = Match.captured(2).isEmpty()               ? 1
                          : Match.captured(2) == QLatin1String("M") ? 1000000
                                                                    : 1000;
    return Match.captured(1).toLongLong() * Scale;
}
} // namespace

bool ReadEncoderOptions(const QString& AText, TEncoderSettings& ASettings, QString& AError) {
    const QStringList Words = AText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype I = 0; I < Words.size(); ++I) {
        const QString& Name = Words[I];
        // A lone "-" is refused as well.
        if (!Name.startsWith(QLatin1Char('-')) || Name.size() < 2) {
            AError = QStringLiteral("unexpected \"%1\" in the encoder options").arg(Name);
            return false;
        }
        // Without audio there is nothing for -an to switch off.
        if (Name == QLatin1String("-an"))
            continue;
        if (I + 1 >= Words.size()) {
            AError = QStringLiteral("the option %1 has no value").arg(Name);
            return false;
        }
        // The value is taken as-is, even when it starts with a dash.
        const QString Value = Words[++I];
        if (Name == QLatin1String("-f")) {
            ASettings.Muxer = Value;
        } else if (Name == QLatin1String("-c:v") || Name == QLatin1String("-vcodec")) {
            ASettings.Codec = Value;
        } else if (Name == QLatin1String("-vf") || Name == QLatin1String("-lavfi")) {
            ASettings.Filter = Value;
        } else if (Name == QLatin1String("-pix_fmt")) {
            ASettings.PixelFormat = Value;
        } else if (Name == QLatin1String("-b:v")) {
            // A bit rate of 0, or text that is not one, fails the whole parse.
            ASettings.BitRate = ReadBitRate(Value);
            if (ASettings.BitRate <= 0) {
                AError = QStringLiteral("\"%1\" is not a bit rate").arg(Value);
                return false;
            }
        } else {
            // The dash is stripped, so "-auto-alt-ref 0" is stored as ("auto-alt-ref", "0"). A
            // repeated name is appended again.
            ASettings.Options.append({Name.mid(1), Value});
        }
    }
    return true;
}
