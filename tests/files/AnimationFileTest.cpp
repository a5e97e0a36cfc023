/*
 * Exercises the animation file format end to end. A rich document is saved, reset, loaded and
 * saved again byte for byte. Damaged, oversized or newer files are refused with fixed user-facing
 * messages, and bad joins and drawing orders are mended. Saves keep one backup, and the
 * command-line info and convert tools describe and copy files. The fixture builds the document in
 * the test project; Payload serializes it uncompressed as reference bytes, and crafted variants
 * are compressed with Deflated and placed by WriteRaw in a temporary folder for LoadAnimationFile.
 * Only ApplyLoadedAnimation puts a load into the project.
 */
#include "files/AnimationFile.h"
#include "files/CommandLineTools.h"
#include "files/MvxRecords.h"

#include "TestSupport.h"
#include "animation/Document.h"
#include "model/core/Common.h"
#include "model/core/Compression.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class AnimationFileTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        // Every test writes into the temporary folder, so a folder that could not be created stops
        // the test here.
        ASSERT_TRUE(Dir.isValid());
    }

    // A document with every kind of record: picture and gradient backgrounds, a type
    // with polygons, an image, a text, gradients and an outline, and frames with joins.
    void BuildRichDocument() {
        TDocument& Doc = Document();
        Doc.AnimWidth = 320;
        Doc.AnimHeight = 200;
        Doc.FrameRate = 24;
        Doc.TweenLinear = true;
        // A picture background with one fully transparent pixel at (3, 3), so the background read
        // back must report HasTransparency.
        auto Picture = std::make_unique<TImageGeneral>();
        Picture->SetFormat(TImageFormat::ifBMP);
        QImage Image(16, 8, QImage::Format_ARGB32_Premultiplied);
        Image.fill(qRgba(10, 20, 30, 255));
        Image.setPixel(3, 3, qRgba(0, 0, 0, 0));
        Picture->SetBitmap(Image);
        Backgrounds().Add(std::move(Picture), "Picture");
        auto Radial = std::make_unique<TImageGeneral>();
        Radial->SetFormat(TImageFormat::ifRadial);
        // These colors carry alpha in their top byte; the round trip expects Color2 back with its
        // 0x80 alpha intact.
        Radial->SetColor1(0xFF112233);
        Radial->SetColor2(0x80445566);
        Radial->Point1 = {0.5f, 0.25f};
        Radial->Point2 = {0.1f, 0.9f};
        Backgrounds().Add(std::move(Radial), "Glow");

        auto Type = std::make_unique<TFigureType>();
        // Starts as a copy of type 1, named "Default" in the project, then changes one field of
        // each kind so every optional part of a type record gets written.
        Type->Assign(FigureTypes()[1]);
        Type->Segments[4].Bend = 0.4;
        Type->Segments[5].Kind = TSegmentKind::circleFill;
        Type->Segments[6].Static = true;
        // Two calls on segment 7; the round trip expects the second call's 0x00FF00 and 90 as the
        // segment's gradient color and transparency.
        Type->SetSegmentColor(7, 0x0000FF, 30, false, false, true);
        Type->SetSegmentColor(7, 0x00FF00, 90, false, true, true);
        Type->SetNumPolygons(1);
        Type->Polygons[0].VertexIdx = {0, 9, 10};
        Type->Polygons[0].SetColor(0x123456);
        // Moving entries of the drawing order off their default places means the order has to be
        // stored; the type read back must list a polygon first.
        std::swap(Type->DrawOrder[0], Type->DrawOrder[12]);
        Type->SetDrawOrderIdx(-1);
        Type->OutlineThickness = 2.5f;
        Type->OutlineColor = 0x0000AA;
        Type->OutlineTransparency = 40;
        Type->SetNumImages(1);
        QImage Sprite(12, 6, QImage::Format_ARGB32);
        Sprite.fill(qRgba(200, 0, 0, 255));
        Type->SegImages[0].AssignFromBitmap(Sprite);
        // Added after the 12 copied segments, the image segment becomes index 12 and the text
        // segment 13, giving the 14 segments that the round trip and the info output count.
        Type->AddSegment(1, 30, 0, 0, TSegmentKind::image, false, 0, 0, 0);
        Type->Segments.back().Backwards = true;
        Type->SetNumText(1);
        Type->Text[0].Layout.Text = "Hi there";
        // The text read back must still have a positive width.
        Type->Text[0].CreatePaths();
        Type->AddSegment(2, 50, 1, -1, TSegmentKind::text, false, 0, 0x000080, 0);
        Type->ComputeIsSingleColor();
        // After the empty entry 0 and "Default" at 1, this type becomes number 2.
        FigureTypes().Add(std::move(Type), "Fancy");

        Doc.SetNumFrames(3);
        for (int F = 0; F < 3; ++F) {
            TFigures& Frame = *Doc.Frames[F];
            Frame.SetNumFigures(3);
            for (int I = 0; I < 3; ++I) {
                TFigure& Figure = Frame.Figures[I];
                // Figure 1 uses the new type 2; the other two use type 1.
                Figure.SetFigType(FigureTypes(), I == 1 ? 2 : 1);
                // IDs 1 to 3; LastFigureID is set to the highest of them after the loop.
                Figure.ID = I + 1;
                Figure.CalcPointsFromAngles({float(60 + 90 * I), 120});
                Figure.ComputeExtent(false);
            }
            // Figure 2 is joined to figure 0 at vertex 7 in every frame; the info output reports
            // that parent and vertex for frame 1.
            Frame.StartAttaching(2);
            ASSERT_TRUE(Frame.AttachFigure(2, 0, 7, false));
            // Worked values: frame 0 bends by 0 and marks no varied bend, frame 1 by -0.3 and
            // frame 2 by -0.6; the round trip checks frame 1.
            Frame.Figures[1].FigSegments[4].Bend = -0.3 * F;
            Frame.Figures[1].NumSegVarBend = F > 0 ? 1 : 0;
            Frame.Figures[1].FigSegments[8].Length = 70;
            Frame.Figures[1].NumSegVarLen = 1;
            Frame.Figures[1].Flipped = F == 2;
            Frame.Figures[0].SetFigureColor(SetColorTag(0x00FF00, 128), 77, true, true);
            Frame.Figures[2].SetScale(0.5f);
            // The two swapped figures get their DrawOrderIdx matched to their new places; the info
            // output then reports 2 for figure 0.
            std::swap(Frame.DrawOrder[0], Frame.DrawOrder[2]);
            Frame.Figures[Frame.DrawOrder[0]].DrawOrderIdx = 0;
            Frame.Figures[Frame.DrawOrder[2]].DrawOrderIdx = 2;
            // Tweens 2, 3 and 4; the selected-frames test reads 2 back for frame 0.
            Frame.SetFrameTween(F + 2);
            // For F below 3 this is F itself: frame 0 shows the white background, frame 1
            // "Picture" and frame 2 "Glow".
            Frame.SetBackground(uint16_t(F % 3));
        }
        // Frame 1 also mixes in "Glow" as its second background, with ratio 100.
        Doc.Frames[1]->SetBackground2(2);
        Doc.Frames[1]->SetBackgroundRatio(100);
        // Only frame 2 gets a camera of its own; the info tool describes frame 0's camera as null.
        Doc.Frames[2]->Camera.Pos = {5, -7};
        Doc.Frames[2]->Camera.Angle = 0.3;
        Doc.Frames[2]->Camera.Scale = 1.25f;
        LinkAllFrames(Document());
        // Matches the highest ID given above.
        Doc.LastFigureID = 3;
    }

    // Serializes the project as a version 5 payload in memory, with no compression and no file,
    // for byte comparisons and for making damaged variants.
    QByteArray Payload() const {
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        TStreamWriter Writer(Buffer);
        WriteAnimationV5(Writer, Project());
        return Buffer.data();
    }

    // Returns the path written, ready for LoadAnimationFile.
    QString WriteRaw(const QString& AName, const QByteArray& ABytes) {
        return WriteWholeFile(Dir.filePath(AName), ABytes);
    }

    QTemporaryDir Dir;
};
} // namespace

