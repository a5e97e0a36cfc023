/*
 * Writes an animated GIF from frames drawn on demand, in passes. TGifJob::Write first chooses the
 * palette, which takes a census pass when it is optimal. When only the used entries are written,
 * it learns which those are in another pass. It then maps each frame again, merges equal
 * neighbours and streams the frames to the encoder. Any failure is a thrown runtime_error, which
 * WriteAnimatedGif turns into false and a message.
 */
#include "export/gif/GifWriter.h"

#include "export/gif/GifDither.h"
#include "export/gif/GifEncoder.h"
#include "export/gif/GifFrameSpool.h"
#include "files/SafeFile.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {
constexpr int LongestDelay = 65535;

class TGifJob {
public:
    TGifJob(int AFrameCount, const TGifFrameSource& ASource, const TGifOptions& AOptions)
        : FCount(AFrameCount), FSource(ASource), FOptions(AOptions) {}

    void Write(const QString& APath) {
        if (FCount < 1)
            throw std::runtime_error("There are no frames to write");
        TGifColourMap Map(ChoosePalette());
        const std::vector<int> Remap = TableIndices(Map);
        // The table is one longer than the highest position used: the whole palette, or only the
        // used entries in palette order.
        TGifColours Table(size_t(*std::max_element(Remap.begin(), Remap.end())) + 1);
        for (size_t I = 0; I < Remap.size(); ++I)
            if (Remap[I] >= 0)
                Table[size_t(Remap[I])] = Map.Palette()[I];

        // The encoder writes to File's temporary path; Commit runs only after Finish succeeds, so
        // no throw ever reaches it.
        TReplacementFile File(APath);
        TGifEncoder Encoder;
        std::vector<uint8_t> Pending, Indices;
        int PendingDelay = 0;
        for (int I = 0; I < FCount; ++I) {
            const TGifFrame Next = Frame(I);
            // Opened at the first frame because, in a single pass, the size is known only once
            // that frame is drawn.
            if (I == 0 &&
                !Encoder.Open(File.TemporaryPath(), FSize.width(), FSize.height(), Table, FOptions.Crop))
                throw std::runtime_error(Encoder.Error().toStdString());
            MapToPalette(Next.Picture, Map, FOptions.Dither, Indices);
            // The frames read back unchanged and the map is the same, so these are the indices
            // TableIndices saw, and no Remap used here is -1.
            if (FOptions.ColourPalette)
                for (uint8_t& Index : Indices)
                    Index = uint8_t(Remap[Index]);
            const int Delay = std::clamp(Next.Delay, 1, LongestDelay);
            // Pending is held back one step so that an equal next frame can extend it. Example:
            // equal frames of 10 and 10 followed by a different one of 5 write one frame of 20,
            // and the 5 is then held.
            if (FOptions.MergeFrames && I > 0 && Indices == Pending && PendingDelay + Delay <= LongestDelay) {
                PendingDelay += Delay;
                continue;
            }
            // At I = 0 nothing is pending yet.
            if (I > 0 && !Encoder.Write(Pending, PendingDelay))
                throw std::runtime_error(Encoder.Error().toStdString());
            // Swapping reuses both buffers instead of copying them.
            Pending.swap(Indices);
            PendingDelay = Delay;
        }
        if (!Encoder.Write(Pending, PendingDelay) || !Encoder.Finish())
            throw std::runtime_error(Encoder.Error().toStdString());
        File.Commit();
    }

private:
    int FCount;
    // Held by reference: the job lives only inside the WriteAnimatedGif call.
    const TGifFrameSource& FSource;
    const TGifOptions& FOptions;
    QSize FSize;
    // Each frame is drawn once: kept here when another pass will want it.
    TGifFrameSpool FSpool;

    // More than one pass reads the frames.
    bool SeveralPasses() const { return FOptions.Palette == TGifPalette::Optimal || FOptions.ColourPalette; }

    // The frame of an index, checked, with its pixels as 32-bit colours: drawn
    // the first time, and from then on read back. The first one sets the size.
    TGifFrame Frame(int AIndex) {
        // Passes ask for frames in order from 0, so a newly drawn frame is always the next one Put
        // stores.
        if (AIndex < FSpool.Count())
            return FSpool.Get(AIndex);
        TGifFrame Result = FSource(AIndex);
        if (Result.Picture.isNull())
            throw std::runtime_error("A frame is missing");
        if (FSize.isEmpty())
            FSize = Result.Picture.size();
        else if (Result.Picture.size() != FSize)
            throw std::runtime_error("The frames are not all of one size");
        const QImage::Format Format = Result.Picture.format();
        // The mappers read scanlines as QRgb, which these two formats give.
        if (Format != QImage::Format_RGB32 && Format != QImage::Format_ARGB32)
            Result.Picture = Result.Picture.convertToFormat(QImage::Format_RGB32);
        if (SeveralPasses())
            FSpool.Put(Result);
        return Result;
    }

    TGifColours ChoosePalette() {
        if (FOptions.Palette != TGifPalette::Optimal)
            return FixedPalette(FOptions.Palette);
        TColourCensus Census;
        for (int I = 0; I < FCount; ++I)
            Census.Add(Frame(I).Picture);
        return Census.OptimalPalette();
    }

    // Where each palette entry goes in the written table, or -1 where it goes
    // nowhere. With "Colour Palette" the table holds only the entries that the
    // frames use, which takes a pass of its own to learn.
    std::vector<int> TableIndices(TGifColourMap& AMap) {
        std::vector<int> Result(AMap.Palette().size());
        if (!FOptions.ColourPalette) {
            for (size_t I = 0; I < Result.size(); ++I)
                Result[I] = int(I);
            return Result;
        }
        std::array<bool, 256> Used{};
        std::vector<uint8_t> Indices;
        for (int I = 0; I < FCount; ++I) {
            MapToPalette(Frame(I).Picture, AMap, FOptions.Dither, Indices);
            for (const uint8_t Index : Indices)
                Used[Index] = true;
        }
        int Next = 0;
        // Example: with entries 0, 2 and 5 used, they go to 0, 1 and 2, and the rest to -1.
        for (size_t I = 0; I < Result.size(); ++I)
            Result[I] = Used[I] ? Next++ : -1;
        return Result;
    }
};
} // namespace

bool WriteAnimatedGif(const QString& APath, int AFrameCount, const TGifFrameSource& ASource,
                      const TGifOptions& AOptions, QString& AError) {
    try {
        TGifJob(AFrameCount, ASource, AOptions).Write(APath);
        return true;
    } catch (const std::exception& AProblem) {
        AError = QString::fromStdString(AProblem.what());
        return false;
    }
}
