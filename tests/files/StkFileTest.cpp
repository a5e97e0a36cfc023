/*
 * Exercises loading and saving of .stk figure-type files at format versions 1, 120, 121 and 122: a
 * current-version round trip, hand-built old layouts, refusal of unknown versions and damaged
 * data, saving at an older version, previews, and the command-line info and convert tools.
 * OldRecord writes the old uncompressed record byte by byte. The tests wrap it with a version
 * byte, compress it, or corrupt single bytes, then read the result through VersionRead. Every test
 * writes into the fixture's temporary Dir, so the files are removed with it.
 */
#include "files/StkFile.h"
#include "files/StkImage.h"

#include "TestSupport.h"
#include "files/CommandLineTools.h"
#include "files/MvxRecords.h"
#include "model/core/BinaryStream.h"
#include "model/core/Compression.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
// The version of the file that was read, or -1 with the message in AError.
int VersionRead(const QString& APath, TFigureType& AType, QString& AError) {
    // LoadFigureTypeFile fills Version through the pointer. A failed load returns -1 whatever was
    // stored there, and AError gets the message either way.
    int Version = -1;
    const TFileResult Result = LoadFigureTypeFile(APath, AType, &Version);
    AError = Result.Message;
    return Result.Ok() ? Version : -1;
}
class StkFileTest : public TModelTest {
protected:
    QString Write(const QString& AName, const QByteArray& ABytes) {
        return WriteWholeFile(Dir.filePath(AName), ABytes);
    }
    // An old record of two segments: a line up from the origin and a static circle on it.
    static QByteArray OldRecord(bool AVersion120) {
        // Layout: a segment count byte, then 24 bytes per segment. Those are the anchor and end
        // vertex bytes, a reserved word, the length as a single, the angle as a double, a single
        // of 6, the kind byte, the static flag and a zero word. With a version byte in front, the
        // record makes 1 + 1 + 48 = 50 bytes, and byte 2 is segment 0's anchor.
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        TStreamWriter W(Buffer);
        W.WriteUInt8(2);
        const auto Segment = [&W](uint8_t AAnchor, uint8_t AEnd, float ALen, double AAngle, uint8_t AKind,
                                  bool AStatic) {
            W.WriteUInt8(AAnchor);
            W.WriteUInt8(AEnd);
            W.WriteUInt16(0xBEEF); // reserved
            W.WriteSingle(ALen);
            W.WriteDouble(AAngle);
            W.WriteSingle(6);
            W.WriteUInt8(AKind);
            W.WriteBoolean(AStatic);
            W.WriteUInt16(0);
        };
        // Segment 0 runs from vertex 0 to vertex 1, 30 long at -π/2. Segment 1 hangs from vertex 1
        // to vertex 2 with kind 1 and the static flag, which the reader turns into a static
        // circle.
        Segment(0, 1, 30, -1.5707963267948966, 0, false);
        Segment(1, 2, 12, -1.5707963267948966, 1, true);
        (void)AVersion120;
        return Buffer.data();
    }
    QTemporaryDir Dir;
};
} // namespace

// Copies registry type 1 and changes a segment kind, a bend and a polygon, so the round trip
// covers fields only the newest version holds.
TEST_F(StkFileTest, CurrentVersionRoundTrip) {
    TFigureType Type;
    Type.Assign(FigureTypes()[1]);
    Type.Segments[3].Kind = TSegmentKind::circleFill;
    Type.Segments[2].Bend = 0.25;
    Type.SetNumPolygons(1);
    Type.Polygons[0].VertexIdx = {0, 9, 10};
    const QString Path = Dir.filePath("fancy.stk");
    EXPECT_FALSE(SaveFigureTypeFile(Path, Type));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // The file's first byte is its version, 122 when no version is given.
    EXPECT_EQ(uint8_t(File.read(1)[0]), 122);
    TFigureType Read;
    QString Error;
    ASSERT_EQ(VersionRead(Path, Read, Error), 122) << Error.toStdString();
    EXPECT_EQ(Read.NumSegments(), 12);
    EXPECT_EQ(Read.Segments[3].Kind, TSegmentKind::circleFill);
    EXPECT_EQ(Read.Segments[2].Bend, 0.25);
    EXPECT_EQ(Read.NumPolygons(), 1);
    // Saving again gives the same bytes.
    QBuffer A, B;
    A.open(QIODevice::WriteOnly);
    B.open(QIODevice::WriteOnly);
    TStreamWriter WA(A), WB(B);
    SaveToStream(Type, WA);
    SaveToStream(Read, WB);
    EXPECT_EQ(A.data(), B.data());
}