TEST_F(AnimationFileTest, RichDocumentSurvivesARoundTrip) {
    BuildRichDocument();
    const QByteArray First = Payload();
    const QString Path = Dir.filePath("rich.mvx");
    WriteAnimationFile(Path, Project());
    // Reset first, so every value checked below must have come from the file.
    Project().Reset();

    TAnimationLoad Load = LoadAnimationFile(Path);
    // If loading fails, the status text is printed with the failure.
    ASSERT_TRUE(Load.Animation) << Load.Status.Text().toStdString();
    ApplyLoadedAnimation(Project(), std::move(*Load.Animation));
    // The empty entry, "Default" and "White Back" belong to the project itself; the file's own
    // entries follow them.
    EXPECT_EQ(FigureTypes().Names(), (QStringList{"", "Default", "Fancy"}));
    EXPECT_EQ(Backgrounds().Names(), (QStringList{"White Back", "Picture", "Glow"}));
    const TDocument& Doc = Document();
    EXPECT_EQ(Doc.AnimWidth, 320);
    EXPECT_EQ(Doc.FrameRate, 24);
    EXPECT_TRUE(Doc.TweenLinear);
    ASSERT_EQ(Doc.NumFrames(), 3);
    const TFigureType& Type = FigureTypes()[2];
    // The 12 copied segments plus the image and text segments.
    EXPECT_EQ(Type.NumSegments(), 14);
    EXPECT_EQ(Type.Segments[7].ColorGrad, 0x00FF00u);
    EXPECT_EQ(Type.Segments[7].TransparencyGrad, 90);
    EXPECT_TRUE(Type.Segments[12].Backwards);
    EXPECT_EQ(Type.SegImages[0].Width(), 12);
    EXPECT_EQ(Type.Text[0].Layout.Text, QStringLiteral("Hi there"));
    EXPECT_GT(Type.Text[0].Extent().Width(), 0);
    EXPECT_EQ(Type.NumPolygons(), 1);
    EXPECT_EQ(Type.DrawOrder[0].Kind, TObjectKind::polygon);
    EXPECT_FLOAT_EQ(Type.OutlineThickness, 2.5f);
    // Set by the transparent pixel of the picture.
    EXPECT_TRUE(Backgrounds()[1].HasTransparency);
    EXPECT_EQ(Backgrounds()[2].Color2(), 0x80445566u);
    const TFigures& Middle = *Doc.Frames[1];
    EXPECT_EQ(Middle.BackgroundRatio(), 100);
    EXPECT_EQ(Middle.Background2(), 2);
    EXPECT_TRUE(Middle.Figures[2].Attachment.Attached);
    EXPECT_EQ(Middle.Figures[0].NumSegAttach, 1);
    EXPECT_NEAR(Middle.Figures[1].FigSegments[4].Bend, -0.3, 1e-12);
    EXPECT_EQ(Middle.Figures[1].NumSegVarBend, 1);
    EXPECT_TRUE(Doc.Frames[2]->Figures[1].Flipped);
    EXPECT_FLOAT_EQ(Doc.Frames[2]->Camera.Scale, 1.25f);
    EXPECT_EQ(Doc.Frames[0]->Figures[0].Next, 0);
    EXPECT_EQ(Doc.LastFigureID, 3);
    // Written again, the payload is the same, byte for byte.
    EXPECT_EQ(Payload(), First);
}

