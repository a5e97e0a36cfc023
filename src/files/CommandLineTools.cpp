#include "CommandLineTools.h"

#include "AnimationFile.h"
#include "AnimationInfo.h"


namespace {
int Info(const QString& APath, QTextStream& AOut, QTextStream& AErr) {
    TAnimationLoad Load = LoadAnimationFile(APath);
    if (!Load.Animation) {
        AErr << "movra: " << APath << ": " << Load.Error << '\n';
        return 1;
    }
    WriteAnimationInfo(*Load.Animation, AOut);
    AOut << '\n';
    return 0;
}

int Convert(const QString& AIn, const QString& AOut, bool AsV4, QTextStream& AErr) {
    TAnimationLoad Load = LoadAnimationFile(AIn);
    if (!Load.Animation) {
        AErr << "movra: " << AIn << ": " << Load.Error << '\n';
        return 1;
    }
    QStringList Types{QString(), QStringLiteral("Default")};
    QStringList Backs{QStringLiteral("White Back")};
    ApplyLoadedAnimation(std::move(*Load.Animation), Types, Backs);
    try {
        if (WriteAnimationFile(AOut, Types, Backs, AsV4))
            AErr << "movra: Some data was lost when converting to a v4 MVX file\n";
    } catch (const std::exception& E) {
        AErr << "movra: " << E.what() << '\n';
        return 1;
    }
    return 0;
}
} // namespace

int RunCommandLineTool(const QStringList& A, QTextStream& AOut, QTextStream& AErr) {
    if (A.isEmpty() || (A[0] != QLatin1String("--info") && A[0] != QLatin1String("--convert")))
        return -1;
    if (A[0] == QLatin1String("--info")) {
        if (A.size() != 2 || !A[1].toLower().endsWith(QLatin1String(".mvx"))) {
            AErr << "usage: movra --info FILE.mvx\n";
            return 2;
        }
        return Info(A[1], AOut, AErr);
    }
    QStringList Files = A.mid(1);
    const bool AsV4 = Files.removeAll(QStringLiteral("--v4")) > 0;
    if (Files.size() != 2 || !Files[0].toLower().endsWith(QLatin1String(".mvx")) ||
        !Files[1].toLower().endsWith(QLatin1String(".mvx"))) {
        AErr << "usage: movra --convert [--v4] IN.mvx OUT.mvx\n";
        return 2;
    }
    return Convert(Files[0], Files[1], AsV4, AErr);
}