// A version 1 file is the version byte followed by the uncompressed record. The fields it cannot
// hold come back as no gradient, a single colour and outline 0x808080.
TEST_F(StkFileTest, OldVersionsAreRead) {
    TFigureType V1;
    QString Error;
    ASSERT_EQ(VersionRead(Write("v1.stk", QByteArray(1, 1) + OldRecord(false)), V1, Error), 1)
        << Error.toStdString();
    EXPECT_EQ(V1.NumSegments(), 2);
    EXPECT_EQ(V1.Segments[1].Kind, TSegmentKind::circle);
    EXPECT_TRUE(V1.Segments[1].Static);
    EXPECT_EQ(V1.Segments[0].ColorGrad, NoGradient);
    EXPECT_TRUE(V1.IsSingleColor);
    EXPECT_EQ(V1.OutlineColor, 0x808080u);

    // A version 121 file is the same record deflated after the version byte.
    TFigureType V121;
    ASSERT_EQ(
        VersionRead(Write("v121.stk", QByteArray(1, char(121)) + Deflated(OldRecord(false))), V121, Error),
        121);
    EXPECT_EQ(V121.Segments[0].Len, 30);

    // Version 120 has no version byte: the file is one zlib stream, its first byte 0x78.
    TFigureType V120;
    // A byte of 3 goes before the record inside the stream.
    const QByteArray Stream = Deflated(QByteArray(1, char(3)) + OldRecord(true));
    ASSERT_EQ(uint8_t(Stream[0]), 0x78);
    ASSERT_EQ(VersionRead(Write("v120.stk", Stream), V120, Error), 120) << Error.toStdString();
    EXPECT_EQ(V120.NumSegments(), 2);
}

TEST_F(StkFileTest, UnknownVersionsAndDamageAreRefused) {
    struct TCase {
        const char* Name;
        QByteArray File;
    };
    // Good is the 50-byte version 1 file that the damaged cases below start from.
    const QByteArray Good = QByteArray(1, 1) + OldRecord(false);
    // "cut short" keeps 20 of those 50 bytes, ending inside segment 0. "no segments" is just a
    // version byte and a count byte, both 1, with no segment data after them.
    const TCase Cases[] = {
        {"version 5", QByteArray(1, 5) + OldRecord(false)},
        {"version 123", QByteArray(1, char(123)) + OldRecord(false)},
        {"empty", QByteArray()},
        {"cut short", Good.left(20)},
        {"no segments", QByteArray(2, 1)},
        {"bad compression", QByteArray(1, char(122)) + QByteArray("garbage")},
        {"anchor after its segment",
         [&] {
             QByteArray Bad = Good;
             // Index 2 is the first segment's anchor byte, after the version and count bytes.
             Bad[1 + 1] = 2; // segment 0 anchored at vertex 2, the end of segment 1
             return Bad;
         }()},
    };
    for (const TCase& Case : Cases) {
        TFigureType Type;
        QString Error;
        EXPECT_EQ(VersionRead(Write("bad.stk", Case.File), Type, Error), -1) << Case.Name;
        EXPECT_FALSE(Error.isEmpty()) << Case.Name;
    }
    TFigureType Type;
    QString Error;
    VersionRead(Write("five.stk", Cases[0].File), Type, Error);
    // An unknown version gets this exact message rather than a generic read error.
    EXPECT_EQ(Error, QStringLiteral("That .stk file is not compatible with this version of Movra"));
    // A path that does not exist also gives -1.
    EXPECT_EQ(VersionRead(Dir.filePath("none.stk"), Type, Error), -1);
}