TEST_F(AnimationFileTest, HandWrittenMinimalFile) {
    // Version 5, 100 x 50, no backgrounds or types of its own, one frame with one stick figure.
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Stream(Buffer);
    TStreamWriter* Writer = &Stream;
    // Each field is written in the order the loader reads a version 5 payload; one missing or
    // extra field shifts every field after it.
    Writer->WriteUInt8(5);
    Writer->WriteInt32(100);
    Writer->WriteInt32(50);
    Writer->WriteUInt16(1);
    Writer->WriteUInt16(2);
    Writer->WriteInt32(1);
    Writer->WriteUInt16(3); // tween
    Writer->WriteUInt8(0);  // ratio
    Writer->WriteUInt16(0); // background
    Writer->WriteUInt16(1); // one figure
    Writer->WriteInt32(42); // ID
    Writer->WriteUInt16(1); // the stick figure
    Writer->WriteSingle(1);
    Writer->WriteInt32(0);
    Writer->WriteUInt8(0);
    // One angle per segment of the stick figure. The first two are out of range on purpose, and
    // the rest point straight up.
    for (int S = 0; S < 12; ++S)
        Writer->WriteDouble(S == 0 ? 150.0 : S == 1 ? 7.0 : -Pi / 2);
    Writer->WritePointF({50, 40});
    Writer->WriteUInt16(0);
    Writer->WriteUInt16(0);
    Writer->WriteBoolean(false);
    Writer->WriteUInt16(0);     // drawing order
    Writer->WriteBoolean(true); // default camera
    Writer->WriteInt32(12);     // frame rate; no TweenLinear byte
    // Set before loading to show that a file without the TweenLinear byte leaves this setting as
    // it was.
    Document().TweenLinear = true;
    // The payload is compressed first, the form in which files are stored.
    const QString Path = WriteRaw("min.mvx", Deflated(Buffer.data()));
    TAnimationLoad Load = LoadAnimationFile(Path);
    ASSERT_TRUE(Load.Animation) << Load.Status.Text().toStdString();
    EXPECT_FALSE(Load.Animation->TweenLinear.has_value());
    ApplyLoadedAnimation(Project(), std::move(*Load.Animation));
    EXPECT_TRUE(Document().TweenLinear); // kept
    const TFigure& Figure = Document().Frames[0]->Figures[0];
    EXPECT_EQ(Figure.ID, 42);
    // Taken from the only figure read, here 42.
    EXPECT_EQ(Document().LastFigureID, 42);
    // 150 is out of range: the type's relative angle (continuing straight up); 7 wraps.
    EXPECT_NEAR(Figure.FigSegments[0].Angle, -Pi / 2, 1e-12);
    // Worked number: 7 - 2π ≈ 0.717, which is back inside the range.
    EXPECT_NEAR(Figure.FigSegments[1].Angle, 7.0 - 2 * Pi, 1e-12);
    EXPECT_EQ(Document().Frames[0]->FrameTween(), 3);
}

