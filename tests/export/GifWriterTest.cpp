// The animated GIF export of the version 4 edition: reductions, dithering, the
// options that make the file smaller, read back through Qt's GIF reader.

#include "export/gif/GifWriter.h"
#include "export/gif/GifColourMap.h"
#include "export/gif/GifDither.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A colour gradient with a block that moves AShift pixels to the right.
QImage Scene(int AShift) {
    // Red rises and blue falls across x and green rises down y. The yellow block is the only part
    // that changes between shifts.
    QImage Picture(64, 32, QImage::Format_RGB32);
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            Picture.setPixel(X, Y, qRgb(X * 4, Y * 8, 255 - X * 2));
    QPainter(&Picture).fillRect(8 + AShift, 8, 10, 12, QColor(250, 200, 0));
    return Picture;
}

QImage GreyRamp(int AWidth, int AHeight) {
    QImage Picture(AWidth, AHeight, QImage::Format_RGB32);
    for (int Y = 0; Y < AHeight; ++Y)
        for (int X = 0; X < AWidth; ++X) {
            // Each column gets one level from 0 to 255, so a width of 256 gives every grey exactly
            // once; AWidth must be above 1.
            const int Level = X * 255 / (AWidth - 1);
            Picture.setPixel(X, Y, qRgb(Level, Level, Level));
        }
    return Picture;
}

struct TReadBack {
    std::vector<QImage> Frames;
    // Frame delays of 5 read back as 50 here, so TGifFrame delays count hundredths of a second.
    std::vector<int> Delays; // milliseconds
};

TReadBack ReadGif(const QString& APath) {
    QImageReader Reader(APath, "gif");
    TReadBack Result;
    // Reads frame after frame until the reader fails, converting each one to RGB32 so its pixels
    // compare with the sources.
    for (QImage Frame; Reader.read(&Frame);) {
        Result.Frames.push_back(Frame.convertToFormat(QImage::Format_RGB32));
        Result.Delays.push_back(Reader.nextImageDelay());
    }
    return Result;
}

QSet<QRgb> ColoursOf(const std::vector<QImage>& AFrames) {
    QSet<QRgb> Result;
    for (const QImage& Frame : AFrames)
        for (int Y = 0; Y < Frame.height(); ++Y)
            for (int X = 0; X < Frame.width(); ++X)
                Result.insert(Frame.pixel(X, Y) | 0xFF000000);
    return Result;
}

// The mean distance of each channel from the source, over pixels or over the
// means of ABlock x ABlock blocks, which is what the eye sees of a dithered area.
double MeanError(const QImage& ASource, const QImage& AGot, int ABlock) {
    // Channel C shifts by 0, 8 and 16, giving blue, green and red. Count is the number of whole
    // blocks times three channels; edges that do not fill a block are left out.
    double Sum = 0;
    int Count = 0;
    for (int BY = 0; BY + ABlock <= ASource.height(); BY += ABlock)
        for (int BX = 0; BX + ABlock <= ASource.width(); BX += ABlock)
            for (int C = 0; C < 3; ++C) {
                double Source = 0, Got = 0;
                for (int Y = BY; Y < BY + ABlock; ++Y)
                    for (int X = BX; X < BX + ABlock; ++X) {
                        Source += (ASource.pixel(X, Y) >> (8 * C)) & 0xFF;
                        Got += (AGot.pixel(X, Y) >> (8 * C)) & 0xFF;
                    }
                Sum += std::abs(Source - Got) / (ABlock * ABlock);
                ++Count;
            }
    return Sum / Count;
}

// A picture mapped onto a palette, as a picture again.
QImage Mapped(const QImage& APicture, const TGifColours& APalette) {
    // Uses plain nearest-colour mapping, so the result shows the palette alone, without dithering.
    TGifColourMap Map(APalette);
    std::vector<uint8_t> Indices;
    MapToPalette(APicture, Map, TGifDither::Nearest, Indices);
    QImage Result(APicture.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < APicture.height(); ++Y)
        for (int X = 0; X < APicture.width(); ++X)
            Result.setPixel(X, Y, APalette[Indices[size_t(Y * APicture.width() + X)]]);
    return Result;
}

class GifWriterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    bool Write(const std::vector<TGifFrame>& AFrames, const TGifOptions& AOptions,
               const QString& AName = QStringLiteral("out.gif")) {
        // The callback hands out frames by index, so the writer asks for each frame when it needs
        // it.
        return WriteAnimatedGif(
            Dir.filePath(AName), int(AFrames.size()), [&](int AIndex) { return AFrames[size_t(AIndex)]; },
            AOptions, Error);
    }
    std::vector<TGifFrame> Moving(int ACount) const {
        std::vector<TGifFrame> Frames;
        for (int I = 0; I < ACount; ++I)
            Frames.push_back({Scene(8 * I), 4});
        return Frames;
    }

    QTemporaryDir Dir;
    QString Error;
};
} // namespace

TEST(GifOptions, NamesAndKeysRoundTrip) {
    // There are seven palettes and seven ditherings, and each key parses back to its own value.
    ASSERT_EQ(GifPaletteNames().size(), 7);
    ASSERT_EQ(GifDitherNames().size(), 7);
    EXPECT_EQ(GifPaletteNames()[int(TGifPalette::Gray4)], "Windows Gray (4 color)");
    EXPECT_EQ(GifDitherNames()[int(TGifDither::StevensonArce)], "Stevenson & Arche");
    for (int I = 0; I < 7; ++I) {
        EXPECT_EQ(ParseGifPalette(GifPaletteKey(TGifPalette(I))), TGifPalette(I));
        EXPECT_EQ(ParseGifDither(GifDitherKey(TGifDither(I))), TGifDither(I));
    }
    const struct {
        const char* Key;
        bool Known;
    } Keys[] = {{"Floyd-Steinberg", true}, {" mono ", true}, {"floyd", false}, {"", false}};
    for (const auto& Case : Keys)
        EXPECT_EQ(ParseGifDither(Case.Key).has_value() || ParseGifPalette(Case.Key).has_value(), Case.Known)
            << Case.Key;
}

TEST_F(GifWriterTest, EachReductionStaysWithinItsColours) {
    const struct {
        TGifPalette Palette;
        int Size;
    } Cases[] = {{TGifPalette::Optimal, 256}, {TGifPalette::Windows, 256},  {TGifPalette::Netscape, 216},
                 {TGifPalette::Gray, 256},    {TGifPalette::Windows20, 20}, {TGifPalette::Mono, 2},
                 {TGifPalette::Gray4, 4}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(GifPaletteKey(Case.Palette).toStdString());
        const TGifColours Fixed = FixedPalette(Case.Palette);
        // Optimal has no fixed palette, so only the limit of 256 applies to it; for the others
        // every colour read back must be one of the fixed entries.
        EXPECT_EQ(int(Fixed.size()), Case.Palette == TGifPalette::Optimal ? 0 : Case.Size);
        ASSERT_TRUE(Write(Moving(3), {Case.Palette, TGifDither::FloydSteinberg}, "reduced.gif"))
            << Error.toStdString();
        const TReadBack Back = ReadGif(Dir.filePath("reduced.gif"));
        ASSERT_EQ(Back.Frames.size(), 3u);
        const QSet<QRgb> Colours = ColoursOf(Back.Frames);
        EXPECT_LE(Colours.size(), Case.Size);
        for (const QRgb Colour : Colours)
            EXPECT_TRUE(Fixed.empty() || std::find(Fixed.begin(), Fixed.end(), Colour) != Fixed.end())
                << std::hex << Colour;
    }
}

// Each dithering, written and read back: error diffusion keeps a grey ramp's
// local average far better than the nearest colours of four greys do.
TEST_F(GifWriterTest, ErrorDiffusionKeepsTheLocalAverage) {
    const QImage Ramp = GreyRamp(256, 32);
    const auto ReadBackError = [&](TGifDither ADither) {
        EXPECT_TRUE(Write({{Ramp, 10}}, {TGifPalette::Gray4, ADither}, "ramp.gif")) << Error.toStdString();
        const TReadBack Back = ReadGif(Dir.filePath("ramp.gif"));
        EXPECT_EQ(Back.Frames.size(), 1u);
        EXPECT_LE(ColoursOf(Back.Frames).size(), 4);
        // A missing frame counts as the worst error, 255, so a failed write cannot pass as a good
        // result.
        return Back.Frames.empty() ? 255.0 : MeanError(Ramp, Back.Frames[0], 8);
    };
    const double Nearest = ReadBackError(TGifDither::Nearest);
    // With only four greys, nearest colours leave a block error above 10, and each diffusion must
    // cut that to under a third.
    EXPECT_GT(Nearest, 10);
    for (const TGifDither Dither : {TGifDither::FloydSteinberg, TGifDither::Stucki, TGifDither::Sierra,
                                    TGifDither::Jarvis, TGifDither::StevensonArce, TGifDither::Burkes}) {
        SCOPED_TRACE(GifDitherKey(Dither).toStdString());
        EXPECT_LT(ReadBackError(Dither), Nearest / 3);
    }
}