TEST_F(StkFileTest, OldVersionsLoseWhatTheyCannotHold) {
    TFigureType Type;
    Type.Assign(FigureTypes()[1]);
    Type.SetNumPolygons(1);
    Type.Polygons[0].VertexIdx = {0, 9, 10};
    Type.Segments[5].Kind = TSegmentKind::squareLine;
    QString Path = Dir.filePath("old.stk4");
    // StkVersionForName takes the ".stk4" suffix as version 121 and rewrites Path in place to end
    // in ".stk"; ".stk2" below gives version 1.
    const int Version = StkVersionForName(Path);
    EXPECT_EQ(Version, 121);
    EXPECT_TRUE(Path.endsWith("old.stk"));
    // At version 121 the polygon is dropped, and the squareLine segment is read back as a line of
    // thickness 0.
    EXPECT_TRUE(SaveFigureTypeFile(Path, Type, Version));
    TFigureType Read;
    QString Error;
    ASSERT_EQ(VersionRead(Path, Read, Error), 121);
    EXPECT_EQ(Read.NumPolygons(), 0);
    EXPECT_EQ(Read.Segments[5].Kind, TSegmentKind::line);
    EXPECT_EQ(Read.Segments[5].Thickness, 0);

    TFigureType Big;
    for (int I = 0; I < 300; ++I)
        Big.AddSegment(0, 10, 1, 0, TSegmentKind::line, false, 0, 0, 0);
    QString BigPath = Dir.filePath("big.stk2");
    EXPECT_EQ(StkVersionForName(BigPath), 1);
    // Of the 300 segments, the version 1 file read back holds 254.
    EXPECT_TRUE(SaveFigureTypeFile(BigPath, Big, 1));
    TFigureType Kept;
    ASSERT_EQ(VersionRead(BigPath, Kept, Error), 1);
    EXPECT_EQ(Kept.NumSegments(), 254);
}

TEST_F(StkFileTest, PreviewsWithoutAWindow) {
    TFigureType Type;
    Type.Assign(FigureTypes()[1]);
    const QString Path = Dir.filePath("stick.stk");
    SaveFigureTypeFile(Path, Type);
    // Taken before the preview so the check below shows that StkPreview leaves the registry's
    // count as it found it.
    const uint16_t Before = NumFigureTypes();
    const QImage Preview = StkPreview(Path, 120, 90);
    EXPECT_EQ(NumFigureTypes(), Before); // the spare slot is given back
    ASSERT_EQ(Preview.size(), QSize(120, 90));
    // The preview has the requested size, an opaque middle and a transparent corner.
    EXPECT_GT(qAlpha(Preview.pixel(60, 45)), 200); // the body, in the middle
    EXPECT_EQ(qAlpha(Preview.pixel(2, 88)), 0);    // transparent around it

    // A version 0 file, and a missing one, draw the error preview.
    const QImage Error = StkPreview(Write("v0.stk", QByteArray(1, 0) + OldRecord(false)), 200, 60);
    // Counts strongly red pixels (red above 200, green below 120); more than ten must be found in
    // the error preview.
    int Red = 0;
    for (int Y = 0; Y < 60; ++Y)
        for (int X = 0; X < 200; ++X)
            Red += qRed(Error.pixel(X, Y)) > 200 && qGreen(Error.pixel(X, Y)) < 120;
    EXPECT_GT(Red, 10);
    // For a missing file the pixel at (150, 50) is opaque white.
    EXPECT_EQ(StkPreview(Dir.filePath("none.stk"), 200, 60).pixel(150, 50), 0xFFFFFFFFu);
    // The PNG is written as preview.png inside the given folder, and the call fails when that
    // folder does not exist.
    EXPECT_TRUE(WriteStkPreview(Path, 64, 64, Dir.path()));
    EXPECT_TRUE(QFile::exists(Dir.filePath("preview.png")));
    EXPECT_FALSE(WriteStkPreview(Path, 64, 64, Dir.filePath("missing-folder")));
}