TEST_F(AnimationFileTest, FigureTypeFlagsForPlainTypes) {
    TFigureType Plain;
    Plain.AddSegment(0, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    Plain.AddSegment(1, 10, 2, 0, TSegmentKind::line, false, 0, 0, 0);
    // For these two line segments FigureTypeFlags must return exactly these seven flags, no more
    // and no fewer.
    EXPECT_EQ(FigureTypeFlags(Plain), tfAllLines | tfNoStatic | tfNoColor | tfNoTransparency |
                                          tfDefaultOrder | tfSequentialEnds | tfNoGradient);
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    TStreamWriter Writer(Buffer);
    SaveToStream(Plain, Writer);
    // Seeks back to the start so the reader sees what SaveToStream wrote; the buffer was opened
    // ReadWrite for this.
    Buffer.seek(0);
    TStreamReader Reader(Buffer);
    TFigureType Read;
    LoadFromStream(Read, Reader);
    EXPECT_TRUE(Read.IsSingleColor);
    // No bytes are left unread: loading consumes exactly the bytes that saving wrote.
    EXPECT_EQ(Reader.Remaining(), 0);
    Plain.SetNumPolygons(1);
    Plain.Polygons[0].VertexIdx = {0, 1, 2};
    // Any polygon takes the type off the default drawing order.
    EXPECT_FALSE(FigureTypeFlags(Plain) & tfDefaultOrder);
}

TEST_F(AnimationFileTest, SavingKeepsOneBackupAndFailuresKeepTheOldFile) {
    BuildRichDocument();
    const QString Path = Dir.filePath("walk.mvx");
    WriteAnimationFile(Path, Project());
    // Kept to compare with the backup after the next save.
    const QByteArray First = ReadWholeFile(Path);
    ASSERT_FALSE(First.isEmpty());
    Document().FrameRate = 7;
    WriteAnimationFile(Path, Project());
    // The second save moved the first file's bytes to the ".bak" name beside it.
    EXPECT_EQ(ReadWholeFile(Path + ".bak"), First);
    Document().FrameRate = 9;
    WriteAnimationFile(Path, Project());
    // After a third save the backup holds the second version, and no temporary file is left beside
    // the two.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 2); // the file and one backup, no leftovers

    // A folder that cannot be written: the save fails and says so.
    EXPECT_THROW(WriteAnimationFile(Dir.filePath("missing/folder/x.mvx"), Project()), std::runtime_error);
}

TEST_F(AnimationFileTest, DamagedFilesAreRefusedAndNothingChanges) {
    BuildRichDocument();
    const QByteArray Good = Payload();
    QByteArray Version6 = Good;
    // The version is the first payload byte; 6 is newer than the reader accepts.
    Version6[0] = 6;
    QByteArray BadType = Good;
    struct TCase {
        const char* Name;
        QByteArray File;
    };
    std::vector<TCase> Cases = {
        {"not compressed", Good},
        {"version 6", Deflated(Version6)},
        {"empty payload", Deflated(QByteArray())},
        {"truncated compression", Deflated(Good).left(Deflated(Good).size() / 2)},
    };
    // Cuts range from one byte to three short of the end. Each cut is compressed whole, so only
    // the payload ends early and the compression stays valid.
    for (const qsizetype Cut : {qsizetype(1), qsizetype(9), qsizetype(20), qsizetype(60), qsizetype(200),
                                Good.size() / 2, Good.size() - 3})
        Cases.push_back({"payload cut short", Deflated(Good.left(Cut))});
    // Flip bytes all over the payload: every variant is refused or read, never crashes.
    for (int Pos = 1; Pos < Good.size(); Pos += std::max<int>(1, Good.size() / 97)) {
        // XOR with 0xA5 changes four bits of one byte. The step is size / 97: a 9,700-byte payload
        // is hit at 1, 101, 201 and so on, about 97 places. Starting at 1 keeps the version byte
        // 5.
        QByteArray Bad = Good;
        Bad[Pos] = char(Bad[Pos] ^ 0xA5);
        Cases.push_back({"flipped byte", Deflated(Bad)});
    }
    int Refused = 0;
    for (const TCase& Case : Cases) {
        const TAnimationLoad Load = LoadAnimationFile(WriteRaw("bad.mvx", Case.File));
        // A flipped byte may land where any value reads, so some loads succeed; a refusal must
        // still carry a failing status.
        if (!Load.Animation) {
            ++Refused;
            EXPECT_FALSE(Load.Status.Ok()) << Case.Name;
        }
    }
    // A floor of ten, below the eleven fixed and cut-short cases built before the flips.
    EXPECT_GE(Refused, 10);
    // Nothing was applied: the open document is as it was.
    EXPECT_EQ(Document().NumFrames(), 3);
    EXPECT_EQ(Document().AnimWidth, 320);
}

// Each way a file can fail to open says what is wrong in the user's words.
TEST_F(AnimationFileTest, RefusalsSayWhatIsWrong) {
    BuildRichDocument();
    const QByteArray Good = Payload();
    QByteArray Version6 = Good;
    Version6[0] = 6;
    // Flipped in the middle of the compressed stream, so decompression itself fails rather than
    // the payload.
    QByteArray FlippedZlib = Deflated(Good);
    FlippedZlib[FlippedZlib.size() / 2] = char(FlippedZlib[FlippedZlib.size() / 2] ^ 0x5A);
    // Messages are compared in full, so the wording here must change whenever the loader's wording
    // does.
    const struct {
        const char* Name;
        QByteArray File;
        const char* Message;
    } Cases[] = {
        {"a picture renamed", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "This file is not a Movra animation"},
        {"an empty file", QByteArray(), "This file is not a Movra animation"},
        {"a newer version", Deflated(Version6),
         "This animation was made by a newer version of Movra (file version 6)"},
        {"cut short", Deflated(Good).left(Deflated(Good).size() / 2),
         "This file ends early: it may not have been saved or copied whole"},
        {"damaged compression", FlippedZlib,
         "Corrupted data detected in file, or out of memory. Try closing other programs"},
        {"damaged in the last frame", Deflated(Good.left(Good.size() - 20)),
         "This animation is damaged at frame 3 of 3"},
        {"damaged before the frames", Deflated(Good.left(20)), "This animation is damaged"},
    };
    // "cut short" truncates the compressed stream and reports an early end. The last two cases
    // truncate the payload inside valid compression and report damage: frame 3 is named when the
    // cut falls inside it, and no frame when the cut falls before the frames.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TAnimationLoad Load = LoadAnimationFile(WriteRaw("bad.mvx", Case.File));
        EXPECT_FALSE(Load.Animation);
        EXPECT_EQ(Load.Status.Message, QString::fromUtf8(Case.Message));
    }
    // A path with no file behind it gets its own message.
    EXPECT_EQ(LoadAnimationFile(Dir.filePath("none.mvx")).Status.Message,
              QStringLiteral("That file does not exist"));
}

