#include "export/ExportTool.h"

#include "animation/Document.h"
#include "export/ImageSeries.h"
#include "files/AnimationFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const char* const Usage =
    "usage: movra --export IN.mvx OUT [--height N] [--smooth none|edges|sprites] [--frames A-B]\n"
    "  OUT names numbered images: a pattern such as walk_%04d.png or walk_%d.jpg,\n"
    "  or a folder, which gets IN's name with _0000.png and on\n";

struct TExportArguments {
    QString In;
    QString Out;
    int Height = 0; // 0: the animation's
    TSmoothing Smoothing = TSmoothing::Edges;
    int64_t First = 0;
    int64_t Last = -1;
};

// Reads the arguments after --export; false on anything it does not know.
bool ReadArguments(const QStringList& A, TExportArguments& AResult) {
    QStringList Files;
    for (qsizetype I = 1; I < A.size(); ++I) {
        const QString& Arg = A[I];
        const QString Value = I + 1 < A.size() ? A[I + 1] : QString();
        if (Arg == QLatin1String("--height")) {
            bool Ok = false;
            AResult.Height = Value.toInt(&Ok);
            if (!Ok || AResult.Height < 16 || AResult.Height > 8000)
                return false;
            ++I;
        } else if (Arg == QLatin1String("--smooth")) {
            static const QStringList Names{"none", "edges", "sprites"};
            if (!Names.contains(Value))
                return false;
            AResult.Smoothing = TSmoothing(Names.indexOf(Value));
            ++I;
        } else if (Arg == QLatin1String("--frames")) {
            const QRegularExpressionMatch Range =
                QRegularExpression(QStringLiteral("^(\\d+)-(\\d+)$")).match(Value);
            if (!Range.hasMatch() || Range.captured(1).toLongLong() > Range.captured(2).toLongLong())
                return false;
            AResult.First = Range.captured(1).toLongLong();
            AResult.Last = Range.captured(2).toLongLong();
            ++I;
        } else if (Arg.startsWith(QLatin1String("--"))) {
            return false;
        } else {
            Files << Arg;
        }
    }
    if (Files.size() != 2 || !Files[0].endsWith(QLatin1String(".mvx"), Qt::CaseInsensitive))
        return false;
    AResult.In = Files[0];
    AResult.Out = Files[1];
    return true;
}
} // namespace

int RunExportTool(const QStringList& A, QTextStream& AErr) {
    if (A.isEmpty() || A[0] != QLatin1String("--export"))
        return -1;
    TExportArguments Args;
    if (!ReadArguments(A, Args)) {
        AErr << Usage;
        return 2;
    }
    // The names of the frames: from a printf-style pattern, or in a folder.
    static const QRegularExpression Number(QStringLiteral("%(0([1-9]))?d"));
    const QRegularExpressionMatch Pattern = Number.match(Args.Out);
    const QString Suffix = QFileInfo(Args.Out).suffix().toLower();
    const bool IsFolder = !Pattern.hasMatch() && (QFileInfo(Args.Out).isDir() || Suffix.isEmpty());
    TImageSeriesOptions Options;
    if (!IsFolder &&
        (!Pattern.hasMatch() || (Suffix != QLatin1String("png") && Suffix != QLatin1String("jpg") &&
                                 Suffix != QLatin1String("jpeg")))) {
        AErr << "movra: " << Args.Out << ": only numbered .png and .jpg images can be exported from here\n";
        return 2;
    }
    if (!IsFolder && Suffix != QLatin1String("png"))
        Options.Format = TStillFormat::Jpeg;
    const QString Folder = IsFolder ? Args.Out : QFileInfo(Args.Out).absolutePath();
    if (IsFolder)
        QDir().mkpath(Folder);
    const QFileInfo FolderInfo(Folder);
    if (!FolderInfo.isDir() || !FolderInfo.isWritable()) {
        AErr << "movra: " << Folder << ": not a folder that can be written to\n";
        return 1;
    }

    TAnimationLoad Load = LoadAnimationFile(Args.In);
    if (!Load.Animation) {
        AErr << "movra: " << Args.In << ": " << Load.Status.Text() << '\n';
        return 1;
    }
    ApplyLoadedAnimation(std::move(*Load.Animation));
    if (Document().NumFrames() == 0) {
        AErr << "movra: " << Args.In << ": there are no frames to export\n";
        return 1;
    }
    Options.Height = Args.Height > 0 ? Args.Height : Document().AnimHeight;
    Options.Smoothing = Args.Smoothing;
    Options.First = Args.First;
    Options.Last = Args.Last;
    const QString Base = QDir(Folder).filePath(QFileInfo(Args.In).completeBaseName());
    const auto NameOf = [&](int64_t AIndex, int64_t ACount) {
        if (IsFolder)
            return SeriesFileName(Base, AIndex, ACount, QStringLiteral(".png"));
        const int Width = Pattern.captured(2).isEmpty() ? 0 : Pattern.captured(2).toInt();
        QString Name = Args.Out;
        return Name.replace(Pattern.capturedStart(), Pattern.capturedLength(),
                            QStringLiteral("%1").arg(AIndex, Width, 10, QLatin1Char('0')));
    };
    int Reported = 0;
    TExportHooks Hooks;
    Hooks.Progress = [&](int APercent) {
        for (; Reported + 10 <= APercent; Reported += 10)
            AErr << "movra: exported " << Reported + 10 << "%\n";
        AErr.flush();
    };
    const TExportOutcome Outcome = ExportImageSeries(Options, NameOf, Hooks);
    if (!Outcome.Completed) {
        AErr << "movra: export incomplete after " << Outcome.Written << " frames"
             << (Outcome.Problem.isEmpty() ? QString() : ": " + Outcome.Problem) << '\n';
        return 1;
    }
    return 0;
}