TEST_F(StkFileTest, InfoAndConvertFromTheCommandLine) {
    TFigureType Type;
    Type.Assign(FigureTypes()[1]);
    Type.Segments[2].ColorGrad = 0x00FF0000;
    Type.SetNumPolygons(1);
    Type.Polygons[0].VertexIdx = {1, 2, 3};
    Type.SetDrawOrderIdx(-1);
    const QString Path = Dir.filePath("fancy.stk");
    SaveFigureTypeFile(Path, Type);
    QString Out, Err;
    QTextStream OutStream(&Out), ErrStream(&Err);
    ASSERT_EQ(RunCommandLineTool({"--info", Path}, OutStream, ErrStream), 0);
    OutStream.flush();
    // --info prints the type as JSON on the out stream. A segment with no gradient shows colorGrad
    // -1, and the outline colour is reported as 0x808080.
    const QJsonObject Info = QJsonDocument::fromJson(Out.toUtf8()).object();
    EXPECT_EQ(Info["fileVersion"].toInt(), 122);
    const QJsonArray Segments = Info["segments"].toArray();
    ASSERT_EQ(Segments.size(), 12);
    EXPECT_EQ(Segments[0]["kind"].toString(), QStringLiteral("line"));
    EXPECT_EQ(Segments[0]["colorGrad"].toInt(), -1);
    EXPECT_EQ(Segments[2]["colorGrad"].toInt(), 0x00FF0000);
    EXPECT_EQ(Info["polygons"][0]["vertices"].toArray(), (QJsonArray{1, 2, 3}));
    EXPECT_EQ(Info["drawOrder"].toArray().size(), 13);
    EXPECT_EQ(Info["outline"]["color"].toInt(), 0x808080);

    // Conversions between versions; the old record cannot hold the polygon.
    const QString Old = Dir.filePath("old.stk"), Again = Dir.filePath("again.stk");
    // Saving at 121 cannot hold the polygon, so the tool reports the loss on the error stream yet
    // still exits 0.
    ASSERT_EQ(RunCommandLineTool({"--convert", "--stk-version", "121", Path, Old}, OutStream, ErrStream), 0);
    ErrStream.flush();
    EXPECT_TRUE(Err.contains("lost"));
    // Without --stk-version the target is written at 122. Read ends up holding Again, whose
    // polygon count is still 0 because the polygon was already lost in Old.
    ASSERT_EQ(RunCommandLineTool({"--convert", Old, Again}, OutStream, ErrStream), 0);
    TFigureType Read;
    QString Error;
    EXPECT_EQ(VersionRead(Old, Read, Error), 121);
    EXPECT_EQ(VersionRead(Again, Read, Error), 122);
    EXPECT_EQ(Read.NumPolygons(), 0);

    // Status 2 comes for bad arguments: an unknown version, a missing version value, an unknown
    // option, or a target that is not .stk. Status 1 comes for an input file that is missing.
    const struct {
        QStringList Args;
        int Status;
    } Cases[] = {
        {{"--convert", "--stk-version", "7", Path, Old}, 2},
        {{"--convert", "--stk-version", Path, Old}, 2},
        {{"--convert", "--v4", Path, Old}, 2},
        {{"--convert", Path, Dir.filePath("x.mvx")}, 2},
        {{"--info", Dir.filePath("missing.stk")}, 1},
        {{"--convert", Dir.filePath("missing.stk"), Old}, 1},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(RunCommandLineTool(C.Args, OutStream, ErrStream), C.Status)
            << C.Args.join(' ').toStdString();
}
