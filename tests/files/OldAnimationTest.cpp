/*
 * Tests for reading the older animation payloads (versions 2, 3 and 4) and for writing version 4
 * and the legacy edition. The fixture's Open reads a payload with ReadAnimationPayload and applies
 * it to the project, and StickFigure writes one figure record in the old layouts. The reading
 * tests build payloads by hand with TStreamWriter, open them, and check frames, tweens, figure
 * links, backgrounds, figure types and the frame rate. The last two tests go the other way: they
 * write with WriteAnimationV4 or the legacy edition, read the result back, and check what
 * survived.
 */
#include "files/AnimationFile.h"

#include "TestSupport.h"
#include "animation/Document.h"
#include "files/ClipboardData.h"
#include "files/StkFile.h"
#include "model/core/BinaryStream.h"
#include "model/core/Common.h"
#include "model/core/Compression.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

class OldAnimationTest : public TModelTest {
protected:
    void SetUp() override { TModelTest::SetUp(); }

    // Reads a payload (version byte first) and puts it into the document.
    void Open(const QByteArray& APayload) {
        TStreamReader Reader(APayload.constData(), APayload.size());
        const int Version = Reader.ReadUInt8();
        TLoadedAnimation A = ReadAnimationPayload(Reader, Version);
        // The rate is taken before A is moved into the project.
        Version4Rate = A.FrameRate;
        ApplyLoadedAnimation(Project(), std::move(A));
    }

    // A stick figure record of the old layouts.
    static void StickFigure(TStreamWriter& W, int AVersion, uint16_t AType, TPointF AAt) {
        // Version 4 records start with an Int32 and a 16-bit type, while older ones carry only an
        // 8-bit type.
        if (AVersion >= 4)
            W.WriteInt32(7);
        if (AVersion >= 4)
            W.WriteUInt16(AType);
        else
            W.WriteUInt8(uint8_t(AType));
        W.WriteSingle(1);
        W.WriteInt32(-5); // a negative colour reads as 0
        if (AVersion >= 4)
            W.WriteUInt8(0);
        // One angle per segment: type 1 has 10 segments in version 2 and 12 in later versions, and
        // other types get none. Version2DefaultTwoType checks the 10.
        const int N = AType == 1 ? (AVersion == 2 ? 10 : 12) : 0;
        for (int S = 0; S < N; ++S)
            W.WriteDouble(-Pi / 2);
        W.WritePointF(AAt);
        // Version 4 adds a byte and a boolean after the position.
        if (AVersion >= 4) {
            W.WriteUInt8(0);
            W.WriteBoolean(false);
        }
    }

    int Version4Rate = 0;
};
} // namespace

TEST_F(OldAnimationTest, Version4HeldFramesAndPlayInterval) {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter W(Buffer);
    W.WriteUInt8(4);
    W.WriteInt32(200);
    W.WriteInt32(100);
    W.WriteUInt8(1);  // backgrounds
    W.WriteUInt16(2); // types
    W.WriteInt32(2);  // frames
    // Each frame: tick count, background byte, figure count, the figure, then a 16-bit zero.
    for (const uint16_t Ticks : {3, 1}) {
        W.WriteUInt16(Ticks);
        W.WriteUInt8(0);
        W.WriteUInt16(1);
        StickFigure(W, 4, 1, {50, 50});
        W.WriteUInt16(0);
    }
    // Play interval in milliseconds; the test expects FrameRate 12, from 1000 / 80 = 12.5.
    W.WriteInt32(80);
    // Converting, a frame at a time, writes what opening and saving writes.
    QTemporaryDir Dir;
    const QString Converted = Dir.filePath("converted.mvx"), Saved = Dir.filePath("saved.mvx");
    // A second reader over the same bytes, skipping the version byte, feeds ConvertAnimationFile,
    // which takes the loaded payload and not the document.
    TStreamReader Reader(Buffer.data().constData(), Buffer.data().size());
    Reader.ReadUInt8();
    ConvertAnimationFile(ReadAnimationPayload(Reader, 4), Converted, false);
    Open(Buffer.data());
    WriteAnimationFile(Saved, Project());
    EXPECT_EQ(ReadWholeFile(Converted), ReadWholeFile(Saved));

    const TDocument& Doc = Document();
    // The frame held for 3 ticks becomes two frames with tweens 2 and 1, and the 1-tick frame
    // keeps tween 1, so there are 3 frames.
    ASSERT_EQ(Doc.NumFrames(), 3);
    EXPECT_EQ(Doc.Frames[0]->FrameTween(), 2);
    EXPECT_EQ(Doc.Frames[1]->FrameTween(), 1);
    EXPECT_EQ(Doc.Frames[2]->FrameTween(), 1);
    EXPECT_EQ(Doc.Frames[0]->Figures[0].Next, 0); // the still copy is the same figure
    EXPECT_EQ(Doc.FrameRate, 12);
    // The colour written as -5 comes back as 0 with full alpha.
    EXPECT_EQ(Doc.Frames[0]->Figures[0].Color(), 0xFF000000u);
}

