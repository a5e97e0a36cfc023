/*
 * Reads and writes figure type (stk) files, whose first byte is the version. Versions 0 and 1 hold
 * an uncompressed old record, 120 and 121 a compressed old record, and the current version a
 * compressed record read by LoadFromStream. Reading checks the version, decompresses within a size
 * limit and turns every stream error into a Damaged result. Saving builds the record in memory
 * first, reports whether an old format could not hold everything, and writes the file through
 * SafeWriteFile. The old record stores sprites as a key colour plus an embedded BMP, written here
 * with an alpha channel.
 */
#include "files/StkFile.h"

#include "files/MvxRecords.h"
#include "files/SafeFile.h"
#include "model/app/MultiLanguage.h"
#include "model/core/BinaryStream.h"
#include "model/core/Common.h"
#include "model/core/Compression.h"
#include "model/objects/ImageArrayUnit.h"
#include "model/objects/WinBitmap.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {
constexpr int OldMaxSegments = 254;
// Caps both the file size and the size after decompression.
constexpr qint64 MaxStkSize = 256 * 1024 * 1024;

// Version 120 stores an image array whose own key colour is turned transparent. Later old records
// store the key first, then a BMP whose anchor and end point are set to the bottom corners.
void ReadOldSprite(TSprite& ASprite, TStreamReader& AStream, bool AVersion120) {
    if (AVersion120) {
        TImageArray Array;
        Array.LoadFromStream(AStream);
        const TColor Key = ASprite.AssignFromImageArray(Array);
        ASprite.ReplaceColor(ColorToAlphaColor(Key));
        return;
    }
    const TColor Key = AStream.ReadUInt32();
    QImage Bitmap;
    try {
        Bitmap = ReadEmbeddedBmp(AStream);
    } catch (const std::exception& E) {
        // Rethrown as a stream error, so it reaches the caller's catch like any other read
        // failure.
        throw EStreamError(E.what());
    }
    ASprite.SetImage(Bitmap, {0, Bitmap.height()}, {Bitmap.width(), Bitmap.height()});
    ASprite.ReplaceColor(ColorToAlphaColor(Key));
}
} // namespace

void LoadFromStreamOld(TFigureType& AType, TStreamReader& AStream, bool AVersion120) {
    const uint8_t N = AStream.ReadUInt8();
    if (N == 0)
        throw EStreamError("Figure type without segments");
    // N is at most 255 from a single byte, so this also holds it within OldMaxSegments + 1.
    AStream.CheckCount(N, 24, OldMaxSegments + 1, "segment");
    AType.SetNumSegments(N);
    bool Images = false;
    for (uint8_t I = 0; I < N; ++I) {
        TSegment& S = AType.Segments[I];
        S.Anchor = AStream.ReadUInt8();
        S.EndPoint = AStream.ReadUInt8();
        AStream.Skip(2);
        S.Len = AStream.ReadFiniteSingle();
        // fmod keeps the angle within one full turn of its sign before WrapAngle, so a stored 7π
        // comes out as π.
        S.Angle = WrapAngle(std::fmod(AStream.ReadFiniteDouble(), 2 * Pi));
        S.Thickness = AStream.ReadFiniteSingle();
        const uint8_t Kind = AStream.ReadUInt8();
        if (Kind > uint8_t(TSegmentKind::squareLine))
            throw EStreamError("Invalid segment kind in file");
        S.Kind = TSegmentKind(Kind);
        S.Static = AStream.ReadBoolean();
        AStream.Skip(2);
        // The old record has none of these, so each is reset instead of keeping what the type held
        // before.
        S.Color = 0;
        S.Transparency = 0;
        S.ColorGrad = NoGradient;
        S.TransparencyGrad = 0;
        S.Bend = 0;
        S.ImageIndex = 0;
        S.Mirror = false;
        S.Backwards = false;
        if (S.Kind == TSegmentKind::image) {
            Images = true;
            S.ImageIndex = AStream.ReadUInt8();
            if (!AVersion120)
                S.Backwards = AStream.ReadBoolean();
        } else if (S.Kind == TSegmentKind::text) {
            throw EStreamError("Text segments cannot be in an old record");
        }
    }
    // Image indices can only be checked after the image count is read, which comes after all the
    // segments.
    if (Images) {
        AType.SetNumImages(AStream.ReadUInt8());
        for (TSprite& Sprite : AType.SegImages)
            ReadOldSprite(Sprite, AStream, AVersion120);
        for (const TSegment& S : AType.Segments)
            if (S.Kind == TSegmentKind::image && S.ImageIndex >= AType.SegImages.size())
                throw EStreamError("Invalid image index in file");
    }
    // The tree is checked before vertex connections are built from it.
    CheckSegmentTree(AType);
    AType.AssignVertexConnections();
    AType.IsSingleColor = true;
    AType.OutlineThickness = 0;
    AType.OutlineColor = 0x808080;
    AType.OutlineTransparency = 0;
}

