/*
 * Parses the movra --info and --convert arguments and hands each file to the animation or figure
 * type loader, writing a JSON description or a converted file. The kind of file is chosen by its
 * extension alone, and both files of a conversion must share it. Every helper loads first and
 * answers 1 when loading fails or a conversion throws; usage errors answer 2, and success answers
 * 0.
 */
#include "files/CommandLineTools.h"

#include "files/AnimationFile.h"
#include "files/AnimationInfo.h"
#include "files/JsonIndenter.h"
#include "files/StkFile.h"

#include <QJsonDocument>

namespace {
int Info(const QString& APath, bool AIndent, QTextStream& AOut, QTextStream& AErr) {
    TAnimationLoad Load = LoadAnimationFile(APath);
    if (!Load.Animation) {
        AErr << "movra: " << APath << ": " << Load.Status.Text() << '\n';
        return 1;
    }
    if (AIndent) {
        // The indenter gets its own QTextStream. That stream flushes when it is destroyed at the
        // end of this block, so the whole description has reached AOut before the closing newline
        // is written.
        TJsonIndenter Indenter(AOut);
        QTextStream Indented(&Indenter);
        WriteAnimationInfo(*Load.Animation, Indented);
    } else {
        WriteAnimationInfo(*Load.Animation, AOut);
    }
    AOut << '\n';
    return 0;
}

int Convert(const QString& AIn, const QString& AOut, bool AsV4, QTextStream& AErr) {
    TAnimationLoad Load = LoadAnimationFile(AIn);
    if (!Load.Animation) {
        AErr << "movra: " << AIn << ": " << Load.Status.Text() << '\n';
        return 1;
    }
    try {
        // A true answer only reports lost data; the conversion still counts as a success.
        if (ConvertAnimationFile(std::move(*Load.Animation), AOut, AsV4))
            AErr << "movra: Some data was lost when converting to a v4 MVX file\n";
    } catch (const std::exception& E) {
        AErr << "movra: " << E.what() << '\n';
        return 1;
    }
    return 0;
}

bool IsStk(const QString& APath) {
    // The comparison ignores case, so "A.STK" counts too.
    return APath.endsWith(QLatin1String(".stk"), Qt::CaseInsensitive);
}
bool IsMvx(const QString& APath) {
    return APath.endsWith(QLatin1String(".mvx"), Qt::CaseInsensitive);
}

int StkInfo(const QString& APath, bool AIndent, QTextStream& AOut, QTextStream& AErr) {
    TFigureType Type;
    int Version = 0;
    const TFileResult Loaded = LoadFigureTypeFile(APath, Type, &Version);
    if (!Loaded.Ok()) {
        AErr << "movra: " << APath << ": " << Loaded.Text() << '\n';
        return 1;
    }
    // QJsonDocument builds the whole text at once, so Qt's own indentation is used here. trimmed
    // drops its trailing newline before one is added.
    AOut << QJsonDocument(FigureTypeInfo(Type, Version))
                .toJson(AIndent ? QJsonDocument::Indented : QJsonDocument::Compact)
                .trimmed()
         << '\n';
    return 0;
}

int ConvertStk(const QString& AIn, const QString& AOut, int AVersion, QTextStream& AErr) {
    TFigureType Type;
    const TFileResult Loaded = LoadFigureTypeFile(AIn, Type);
    if (!Loaded.Ok()) {
        AErr << "movra: " << AIn << ": " << Loaded.Text() << '\n';
        return 1;
    }
    try {
        if (SaveFigureTypeFile(AOut, Type, AVersion))
            AErr << "movra: Some data was lost when converting to a version " << AVersion
                 << " figure type file\n";
    } catch (const std::exception& E) {
        AErr << "movra: " << E.what() << '\n';
        return 1;
    }
    return 0;
}
} // namespace

int RunCommandLineTool(const QStringList& A, QTextStream& AOut, QTextStream& AErr, bool AOutIsTerminal) {
    // Answering -1 leaves any other arguments to the caller.
    if (A.isEmpty() || (A[0] != QLatin1String("--info") && A[0] != QLatin1String("--convert")))
        return -1;
    if (A[0] == QLatin1String("--info")) {
        QStringList Files = A.mid(1);
        // --compact may stand anywhere among the files, and removeAll takes every copy of it.
        const bool Compact = Files.removeAll(QStringLiteral("--compact")) > 0;
        if (Files.size() != 1 || !(IsMvx(Files[0]) || IsStk(Files[0]))) {
            AErr << "usage: movra --info [--compact] FILE.mvx|FILE.stk\n";
            return 2;
        }
        // Output that is not a terminal gets compact JSON even without --compact.
        const bool Indent = AOutIsTerminal && !Compact;
        return IsStk(Files[0]) ? StkInfo(Files[0], Indent, AOut, AErr) : Info(Files[0], Indent, AOut, AErr);
    }
    QStringList Files = A.mid(1);
    const bool AsV4 = Files.removeAll(QStringLiteral("--v4")) > 0;
    int StkVersion = StkCurrentVersion;
    const qsizetype VersionAt = Files.indexOf(QStringLiteral("--stk-version"));
    if (VersionAt >= 0) {
        // The next argument is the number. toInt gives 0 when it is missing or not a number, and
        // the check below rejects 0 as a usage error. The flag and its value are removed together,
        // or the flag alone when it comes last.
        StkVersion = VersionAt + 1 < Files.size() ? Files[VersionAt + 1].toInt() : 0;
        Files.remove(VersionAt, std::min<qsizetype>(2, Files.size() - VersionAt));
    }
    // An .stk conversion must not have --v4 and must name version 1, 121 or 122. An .mvx
    // conversion must not have --stk-version at all, even a valid one. Mixed extensions fit
    // neither.
    const bool Stk = Files.size() == 2 && IsStk(Files[0]) && IsStk(Files[1]) && !AsV4 &&
                     (StkVersion == 1 || StkVersion == 121 || StkVersion == 122);
    const bool Mvx = Files.size() == 2 && IsMvx(Files[0]) && IsMvx(Files[1]) && VersionAt < 0;
    if (!Stk && !Mvx) {
        AErr << "usage: movra --convert [--v4] IN.mvx OUT.mvx\n"
                "       movra --convert [--stk-version 1|121|122] IN.stk OUT.stk\n";
        return 2;
    }
    return Stk ? ConvertStk(Files[0], Files[1], StkVersion, AErr) : Convert(Files[0], Files[1], AsV4, AErr);
}
