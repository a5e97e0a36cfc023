/*
 * Checks that the animation has frames, that a sticker's timing and content are allowed, and that
 * the picture size can be exported. It then builds the Lottie JSON, wraps it as a sticker when
 * asked, and writes it through SafeWriteFile. Every failure comes back as a message, never as an
 * exception.
 */
#include "export/lottie/LottieExport.h"

#include "animation/Player.h"
#include "export/ExportFrames.h"
#include "files/SafeFile.h"

#include <algorithm>
#include <stdexcept>

QString WriteLottieFile(const TProject& AProject, const QString& APath, const TLottieOptions& AOptions) {
    const TDocument& Doc = AProject.Doc;
    const int64_t Total = TPlayer(Doc.Frames).TotalFrameCount(-1);
    if (Total <= 0)
        return QStringLiteral("the animation has no frames");
    // A negative Last means through the end, and a Last past the end is cut to it. For example,
    // 100 frames with Last 250 gives 99.
    const int64_t Last = AOptions.Last < 0 ? Total - 1 : std::min(AOptions.Last, Total - 1);
    if (AOptions.Sticker) {
        // The sticker check gets the count of exported frames: First 10 and Last 39 give 30.
        if (const QString Problem = StickerTimingProblem(Doc.FrameRate, Last - AOptions.First + 1);
            !Problem.isEmpty())
            return Problem;
        if (const QString Problem = StickerContentProblem(AProject); !Problem.isEmpty())
            return Problem;
    }
    // A height of 0 or less keeps the animation's own height.
    const int Height = AOptions.Height > 0 ? AOptions.Height : Doc.AnimHeight;
    if (const QString Problem = ExportSizeProblem(ExportSize(Doc, Height), TSmoothing::Edges);
        !Problem.isEmpty())
        return Problem;
    try {
        QByteArray Bytes = LottieJson(AProject, AOptions);
        if (AOptions.Sticker) {
            QString Problem;
            Bytes = StickerFile(Bytes, Problem);
            if (!Problem.isEmpty())
                return Problem;
        }
        // A short write throws; that exception, and any from LottieJson or StickerFile, is caught
        // below and returned as its text.
        SafeWriteFile(APath, false, [&](QIODevice& AFile) {
            if (AFile.write(Bytes) != Bytes.size())
                throw std::runtime_error(AFile.errorString().toStdString());
        });
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    }
    return {};
}