namespace {
// An old record counts its images in one byte.
constexpr int OldMaxImages = 255;

// Only the Legacy edition's version 4 record keeps image segments; every other old save turns them
// into lines.
bool KeepsImages(int AVersion, TEdition AEdition) {
    return AEdition == TEdition::Legacy && AVersion == StkV4Version;
}

int WrittenImages(const TFigureType& AType) {
    return std::min<int>(int(AType.SegImages.size()), OldMaxImages);
}

// Example: with 300 sprites, a segment using index 260 is written as a line, because only 255
// sprites fit.
bool WrittenAsImage(const TFigureType& AType, const TSegment& ASegment, int AVersion, TEdition AEdition) {
    return KeepsImages(AVersion, AEdition) && ASegment.Kind == TSegmentKind::image &&
           ASegment.ImageIndex < WrittenImages(AType);
}

// A colour that no visible pixel has, to key out the transparent ones; magenta
// when it is free, as it nearly always is. Answers whether one was found.
bool FreeKeyColor(const QImage& AImage, QRgb& AKey) {
    // Visits the RGB of each pixel that is not fully transparent, with the alpha masked off.
    const auto Visible = [&](const std::function<void(QRgb)>& AVisit) {
        for (int Y = 0; Y < AImage.height(); ++Y) {
            const auto* Row = reinterpret_cast<const QRgb*>(AImage.constScanLine(Y));
            for (int X = 0; X < AImage.width(); ++X)
                if (qAlpha(Row[X]) != 0)
                    AVisit(Row[X] & 0xFFFFFFu);
        }
    };
    AKey = 0xFF00FFu;
    bool Taken = false;
    Visible([&](QRgb C) { Taken = Taken || C == AKey; });
    if (!Taken)
        return true;
    // A packed flag for each of the 16,777,216 RGB values. The lowest one unused becomes the key,
    // so if black is free it is chosen. Failure needs every colour visible, which takes at least
    // that many pixels.
    std::vector<bool> Used(std::size_t(1) << 24, false);
    Visible([&](QRgb C) { Used[C] = true; });
    const auto Free = std::find(Used.begin(), Used.end(), false);
    if (Free == Used.end())
        return false;
    AKey = QRgb(Free - Used.begin());
    return true;
}

void Put16(QByteArray& ABytes, uint16_t AValue) {
    char Bytes[2];
    qToLittleEndian(AValue, Bytes);
    ABytes.append(Bytes, 2);
}

void Put32(QByteArray& ABytes, uint32_t AValue) {
    char Bytes[4];
    qToLittleEndian(AValue, Bytes);
    ABytes.append(Bytes, 4);
}

// A 32-bit BMP with the version 4 header, whose bit masks name the alpha channel,
// so that translucent pixels survive; a reader that ignores alpha still finds
// the transparent ones by their key colour, written opaque.
QByteArray SpriteBmp(const QImage& AImage, QRgb AKey) {
    constexpr uint32_t FileHeader = 14, InfoHeader = 108;
    // Example: a 10 by 20 sprite gives 800 pixel bytes and a file size of 14 + 108 + 800 = 922.
    const uint32_t Pixels = uint32_t(AImage.width()) * uint32_t(AImage.height()) * 4;
    QByteArray Bmp;
    Bmp.reserve(qsizetype(FileHeader) + InfoHeader + Pixels);
    Bmp.append("BM", 2);
    Put32(Bmp, FileHeader + InfoHeader + Pixels);
    Put32(Bmp, 0);
    Put32(Bmp, FileHeader + InfoHeader);
    Put32(Bmp, InfoHeader);
    Put32(Bmp, uint32_t(AImage.width()));
    Put32(Bmp, uint32_t(AImage.height())); // rows from the bottom up
    Put16(Bmp, 1);
    Put16(Bmp, 32);
    Put32(Bmp, 3); // bit fields
    Put32(Bmp, Pixels);
    Put32(Bmp, 2835); // 72 dots per inch
    Put32(Bmp, 2835);
    Put32(Bmp, 0);
    Put32(Bmp, 0);
    // Masks for red, green, blue and alpha, matching the byte order of the ARGB32 pixels written
    // below.
    for (const uint32_t Mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        Put32(Bmp, Mask);
    Put32(Bmp, 0x73524742);    // sRGB
    Bmp.append(36 + 12, '\0'); // no end points or gamma for sRGB
    for (int Y = AImage.height() - 1; Y >= 0; --Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(AImage.constScanLine(Y));
        for (int X = 0; X < AImage.width(); ++X)
            Put32(Bmp, qAlpha(Row[X]) == 0 ? (0xFF000000u | AKey) : Row[X]);
    }
    return Bmp;
}

// The sprite as the old record holds it: its key colour and its picture. Its
// anchor and end point are always the bottom corners there. Answers whether
// anything was lost.
bool WriteOldSprite(const TSprite& ASprite, TStreamWriter& AStream) {
    // Converted so that each scan line is read as QRgb values below.
    QImage Image = ASprite.Bitmap().convertToFormat(QImage::Format_ARGB32);
    // A BMP has at least one pixel: an empty sprite becomes one see-through pixel.
    const bool Empty = Image.isNull();
    if (Empty) {
        Image = QImage(1, 1, QImage::Format_ARGB32);
        Image.fill(0);
    }
    QRgb Key = 0;
    const bool Keyed = FreeKeyColor(Image, Key);
    // Stored with red in the low byte: a key of QRgb 0x123456 is written as 0x563412.
    AStream.WriteUInt32(TColor(qRed(Key) | (qGreen(Key) << 8) | (qBlue(Key) << 16)));
    AStream.WriteBytes(SpriteBmp(Image, Key));
    // Also lost when no free key exists, or when the sprite's anchor and end point are not its
    // bottom corners, which the old record cannot express.
    return Empty || !Keyed || ASprite.Anchor() != TPoint{0, ASprite.Height()} ||
           ASprite.EndPt() != TPoint{ASprite.Width(), ASprite.Height()};
}
} // namespace

bool OldRecordHasImages(const TFigureType& AType, int AVersion, TEdition AEdition) {
    // Looks only at the segments that SaveToStreamOld writes.
    const int N = std::min<int>(AType.NumSegments(), OldMaxSegments);
    for (int I = 0; I < N; ++I)
        if (WrittenAsImage(AType, AType.Segments[I], AVersion, AEdition))
            return true;
    return false;
}

bool SaveToStreamOld(const TFigureType& AType, TStreamWriter& AStream, int AVersion, TEdition AEdition) {
    bool Lost = AType.NumSegments() > OldMaxSegments;
    // Segments past 254 are dropped and counted as lost.
    const uint8_t N = uint8_t(std::min<int>(AType.NumSegments(), OldMaxSegments));
    AStream.WriteUInt8(N);
    for (uint8_t I = 0; I < N; ++I) {
        const TSegment& S = AType.Segments[I];
        TSegmentKind Kind = S.Kind;
        float Thickness = S.Thickness;
        const bool Image = WrittenAsImage(AType, S, AVersion, AEdition);
        // Kinds the old record cannot hold as written become zero-thickness lines.
        if (!Image &&
            (Kind == TSegmentKind::image || Kind == TSegmentKind::text || Kind == TSegmentKind::squareLine)) {
            Kind = TSegmentKind::line;
            Thickness = 0;
            Lost = true;
        }
        // Version 1 has no filled or clear circles, so both become plain circles.
        if (AVersion == 1 && (Kind == TSegmentKind::circleFill || Kind == TSegmentKind::circleClear)) {
            Kind = TSegmentKind::circle;
            Lost = true;
        }
        if (S.Anchor >= 256 || S.EndPoint >= 256)
            Lost = true;
        // Anchor and end point are clamped to one byte; anything at 256 or more was flagged as
        // lost above.
        AStream.WriteUInt8(uint8_t(std::min<int>(S.Anchor, 255)));
        AStream.WriteUInt8(uint8_t(std::min<int>(S.EndPoint, 255)));
        AStream.WriteUInt16(0);
        AStream.WriteSingle(S.Len);
        AStream.WriteDouble(S.Angle);
        AStream.WriteSingle(Thickness);
        AStream.WriteUInt8(uint8_t(Kind));
        AStream.WriteBoolean(S.Static);
        AStream.WriteUInt16(0);
        if (Image) {
            AStream.WriteUInt8(uint8_t(S.ImageIndex));
            AStream.WriteBoolean(S.Backwards);
            Lost = Lost || S.Mirror;
        }
        Lost = Lost || S.Bend != 0 || S.HasGradient() || S.Transparency != 0 || S.TransparencyGrad != 0 ||
               (AVersion == 1 && S.Color != 0);
    }
    if (OldRecordHasImages(AType, AVersion, AEdition)) {
        const int Count = WrittenImages(AType);
        Lost = Lost || int(AType.SegImages.size()) > Count;
        AStream.WriteUInt8(uint8_t(Count));
        for (int K = 0; K < Count; ++K)
            Lost = WriteOldSprite(AType.SegImages[std::size_t(K)], AStream) || Lost;
    }
    // The old record has no outline, polygons or multiple colours, so any of them counts as lost.
    Lost = Lost || AType.OutlineThickness > 0 || AType.NumPolygons() > 0 ||
           (AVersion == StkV4Version && !AType.IsSingleColor);
    return Lost;
}

TFileResult LoadFigureTypeFile(const QString& APath, TFigureType& AType, int* AVersion) {
    QFile File(APath);
    if (!File.exists())
        return TFileResult::Failure(TFileError::NotFound, Phrase(TPhraseType::MFileNotExist));
    if (!File.open(QIODevice::ReadOnly))
        return TFileResult::Failure(TFileError::CannotOpen, Phrase(TPhraseType::MFileTypeWrong),
                                    File.errorString());
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (File.size() > MaxStkSize)
        return TFileResult::Failure(TFileError::WrongType, Phrase(TPhraseType::MFileTypeWrong),
                                    QStringLiteral("larger than a figure type can be"));
    return ReadFigureTypeData(File.readAll(), AType, AVersion);
}

TFileResult ReadFigureTypeData(const QByteArray& ABytes, TFigureType& AType, int* AVersion) {
    // Accepts 0, 1 and 120 up to the current version: 5 or an empty array give WrongVersion.
    const int Version = ABytes.isEmpty() ? -1 : uint8_t(ABytes[0]);
    if (Version < 0 || Version > StkCurrentVersion || (Version >= 2 && Version < 120))
        return TFileResult::Failure(TFileError::WrongVersion, Phrase(TPhraseType::StkWrongVer),
                                    QStringLiteral("version %1").arg(Version));
    try {
        if (Version < 2) {
            TStreamReader Reader(ABytes.constData() + 1, ABytes.size() - 1);
            LoadFromStreamOld(AType, Reader, false);
        } else {
            // For version 120 the whole array, first byte included, goes to the decompressor;
            // other versions skip their version byte.
            QByteArray Packed = Version == 120 ? ABytes : ABytes.mid(1);
            QBuffer In(&Packed);
            In.open(QIODevice::ReadOnly);
            QBuffer Out;
            Out.open(QIODevice::WriteOnly);
            QString Reason;
            if (DecompressStream(In, Out, MaxStkSize, &Reason) != TInflateError::None)
                return TFileResult::Failure(TFileError::Damaged, Phrase(TPhraseType::CorruptedFile), Reason);
            const QByteArray Content = Out.data();
            TStreamReader Reader(Content.constData(), Content.size());
            // Only version 120 reads this inner byte: 121 or below means the old record with image
            // arrays, anything higher a current record, and in both cases the byte is consumed
            // before the loader starts.
            if (Version == 120 && Reader.ReadUInt8() <= 121)
                LoadFromStreamOld(AType, Reader, true);
            else if (Version == 121)
                LoadFromStreamOld(AType, Reader, false);
            else
                LoadFromStream(AType, Reader);
        }
    } catch (const std::exception& E) {
        return TFileResult::Failure(TFileError::Damaged, Phrase(TPhraseType::CorruptedFile),
                                    QString::fromUtf8(E.what()));
    }
    // Set only on success; a failure leaves *AVersion untouched.
    if (AVersion)
        *AVersion = Version;
    return {};
}

bool SaveFigureTypeFile(const QString& APath, const TFigureType& AType, int AVersion, TEdition AEdition) {
    // Only versions 1, 121 and the current one can be written.
    if (AVersion != 1 && AVersion != 121 && AVersion != StkCurrentVersion)
        throw std::invalid_argument("unknown figure type file version");
    QBuffer Record;
    Record.open(QIODevice::ReadWrite);
    bool Lost = false;
    {
        TStreamWriter Writer(Record);
        if (AVersion == StkCurrentVersion)
            SaveToStream(AType, Writer);
        else
            Lost = SaveToStreamOld(AType, Writer, AVersion, AEdition);
    }
    SafeWriteFile(APath, false, [&](QIODevice& AFile) {
        TStreamWriter Writer(AFile);
        Writer.WriteUInt8(uint8_t(AVersion));
        // Version 1 is stored uncompressed after its version byte; the others are compressed at
        // level 9.
        if (AVersion == 1) {
            Writer.WriteBytes(Record.data());
            return;
        }
        CompressStream(Record, AFile, 9);
    });
    // Always false for the current version.
    return Lost;
}

int StkVersionForName(QString& APath) {
    const QString Suffix = QFileInfo(APath).suffix().toLower();
    if (Suffix != QLatin1String("stk2") && Suffix != QLatin1String("stk4"))
        return StkCurrentVersion;
    // Example: "walk.STK4" becomes "walk.stk" and gives 121, while "walk.stk2" gives version 1;
    // any other suffix leaves the path alone and gives the current version.
    APath = APath.left(APath.size() - 4) + QStringLiteral("stk");
    return Suffix == QLatin1String("stk2") ? 1 : 121;
}