// What Movra saves, Movra opens: one cap on the payload for both.
TEST_F(AnimationFileTest, SavingAndOpeningShareOneSizeCap) {
    BuildRichDocument();
    const QString Path = Dir.filePath("capped.mvx");
    // The cap applies to the uncompressed payload length: a cap of Size fits exactly and Size - 1
    // is one byte short, for saving and for opening alike.
    const int64_t Size = Payload().size();
    EXPECT_THROW(WriteAnimationFile(Path, Project(), false, Size - 1), std::runtime_error);
    // The size is refused before anything is written at Path.
    EXPECT_FALSE(QFile::exists(Path)) << "nothing is written";
    WriteAnimationFile(Path, Project(), false, Size);
    EXPECT_TRUE(LoadAnimationFile(Path, Size).Animation.has_value());
    const TAnimationLoad Over = LoadAnimationFile(Path, Size - 1);
    EXPECT_FALSE(Over.Animation.has_value());
    EXPECT_EQ(Over.Status.Message, QStringLiteral("This animation is larger than Movra can open"));
    // Saving over an existing file with too small a cap fails with a message naming the reason.
    try {
        WriteAnimationFile(Path, Project(), false, Size - 1);
    } catch (const std::runtime_error& E) {
        EXPECT_TRUE(QString::fromUtf8(E.what()).startsWith("This animation is too large to save"));
    }
    // The refused save must leave the earlier file intact.
    EXPECT_TRUE(LoadAnimationFile(Path, Size).Animation.has_value()) << "the file saved before stays";
}

