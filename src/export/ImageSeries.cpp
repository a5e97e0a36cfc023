/*
 * Writes a project's played frames as one numbered still file each. ExportImageSeries first clamps
 * the requested range, checks the output size and skips to the first frame, then takes one of two
 * paths. SVG frames are written one by one on the calling thread. Raster frames are drawn here and
 * handed to TFrameWriters, whose workers each build their own writer from StillWriter. The hooks
 * are polled per frame, and the outcome is complete only when every requested frame was written.
 */
#include "export/ImageSeries.h"

#include "animation/Project.h"
#include "export/FrameWriters.h"
#include "export/PngEncoder.h"
#include "export/video/GifStill.h"
#include "files/SafeFile.h"
#include "files/SvgWriter.h"

#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>

// Png breaks out to the return after the switch, so any value the cases do not name also yields
// ".png".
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
    // A suffix of "JPEG" becomes ".jpeg", which no StillExtension gives, so it is matched here
    // before the loop.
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
    // With 12345 frames, 12344 has 5 digits and index 42 becomes "walk_00042.png". With 100
    // frames, "99" has 2 digits, which is raised to 4 ("walk_0042.png"). A count of 0 pads to 4.
    const int Digits = std::max<int>(4, int(QString::number(std::max<int64_t>(ACount - 1, 0)).size()));
    return ABase + '_' + QStringLiteral("%1").arg(AIndex, Digits, 10, QLatin1Char('0')) + AExtension;
}

namespace {
// How each worker writes a picture in the chosen format; a PNG worker owns its encoder.
std::function<TFrameWrite()> StillWriter(const TImageSeriesOptions& AOptions) {
    // Returns a factory rather than a writer. Each call of the outer lambda makes a fresh writer,
    // so for PNG every caller gets its own encoder and its reused buffers.
    switch (AOptions.Format) {
    case TStillFormat::Png:
        return [] {
            return [Encoder = std::make_shared<TPngEncoder>()](const QImage& APicture, const QString& APath) {
                const QByteArray File = Encoder->Encode(APicture);
                SafeWriteFile(APath, false, [&File](QIODevice& AFile) {
                    // A short write becomes an exception carrying the device's error text.
                    if (AFile.write(File) != File.size())
                        throw std::runtime_error(AFile.errorString().toStdString());
                });
            };
        };
    case TStillFormat::Jpeg:
        // Clamped once, up front: 150 becomes 100 and -5 becomes 0.
        return [Quality = std::clamp(AOptions.Quality, 0, 100)] {
            return [Quality](const QImage& APicture, const QString& APath) {
                SafeWriteFile(APath, false, [&](QIODevice& AFile) {
                    QImageWriter Writer(&AFile, "jpg");
                    Writer.setQuality(Quality);
                    // Converting to RGB32 drops alpha; the white fill chosen below is what shows
                    // through.
                    if (!Writer.write(APicture.convertToFormat(QImage::Format_RGB32)))
                        throw std::runtime_error(Writer.errorString().toStdString());
                });
            };
        };
    case TStillFormat::Gif:
    case TStillFormat::Svg:
        break;
    }
    // GIF and SVG both come here, but SVG never reaches the workers, because ExportImageSeries
    // writes it itself.
    return [] { return TFrameWrite(WriteGifStill); };
}
} // namespace

TExportOutcome ExportImageSeries(const TProject& AProject, const TImageSeriesOptions& AOptions,
                                 const std::function<QString(int64_t, int64_t)>& ANameOf,
                                 const TExportHooks& AHooks) {
    TExportOutcome Outcome;
    TExportFrames Frames(AProject, AOptions.Height, AOptions.Smoothing);
    Frames.UseEarlierEdition(AOptions.Legacy);
    const int64_t Count = Frames.Count();
    // With 48 frames, Last -1 or Last 100 both become 47. A negative First becomes 0 on the next
    // line.
    const int64_t Last = AOptions.Last < 0 ? Count - 1 : std::min(AOptions.Last, Count - 1);
    const int64_t First = std::max<int64_t>(AOptions.First, 0);
    // Also catches a range past the end, e.g. First 60 with 48 frames gives 60 > 47.
    if (Count == 0 || First > Last) {
        Outcome.Problem = QStringLiteral("There are no frames to export");
        return Outcome;
    }
    // Checked before any frame is drawn or any file touched.
    if (const QString Problem = ExportSizeProblem(Frames.Size(), AOptions.Smoothing); !Problem.isEmpty()) {
        Outcome.Problem = Problem;
        return Outcome;
    }
    if (First > 0)
        Frames.Skip(First);
    // With First 10 and Last 29 (20 frames), K 20 reports 10 * 100 / 20 = 50.
    const auto Report = [&](int64_t AK) {
        if (AHooks.Progress && (AK - First) % 5 == 0)
            AHooks.Progress(int((AK - First) * 100 / (Last - First + 1)));
    };
    // Only the first frame's name is confirmed. After that, existing files are replaced without
    // asking, and a missing hook means replace.
    const auto Confirmed = [&](int64_t AK, const QString& AName) {
        return AK != First || !QFileInfo::exists(AName) || !AHooks.ConfirmReplace ||
               AHooks.ConfirmReplace(AName);
    };

    if (AOptions.Format == TStillFormat::Svg) {
        for (int64_t K = First; K <= Last; ++K) {
            // A cancel returns with an empty Problem, so Completed stays false without a reason.
            if (AHooks.Cancelled && AHooks.Cancelled())
                return Outcome;
            const TFigures* Frame = Frames.NextFrame();
            if (!Frame)
                break;
            const QString Name = ANameOf(K, Count);
            if (!Confirmed(K, Name))
                return Outcome;
            try {
                // Height 360 over an AnimHeight of 720 gives a scale of 0.5. The max guards a
                // height of 0.
                SaveFrameSvg(AProject, *Frame, Name,
                             double(AOptions.Height) / std::max(AProject.Doc.AnimHeight, 1));
            } catch (const std::exception& E) {
                Outcome.Problem = Name + QStringLiteral(": ") + QString::fromUtf8(E.what());
                return Outcome;
            }
            ++Outcome.Written;
            Report(K);
        }
    } else {
        // Frames are drawn here and encoded on every core; each file appears whole
        // or not at all, and one that was there stays until then.
        TFrameWriters Writers(int(std::thread::hardware_concurrency()), StillWriter(AOptions));
        // JPEG has no transparency: its frames lie on white.
        const QRgb Fill = AOptions.Format == TStillFormat::Jpeg ? qRgb(255, 255, 255) : qRgba(0, 0, 0, 0);
        for (int64_t K = First; K <= Last && !Writers.Failed(); ++K) {
            // Cancelling or declining breaks rather than returns, so frames already submitted
            // still go through Finish.
            if (AHooks.Cancelled && AHooks.Cancelled())
                break;
            // False when no frame is left, which ends the loop early.
            if (!Frames.Next(Writers.NextPicture(), Fill))
                break;
            const QString Name = ANameOf(K, Count);
            if (!Confirmed(K, Name))
                break;
            Writers.Submit(K, Name);
            Report(K);
        }
        Writers.Finish();
        Outcome.Written = Writers.Written();
        Outcome.Problem = Writers.Problem();
    }
    // For First 0 and Last 47, 48 files must be written. Any shortfall from cancel, decline or
    // failure leaves this false.
    Outcome.Completed = Outcome.Written == Last - First + 1;
    if (Outcome.Completed && AHooks.Progress)
        AHooks.Progress(100);
    return Outcome;
}