TEST_F(OldAnimationTest, Version2DefaultTwoType) {
    // Builds a version 2 payload of two frames, each holding a figure of the given type followed
    // by a type 0 figure.
    const auto File = [](uint16_t AFigureType) {
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        TStreamWriter W(Buffer);
        W.WriteUInt8(2);
        W.WriteUInt8(0); // no background
        W.WriteInt32(300);
        W.WriteInt32(200);
        W.WriteUInt8(2); // no types of its own
        W.WriteInt32(2);
        for (int F = 0; F < 2; ++F) {
            W.WriteUInt8(2);
            StickFigure(W, 2, AFigureType, {40, 60});
            StickFigure(W, 2, 0, {0, 0}); // type 0: dropped
        }
        return Buffer.data();
    };
    Open(File(1));
    // A file with no types of its own leaves three types in the registry, the one at index 2 being
    // the added default.
    ASSERT_EQ(NumFigureTypes(), 3);
    EXPECT_EQ(FigureTypes().Name(2), QStringLiteral("Default 2"));
    EXPECT_EQ(FigureTypes()[2].NumSegments(), 10);
    const TDocument& Doc = Document();
    ASSERT_EQ(Doc.NumFrames(), 2);
    ASSERT_EQ(Doc.Frames[0]->NumFigures(), 1);
    ASSERT_EQ(Doc.Frames[1]->NumFigures(), 1);
    // The file's type 1 is mapped to the registry's index 2.
    EXPECT_EQ(Doc.Frames[0]->Figures[0].FigType(), 2);
    EXPECT_EQ(Doc.Frames[0]->Background(), 0);
    // With no play interval in version 2, the test expects a rate of 13.
    EXPECT_EQ(Doc.FrameRate, 13);
    // Each figure of these files is a new one.
    EXPECT_EQ(Doc.Frames[0]->Figures[0].ID, 1);
    EXPECT_EQ(Doc.Frames[1]->Figures[0].ID, 3);
    // Not linked to the next frame's figure, unlike the held-frame copy in version 4.
    EXPECT_EQ(Doc.Frames[0]->Figures[0].Next, NoIndex);
}

TEST_F(OldAnimationTest, Version3WithAJpegBackground) {
    QImage Sky(8, 4, QImage::Format_RGB32);
    Sky.fill(qRgb(90, 160, 230));
    QBuffer Jpeg;
    Jpeg.open(QIODevice::WriteOnly);
    Sky.save(&Jpeg, "JPG");

    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter W(Buffer);
    W.WriteUInt8(3);
    W.WriteInt32(200);
    W.WriteInt32(100);
    W.WriteUInt8(2); // one background of its own
    W.WriteUInt8(1); // a JPEG, located by its end offset
    // Absolute end offset: the current position, plus the 8 bytes of the offset itself, plus the
    // JPEG's length.
    W.WriteInt64(W.Position() + 8 + Jpeg.data().size());
    W.WriteBytes(Jpeg.data());
    W.WriteShortString("Sky");
    W.WriteUInt8(2); // no types of its own
    W.WriteInt32(2);
    W.WriteUInt16(3); // held for three ticks
    // Background index 1 for this frame; the second frame writes 0.
    W.WriteUInt8(1);
    W.WriteUInt8(2);
    StickFigure(W, 3, 1, {10, 10});
    StickFigure(W, 3, 1, {50, 50});
    W.WriteUInt16(1);
    W.WriteUInt8(0);
    W.WriteUInt8(1);
    StickFigure(W, 3, 1, {90, 20});
    W.WriteInt32(125); // play interval in milliseconds
    Open(Buffer.data());

    const TDocument& Doc = Document();
    ASSERT_EQ(Doc.NumFrames(), 3);
    EXPECT_EQ(Doc.Frames[0]->FrameTween(), 2);
    EXPECT_EQ(Doc.Frames[1]->FrameTween(), 1);
    EXPECT_EQ(Doc.Frames[0]->Background(), 1);
    EXPECT_EQ(Doc.Frames[2]->Background(), 0);
    ASSERT_EQ(NumBackgrounds(), 2);
    EXPECT_EQ(Backgrounds().Name(1), QStringLiteral("Sky"));
    EXPECT_EQ(Backgrounds()[1].Format(), TImageFormat::ifJPG);
    EXPECT_EQ(Backgrounds()[1].Width(), 8);
    EXPECT_EQ(Backgrounds()[1].JPeg, Jpeg.data());
    ASSERT_EQ(Doc.Frames[0]->NumFigures(), 2);
    EXPECT_EQ(Doc.Frames[2]->NumFigures(), 1);
    EXPECT_EQ(Doc.Frames[2]->Figures[0].FigVertices[0].Point, (TPointF{90, 20}));
    // 1000 / 125 = 8 frames per second.
    EXPECT_EQ(Doc.FrameRate, 8);
}