TEST(GifPalettes, OptimalKeepsFewColoursExactlyAndFitsManyClosely) {
    // 256 greys and a block of 100 colours beside them are 356 colours: too many.
    // Each of the two alone keeps its colours exactly.
    QImage Few(100, 1, QImage::Format_RGB32);
    for (int X = 0; X < 100; ++X)
        Few.setPixel(X, 0, qRgb(X * 37 % 256, X * 11, 255 - X));
    QImage Smooth(256, 256, QImage::Format_RGB32);
    for (int Y = 0; Y < 256; ++Y)
        for (int X = 0; X < 256; ++X)
            Smooth.setPixel(X, Y, qRgb(X, Y, 128));
    const struct {
        QImage Picture;
        double Limit;
    } Cases[] = {{GreyRamp(256, 4), 0}, {Few, 0}, {Smooth, 5}};
    for (const auto& Case : Cases) {
        TColourCensus Census;
        Census.Add(Case.Picture);
        EXPECT_LE(MeanError(Case.Picture, Mapped(Case.Picture, Census.OptimalPalette()), 1), Case.Limit)
            << Case.Picture.width();
    }
}

// The map answers as a search of the whole palette would, the first of equally
// near entries, whether a colour is asked for the first time or again; white
// as the last of 256 entries is the one answer its cache cannot hold.
TEST(GifColourMap, AnswersAsAFullSearchWouldAskedOnceOrAgain) {
    // A fixed seed makes the palette and the colours asked for the same on every run.
    QRandomGenerator Random(7);
    TGifColours Palette;
    for (int I = 0; I < 255; ++I)
        Palette.push_back(qRgb(Random.bounded(256), Random.bounded(256), Random.bounded(256)));
    Palette.push_back(qRgb(255, 255, 255));
    const auto FullSearch = [&Palette](int AR, int AG, int AB) {
        int Best = 0, BestDistance = 1 << 30;
        for (int I = 0; I < int(Palette.size()); ++I) {
            const int R = qRed(Palette[I]) - AR, G = qGreen(Palette[I]) - AG, B = qBlue(Palette[I]) - AB;
            // Strict less-than keeps the first of equally near entries, which is the tie rule the
            // map must match.
            if (R * R + G * G + B * B < BestDistance) {
                BestDistance = R * R + G * G + B * B;
                Best = I;
            }
        }
        return Best;
    };
    TGifColourMap Map(Palette);
    // White, the last entry, and black are asked for first, then 3000 random colours.
    std::vector<QRgb> Asked{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    for (int I = 0; I < 3000; ++I)
        Asked.push_back(qRgb(Random.bounded(256), Random.bounded(256), Random.bounded(256)));
    // The second round asks for every colour again, so answers remembered from the first round
    // must match as well.
    for (int Round = 0; Round < 2; ++Round)
        for (const QRgb C : Asked)
            ASSERT_EQ(Map.Nearest(qRed(C), qGreen(C), qBlue(C)), FullSearch(qRed(C), qGreen(C), qBlue(C)))
                << "round " << Round << " colour " << std::hex << C;
}

TEST_F(GifWriterTest, MergesIdenticalFramesWithTheirDelays) {
    // Three identical frames, each with a delay of 5 hundredths.
    const std::vector<TGifFrame> Same(3, TGifFrame{Scene(0), 5});
    for (const bool Merge : {true, false}) {
        TGifOptions Options;
        Options.MergeFrames = Merge;
        ASSERT_TRUE(Write(Same, Options)) << Error.toStdString();
        const TReadBack Back = ReadGif(Dir.filePath("out.gif"));
        // Merged, they become one frame of 150 ms; unmerged, they stay three frames of 50 ms.
        const std::vector<int> Delays = Merge ? std::vector<int>{150} : std::vector<int>(3, 50);
        EXPECT_EQ(Back.Delays, Delays);
    }
}

// However many passes the palette takes, each frame is drawn once.
TEST_F(GifWriterTest, EachFrameIsDrawnOnceWhateverThePasses) {
    const std::vector<TGifFrame> Frames = Moving(6);
    const struct {
        TGifPalette Palette;
        bool ColourPalette;
    } Cases[] = {{TGifPalette::Optimal, false},
                 {TGifPalette::Optimal, true},
                 {TGifPalette::Windows, true},
                 {TGifPalette::Windows, false}};
    for (const auto& Case : Cases) {
        TGifOptions Options;
        Options.Palette = Case.Palette;
        Options.ColourPalette = Case.ColourPalette;
        // Counts the calls for each index; every count must be exactly one.
        std::vector<int> Drawn(Frames.size());
        ASSERT_TRUE(WriteAnimatedGif(
            Dir.filePath("once.gif"), int(Frames.size()),
            [&](int AIndex) {
                ++Drawn[size_t(AIndex)];
                return Frames[size_t(AIndex)];
            },
            Options, Error))
            << Error.toStdString();
        EXPECT_EQ(Drawn, std::vector<int>(Frames.size(), 1));
    }
}

TEST_F(GifWriterTest, ColourPaletteWritesOnlyTheColoursInUse) {
    QImage BlackAndWhite(16, 16, QImage::Format_RGB32);
    BlackAndWhite.fill(Qt::white);
    QPainter(&BlackAndWhite).fillRect(0, 0, 8, 16, Qt::black);
    const struct {
        TGifPalette Palette;
        bool Trim;
        int TableSize;
    } Cases[] = {{TGifPalette::Windows20, false, 32},
                 {TGifPalette::Windows20, true, 2},
                 {TGifPalette::Optimal, false, 2},
                 {TGifPalette::Windows, false, 256}};
    for (const auto& Case : Cases) {
        TGifOptions Options;
        Options.Palette = Case.Palette;
        Options.ColourPalette = Case.Trim;
        ASSERT_TRUE(Write({{BlackAndWhite, 10}}, Options)) << Error.toStdString();
        QFile File(Dir.filePath("out.gif"));
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        const QByteArray Header = File.read(13);
        ASSERT_EQ(Header.size(), 13);
        // Byte 10 of a GIF header packs the global table size into its low three bits as 2^(n+1)
        // entries, which 2 << n computes. Windows20's 20 colours need a 32-entry table, trimmed to
        // 2 only when ColourPalette is set; Optimal already gives 2, and Windows keeps 256.
        EXPECT_EQ(2 << (Header[10] & 7), Case.TableSize) << GifPaletteKey(Case.Palette).toStdString();
        File.close();
        const TReadBack Back = ReadGif(File.fileName());
        ASSERT_EQ(Back.Frames.size(), 1u);
        // Whatever the table size, the picture must read back pixel for pixel.
        EXPECT_EQ(Back.Frames[0], BlackAndWhite);
    }
}

TEST_F(GifWriterTest, CropWritesLessForTheSamePictures) {
    TGifOptions Options;
    Options.Palette = TGifPalette::Netscape;
    std::vector<std::vector<QImage>> Pictures;
    std::vector<qint64> Sizes;
    for (const bool Crop : {false, true}) {
        Options.Crop = Crop;
        ASSERT_TRUE(Write(Moving(4), Options)) << Error.toStdString();
        Pictures.push_back(ReadGif(Dir.filePath("out.gif")).Frames);
        Sizes.push_back(QFile(Dir.filePath("out.gif")).size());
    }
    ASSERT_EQ(Pictures[0].size(), 4u);
    // Cropping must change only the size: the frames read back identical and the file is smaller.
    EXPECT_EQ(Pictures[0], Pictures[1]);
    EXPECT_LT(Sizes[1], Sizes[0]);
}

TEST_F(GifWriterTest, RefusesBadFramesAndKeepsTheOldFile) {
    QFile Old(Dir.filePath("out.gif"));
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly) && Old.write("old") == 3);
    Old.close();
    const std::vector<std::vector<TGifFrame>> Cases = {
        {}, {{QImage(), 10}}, {{Scene(0), 10}, {QImage(8, 8, QImage::Format_RGB32), 10}}};
    for (const auto& Frames : Cases) {
        Error.clear();
        EXPECT_FALSE(Write(Frames, {}));
        EXPECT_FALSE(Error.isEmpty());
    }
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    EXPECT_EQ(Old.readAll(), "old");
    // The old file still holds its three bytes, and no other file is left in the folder.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"out.gif"});
}
