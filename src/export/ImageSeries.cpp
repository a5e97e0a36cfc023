#include "export/ImageSeries.h"

#include "animation/Project.h"
#include "export/video/GifStill.h"
#include "files/SafeFile.h"
#include "files/SvgWriter.h"

#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <stdexcept>

QString StillExtension(TStillFormat AFormat) {
    switch (AFormat) {
    case TStillFormat::Png:
        break;
    case TStillFormat::Jpeg:
        return QStringLiteral(".jpg");
    case TStillFormat::Gif:
        return QStringLiteral(".gif");
    case TStillFormat::Svg:
        return QStringLiteral(".svg");
    }
    return QStringLiteral(".png");
}

std::optional<TStillFormat> StillFormatOfExtension(const QString& ASuffix) {
    const QString Extension = '.' + ASuffix.toLower();
    if (Extension == QLatin1String(".jpeg"))
        return TStillFormat::Jpeg;
    for (const TStillFormat Format :
         {TStillFormat::Png, TStillFormat::Jpeg, TStillFormat::Gif, TStillFormat::Svg})
        if (StillExtension(Format) == Extension)
            return Format;
    return std::nullopt;
}

QString SeriesFileName(const QString& ABase, int64_t AIndex, int64_t ACount, const QString& AExtension) {
    const int Digits = std::max<int>(4, int(QString::number(std::max<int64_t>(ACount - 1, 0)).size()));
    return ABase + '_' + QStringLiteral("%1").arg(AIndex, Digits, 10, QLatin1Char('0')) + AExtension;
}

TExportOutcome ExportImageSeries(const TProject& AProject, const TImageSeriesOptions& AOptions,
                                 const std::function<QString(int64_t, int64_t)>& ANameOf,
                                 const TExportHooks& AHooks) {
    TExportOutcome Outcome;
    TExportFrames Frames(AProject, AOptions.Height, AOptions.Smoothing);
    Frames.UseEarlierEdition(AOptions.Legacy);
    const int64_t Count = Frames.Count();
    const int64_t Last = AOptions.Last < 0 ? Count - 1 : std::min(AOptions.Last, Count - 1);
    const int64_t First = std::max<int64_t>(AOptions.First, 0);
    if (Count == 0 || First > Last) {
        Outcome.Problem = QStringLiteral("There are no frames to export");
        return Outcome;
    }
    if (const QString Problem = ExportSizeProblem(Frames.Size(), AOptions.Smoothing); !Problem.isEmpty()) {
        Outcome.Problem = Problem;
        return Outcome;
    }
    const bool Jpeg = AOptions.Format == TStillFormat::Jpeg;
    // JPEG has no transparency: its frames lie on white.
    const QRgb Fill = Jpeg ? qRgb(255, 255, 255) : qRgba(0, 0, 0, 0);
    if (First > 0)
        Frames.Skip(First);
    const bool Svg = AOptions.Format == TStillFormat::Svg;
    QImage Image;
    const TFigures* Frame = nullptr;
    for (int64_t K = First; K <= Last; ++K) {
        if (AHooks.Cancelled && AHooks.Cancelled())
            return Outcome;
        if (Svg ? !(Frame = Frames.NextFrame()) : !Frames.Next(Image, Fill))
            break;
        const QString Name = ANameOf(K, Count);
        if (K == First && QFileInfo::exists(Name) && AHooks.ConfirmReplace && !AHooks.ConfirmReplace(Name))
            return Outcome;
        try {
            // Each file appears whole or not at all, and one that was there stays until then.
            if (Svg)
                SaveFrameSvg(AProject, *Frame, Name,
                             double(AOptions.Height) / std::max(AProject.Doc.AnimHeight, 1));
            else if (AOptions.Format == TStillFormat::Gif)
                WriteGifStill(Image, Name);
            else
                SafeWriteFile(Name, false, [&](QIODevice& AFile) {
                    QImageWriter Writer(&AFile, Jpeg ? "jpg" : "png");
                    if (Jpeg)
                        Writer.setQuality(std::clamp(AOptions.Quality, 0, 100));
                    if (!Writer.write(Jpeg ? Image.convertToFormat(QImage::Format_RGB32) : Image))
                        throw std::runtime_error(Writer.errorString().toStdString());
                });
        } catch (const std::exception& E) {
            Outcome.Problem = Name + QStringLiteral(": ") + QString::fromUtf8(E.what());
            return Outcome;
        }
        ++Outcome.Written;
        if (AHooks.Progress && (K - First) % 5 == 0)
            AHooks.Progress(int((K - First) * 100 / (Last - First + 1)));
    }
    Outcome.Completed = Outcome.Written == Last - First + 1;
    if (Outcome.Completed && AHooks.Progress)
        AHooks.Progress(100);
    return Outcome;
}