TEST_F(OldAnimationTest, SavingAsVersion4ReportsLossesAndReadsBack) {
    TDocument& Doc = Document();
    // A type with a line segment and an image segment carrying a 4 by 4 sprite, which the version
    // 4 layout cannot hold.
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 30, 4, -Pi / 2, TSegmentKind::line, false, 0, 0x123456, 0);
    Type->SetNumImages(1);
    QImage Sprite(4, 4, QImage::Format_ARGB32);
    Sprite.fill(Qt::red);
    Type->SegImages[0].AssignFromBitmap(Sprite);
    Type->AddSegment(1, 20, 0, 0, TSegmentKind::image, false, 0, 0, 0);
    FigureTypes().Add(std::move(Type), "Sprite");
    Doc.SetNumFrames(1);
    TFigures& Frame = *Doc.Frames[0];
    Frame.SetNumFigures(2);
    Frame.Figures[0].SetFigType(FigureTypes(), 1);
    Frame.Figures[1].SetFigType(FigureTypes(), 2);
    Frame.Figures[1].Flipped = true;
    for (int I = 0; I < 2; ++I) {
        Frame.Figures[I].ID = I;
        Frame.Figures[I].CalcPointsFromAngles({float(50 + 100 * I), 80});
    }
    Frame.SetFrameTween(3);
    QBuffer Plain;
    Plain.open(QIODevice::WriteOnly);
    TStreamWriter PlainWriter(Plain);
    // True reports a loss, here from figure 1 using the sprite type.
    EXPECT_TRUE(WriteAnimationV4(PlainWriter, Project())); // the image segment cannot be kept

    Frame.Figures[1].SetFigType(FigureTypes(), 1);
    Frame.Figures[1].ID = 1;
    QBuffer Clean;
    Clean.open(QIODevice::WriteOnly);
    TStreamWriter CleanWriter(Clean);
    // Even with no figure on it, the sprite type is still written, so a loss is still reported.
    EXPECT_TRUE(WriteAnimationV4(CleanWriter, Project())); // the sprite type still is in the registry
    // These changes come after both writes, so they cannot reach the Plain bytes opened below.
    Frame.Camera.Pos = {3, 3};
    Frame.Figures[0].FigSegments[2].Bend = 0.5;
    Frame.Figures[0].NumSegVarBend = 1;

    const QByteArray Payload = Plain.data();
    Open(Payload);
    ASSERT_EQ(Document().NumFrames(), 2); // held three ticks: 2 and 1
    const TFigureType& Read = FigureTypes()[2];
    // The image segment comes back as a line of thickness 0.
    EXPECT_EQ(Read.Segments[1].Kind, TSegmentKind::line);
    EXPECT_EQ(Read.Segments[1].Thickness, 0);
    EXPECT_EQ(Document().Frames[0]->Figures[1].FigType(), 2);
    EXPECT_FALSE(Document().Frames[0]->Figures[1].Flipped); // no Flipped byte was written
}