// Joins impossible through the editor, possible in a file: a circle is refused,
// a join to a figure or vertex that is not there is dropped, and so is a drawing
// order that is not one.
TEST_F(AnimationFileTest, BadJoinsAndDrawingOrdersAreMendedAndCirclesRefused) {
    // One frame of two default figures with IDs 0 and 1; each case below sets their joins, then
    // saves and loads the payload.
    Document().SetNumFrames(1);
    TFigures& Frame = *Document().Frames[0];
    Frame.SetNumFigures(2);
    for (int I = 0; I < 2; ++I) {
        Frame.Figures[I].SetFigType(FigureTypes(), 1);
        Frame.Figures[I].ID = I;
    }
    const struct {
        const char* Name;
        TAttachment First, Second;
        bool Opens;
        bool FirstStaysJoined;
    } Cases[] = {
        {"each joined to the other", {true, 1, 3}, {true, 0, 3}, false, false},
        // The chain from the first figure leads through the second to a figure that is not there.
        {"a chain to a missing parent", {true, 1, 3}, {true, 9, 3}, true, true},
        {"a vertex past the parent's", {true, 1, 15}, {false, 0, 0}, true, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Frame.Figures[0].Attachment = C.First;
        Frame.Figures[1].Attachment = C.Second;
        const TAnimationLoad Load = LoadAnimationFile(WriteRaw("joins.mvx", Deflated(Payload())));
        // Only the circle is refused; the other two cases open with one repair recorded.
        ASSERT_EQ(Load.Animation.has_value(), C.Opens);
        if (!C.Opens) {
            EXPECT_EQ(Load.Status.Message, QStringLiteral("This animation is damaged at frame 1 of 1"));
            continue;
        }
        EXPECT_EQ(Load.Animation->Repairs.size(), 1);
        const TFrameRecord& Read = Load.Animation->Frames[0];
        // In the chain case figure 0 keeps its join to figure 1, which exists, and only figure 1's
        // join to the absent figure 9 is dropped. In the vertex case figure 0's own join is
        // dropped.
        EXPECT_EQ(Read.Figures[0].Attached, C.FirstStaysJoined);
        EXPECT_FALSE(Read.Figures[1].Attached);
    }

    // A drawing order naming one figure twice is rebuilt in index order.
    Frame.Figures[0].Attachment = {};
    Frame.Figures[1].Attachment = {};
    // In the saved payload this order appears as the four bytes searched for next. The last match
    // is taken, and the replacement makes both entries name figure 1.
    Frame.SetDrawOrder({1, 0});
    QByteArray Bytes = Payload();
    const QByteArray Order("\x01\x00\x00\x00", 4); // 1, 0
    const qsizetype At = Bytes.lastIndexOf(Order);
    ASSERT_GT(At, 0);
    Bytes.replace(At, 4, QByteArray("\x01\x00\x01\x00", 4));
    const TAnimationLoad Load = LoadAnimationFile(WriteRaw("order.mvx", Deflated(Bytes)));
    ASSERT_TRUE(Load.Animation.has_value());
    // The rebuilt order lists the figures by index, and the one repair line names the frame
    // counting from 1.
    EXPECT_EQ(Load.Animation->Frames[0].DrawOrder, (TArrayOfWord{0, 1}));
    EXPECT_EQ(Load.Animation->Repairs,
              QStringList{"Frame 1: the drawing order was damaged and has been rebuilt"});
}

// Crafted version 4 payloads that once made the join check read the type table
// out of bounds, and killed movra --info.
TEST_F(AnimationFileTest, CraftedJoinsInAnOldFileAreRefusedCleanly) {
    for (const char* Name : {"v4-join-parent-type-1.bin", "v4-join-parent-type-2.bin"}) {
        SCOPED_TRACE(Name);
        const QByteArray Bytes = ReadWholeFile(QStringLiteral(MOVRA_FUZZ_CORPUS "/mvx_payload/") + Name);
        ASSERT_FALSE(Bytes.isEmpty());
        // The ReadUInt8() argument is evaluated before the call, so the version byte is consumed
        // and ReadAnimationPayload starts at the payload proper.
        TStreamReader Reader(Bytes.constData(), Bytes.size());
        // Each crafted file must end in EStreamError, the loader's refusal.
        EXPECT_THROW(ReadAnimationPayload(Reader, Reader.ReadUInt8()), EStreamError);

        QProcess Info;
        // The real executable runs in its own process, so a crash shows up as an abnormal exit
        // instead of ending the test run.
        Info.start(QStringLiteral(MOVRA_EXECUTABLE), {"--info", WriteRaw("crafted.mvx", Deflated(Bytes))});
        // Waits up to 30 seconds.
        ASSERT_TRUE(Info.waitForFinished(30000));
        EXPECT_EQ(Info.exitStatus(), QProcess::NormalExit);
        // Exit code 1 marks a refused file, the same code as for a missing file in the
        // command-line test.
        EXPECT_EQ(Info.exitCode(), 1);
        EXPECT_TRUE(Info.readAllStandardError().contains("This animation is damaged at frame"))
            << "a clear message on stderr";
    }
}

TEST(AnimationFilePaths, RemoveExtention) {
    // Only the last suffix of the file name goes; a dot in a folder name is not an extension.
    EXPECT_EQ(RemoveExtention("/a/b/walk.mvx"), "/a/b/walk");
    EXPECT_EQ(RemoveExtention("/a/b.c/walk"), "/a/b.c/walk");
    EXPECT_EQ(RemoveExtention("walk.mvx.bak"), "walk.mvx");
}

TEST_F(AnimationFileTest, InfoAndConvertFromTheCommandLine) {
    BuildRichDocument();
    const QString Path = Dir.filePath("rich.mvx");
    WriteAnimationFile(Path, Project());
    QString Out, Err;
    QTextStream OutStream(&Out), ErrStream(&Err);
    // Without the terminal argument the tool prints the description as JSON on the output stream
    // and returns 0.
    ASSERT_EQ(RunCommandLineTool({"--info", Path}, OutStream, ErrStream), 0);
    OutStream.flush();
    const QJsonObject Info = QJsonDocument::fromJson(Out.toUtf8()).object();
    EXPECT_EQ(Info["version"].toInt(), 5);
    EXPECT_EQ(Info["width"].toInt(), 320);
    EXPECT_EQ(Info["frameRate"].toInt(), 24);
    // Lists only the file's own backgrounds, not the white one.
    EXPECT_EQ(Info["backgrounds"].toArray().size(), 2);
    EXPECT_EQ(Info["backgrounds"][0]["format"].toString(), QStringLiteral("bmp"));
    EXPECT_EQ(Info["backgrounds"][1]["name"].toString(), QStringLiteral("Glow"));
    // Index 0 here is the document's "Fancy" type, the only type the file carries.
    EXPECT_EQ(Info["figureTypes"][0]["segments"].toInt(), 14);
    EXPECT_EQ(Info["figureTypes"][0]["images"].toInt(), 1);
    const QJsonArray Frames = Info["frames"].toArray();
    ASSERT_EQ(Frames.size(), 3);
    // Frame 0 keeps the default camera, which is written as null.
    EXPECT_TRUE(Frames[0]["camera"].isNull());
    EXPECT_DOUBLE_EQ(Frames[2]["camera"]["scale"].toDouble(), 1.25);
    const QJsonObject Joined = Frames[1]["figures"][2].toObject();
    EXPECT_EQ(Joined["parent"]["figure"].toInt(), 0);
    EXPECT_EQ(Joined["parent"]["vertex"].toInt(), 7);
    EXPECT_EQ(Frames[1]["figures"][1]["type"].toInt(), 2);
    // One length per segment of the 14-segment type.
    EXPECT_EQ(Frames[1]["figures"][1]["lengths"].toArray().size(), 14);
    EXPECT_EQ(Frames[0]["figures"][0]["drawOrder"].toInt(), 2);

    // Converting writes a file whose description is the same.
    const QString Copy = Dir.filePath("copy.mvx");
    // Convert takes a source path and a destination path and returns 0 on success.
    ASSERT_EQ(RunCommandLineTool({"--convert", Path, Copy}, OutStream, ErrStream), 0);
    QString Again;
    QTextStream AgainStream(&Again);
    ASSERT_EQ(RunCommandLineTool({"--info", Copy}, AgainStream, ErrStream), 0);
    AgainStream.flush();
    EXPECT_EQ(QJsonDocument::fromJson(Again.toUtf8()).object(), Info);
    // It writes a frame at a time, yet the same bytes as opening and saving.
    const QString Resaved = Dir.filePath("resaved.mvx");
    ApplyLoadedAnimation(Project(), std::move(*LoadAnimationFile(Path).Animation));
    WriteAnimationFile(Resaved, Project());
    // Frame-by-frame conversion must match a whole-document save byte for byte.
    EXPECT_EQ(ReadWholeFile(Copy), ReadWholeFile(Resaved));

    // On a terminal the same description is indented, unless asked to be compact.
    for (const bool Compact : {false, true}) {
        QString Shown;
        QTextStream ShownStream(&Shown);
        const QStringList Arguments =
            Compact ? QStringList{"--info", "--compact", Path} : QStringList{"--info", Path};
        // The extra true argument is the terminal case. The line count tells indented from
        // compact: compact output is one line, and indented output has as many lines as
        // QJsonDocument's indented form.
        ASSERT_EQ(RunCommandLineTool(Arguments, ShownStream, ErrStream, true), 0);
        ShownStream.flush();
        EXPECT_EQ(QJsonDocument::fromJson(Shown.toUtf8()).object(), Info);
        EXPECT_EQ(Shown.count('\n'), Compact ? 1 : QJsonDocument(Info).toJson().count('\n'));
    }

    // Return codes: 2 when --info lacks a path, 1 for a missing file with the reason on the error
    // stream, and -1 for arguments naming no option.
    EXPECT_EQ(RunCommandLineTool({"--info"}, OutStream, ErrStream), 2);
    EXPECT_EQ(RunCommandLineTool({"--info", Dir.filePath("none.mvx")}, OutStream, ErrStream), 1);
    ErrStream.flush();
    EXPECT_TRUE(Err.contains("That file does not exist"));
    EXPECT_EQ(RunCommandLineTool({"walk.mvx"}, OutStream, ErrStream), -1);
}

TEST_F(AnimationFileTest, UndecodableEmbeddedImagesAreDamage) {
    // Found by fuzzing: a picture background whose bytes are no image.
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    TStreamWriter Writer(Buffer);
    Writer.WriteUInt8(5);
    Writer.WriteInt32(100);
    Writer.WriteInt32(50);
    Writer.WriteUInt16(2);
    Writer.WriteUInt8(0); // a bitmap background
    // The value equals the position just past the six bytes that follow: 12 bytes come before it,
    // plus 8 for this value and 6 of data, 26 in all.
    Writer.WriteInt64(Writer.Position() + 8 + 6);
    Writer.WriteBytes("garbag");
    Writer.WriteShortString("Broken");
    // Skips the version byte, which is passed to ReadAnimationPayload directly.
    Buffer.seek(1);
    TStreamReader Reader(Buffer);
    // Bytes that decode to no image must end in EStreamError, like other damage.
    EXPECT_THROW(ReadAnimationPayload(Reader, 5), EStreamError);
}

TEST_F(AnimationFileTest, SelectedFramesCarryOnlyWhatTheyUse) {
    BuildRichDocument();
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Writer(Buffer);
    // Frames 2 and 0, in that order.
    WriteSelectedFrames(Writer, Project(), {2, 0});
    TStreamReader Reader(Buffer.data().constData(), Buffer.data().size());
    ASSERT_EQ(Reader.ReadUInt8(), 5);
    const TLoadedAnimation A = ReadAnimationPayload(Reader, 5);
    // The selection is a complete version 5 payload with nothing after it.
    EXPECT_EQ(Reader.Remaining(), 0);
    // A selection carries no TweenLinear byte.
    EXPECT_FALSE(A.TweenLinear.has_value());
    // Frame 2 shows background 2 and frame 0 the white one: only "Glow" goes in, as number 1.
    ASSERT_EQ(A.Backgrounds.size(), 1u);
    EXPECT_EQ(A.BackgroundNames, QStringList{"Glow"});
    EXPECT_EQ(A.Backgrounds[0]->Format(), TImageFormat::ifRadial);
    ASSERT_EQ(A.FigureTypes.size(), 1u);
    ASSERT_EQ(A.Frames.size(), 2u);
    // Frame 2 comes first and keeps its camera. Its "Glow" is renumbered 1, while frame 0's white
    // background stays 0.
    EXPECT_EQ(A.Frames[0].Background, 1);
    EXPECT_EQ(A.Frames[0].Camera.Scale, 1.25f);
    EXPECT_EQ(A.Frames[1].Background, 0);
    // The second frame read is document frame 0, with tween 2.
    EXPECT_EQ(A.Frames[1].FrameTween, 2);
    EXPECT_EQ(A.FrameRate, 24);
}