// The earlier edition writes its own layout, which holds image segments with
// their sprites: every way it writes a sprite figure must give it back whole.
TEST_F(OldAnimationTest, EarlierEditionKeepsSpritesInItsLayout) {
    // Opaque, translucent and see-through pixels, and one of the usual key colour,
    // so that another must be found.
    QImage Picture(3, 2, QImage::Format_ARGB32);
    const QRgb Pixels[] = {0xFFFF0000, 0x80102030, 0x00000000, 0xFFFF00FF, 0xFF405060, 0x01FFFFFF};
    for (int I = 0; I < 6; ++I)
        Picture.setPixel(I % 3, I / 3, Pixels[I]);
    auto Type = std::make_unique<TFigureType>();
    Type->AddSegment(0, 30, 4, -Pi / 2, TSegmentKind::line, false, 0, 0, 0);
    Type->SetNumImages(1);
    Type->SegImages[0].SetImage(Picture, {0, 2}, {3, 2});
    Type->AddSegment(1, 20, 0, 0, TSegmentKind::image, false, 0, 0, 0);
    Type->Segments[1].Backwards = true;
    Type->ComputeIsSingleColor();
    const uint16_t Index = FigureTypes().Add(std::move(Type), "Sprite");
    // Kept so each path's sprite can be compared with the one that was written, and so the type
    // file case can save it.
    const TFigureType& Written = FigureTypes()[Index];
    TDocument& Doc = Document();
    Doc.SetNumFrames(1);
    TFigures& Frame = *Doc.Frames[0];
    Frame.SetNumFigures(1);
    Frame.Figures[0].SetFigType(FigureTypes(), Index);
    Frame.Figures[0].ID = 1;
    Frame.Figures[0].Flipped = true;
    Frame.Figures[0].CalcPointsFromAngles({60, 80});
    Frame.SelectAll();

    // What came back: the sprite type, and the figure when the path carries one.
    struct TReadBack {
        // Only the paths whose writer reports losses set this.
        bool Lost = false;
        std::unique_ptr<TFigureType> Type;
        // Empty for the figure type file, which holds no figure.
        std::optional<TFigureRecord> Figure;
    };
    QTemporaryDir Dir;
    const QString Mvx = Dir.filePath("sprite.mvx"), Stk = Dir.filePath("sprite.stk");
    struct TCase {
        const char* Name;
        std::function<TReadBack()> WriteAndRead;
    };
    const TCase Cases[] = {
        {"saved animation",
         [&] {
             TReadBack R;
             R.Lost = WriteAnimationFile(Mvx, Project(), false, DefaultInflateLimit, TEdition::Legacy);
             TAnimationLoad Load = LoadAnimationFile(Mvx, DefaultInflateLimit, TEdition::Legacy);
             EXPECT_TRUE(Load.Status.Ok()) << Load.Status.Text().toStdString();
             // Returning with no Type lets ASSERT_TRUE(R.Type) fail the case instead of indexing
             // empty lists.
             if (!Load.Animation || Load.Animation->FigureTypes.empty() || Load.Animation->Frames.empty())
                 return R;
             R.Type = std::move(Load.Animation->FigureTypes[0]);
             R.Figure = Load.Animation->Frames[0].Figures.at(0);
             return R;
         }},
        {"copied figures",
         [&] {
             TReadBack R;
             TFigureClip Clip = ReadLegacyFigureClip(LegacyFigureClipBytes(Project(), Frame));
             R.Type = std::move(Clip.FigureTypes.at(0));
             R.Figure = Clip.Figures.at(0);
             return R;
         }},
        {"copied frames",
         [&] {
             TReadBack R;
             TFrameClip Clip = ReadLegacyFrameClip(LegacyFrameClipBytes(Project(), {0}));
             R.Type = std::move(Clip.Animation.FigureTypes.at(0));
             R.Figure = Clip.Animation.Frames.at(0).Figures.at(0);
             return R;
         }},
        {"figure type file",
         [&] {
             TReadBack R;
             // Written in the version 4 type file layout, with the legacy edition.
             R.Lost = SaveFigureTypeFile(Stk, Written, StkV4Version, TEdition::Legacy);
             R.Type = std::make_unique<TFigureType>();
             int Version = 0;
             EXPECT_TRUE(LoadFigureTypeFile(Stk, *R.Type, &Version).Ok());
             // The file must report the version it was written with.
             EXPECT_EQ(Version, StkV4Version);
             return R;
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TReadBack R = Case.WriteAndRead();
        EXPECT_FALSE(R.Lost);
        ASSERT_TRUE(R.Type);
        ASSERT_EQ(R.Type->NumSegments(), 2);
        const TSegment& Image = R.Type->Segments[1];
        EXPECT_EQ(Image.Kind, TSegmentKind::image);
        EXPECT_EQ(Image.Thickness, 0);
        EXPECT_EQ(Image.ImageIndex, 0);
        EXPECT_TRUE(Image.Backwards);
        ASSERT_EQ(R.Type->SegImages.size(), 1u);
        // The sprite read back must match the written one, with its mixed alpha pixels.
        EXPECT_TRUE(R.Type->SegImages[0].IsEqual(Written.SegImages[0]));
        // Checked only when the path carries a figure.
        if (R.Figure) {
            EXPECT_TRUE(R.Figure->Flipped);
        }
    }
}
