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

#include <cmath>

namespace {
constexpr int OldMaxSegments = 254;
constexpr qint64 MaxStkSize = 256 * 1024 * 1024;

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
    AStream.CheckCount(N, 24, OldMaxSegments + 1, "segment");
    AType.SetNumSegments(N);
    bool Images = false;
    for (uint8_t I = 0; I < N; ++I) {
        TSegment& S = AType.Segments[I];
        S.Anchor = AStream.ReadUInt8();
        S.EndPoint = AStream.ReadUInt8();
        AStream.Skip(2);
        S.Len = AStream.ReadFiniteSingle();
        S.Angle = WrapAngle(std::fmod(AStream.ReadFiniteDouble(), 2 * Pi));
        S.Thickness = AStream.ReadFiniteSingle();
        const uint8_t Kind = AStream.ReadUInt8();
        if (Kind > uint8_t(TSegmentKind::squareLine))
            throw EStreamError("Invalid segment kind in file");
        S.Kind = TSegmentKind(Kind);
        S.Static = AStream.ReadBoolean();
        AStream.Skip(2);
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
    if (Images) {
        AType.SetNumImages(AStream.ReadUInt8());
        for (TSprite& Sprite : AType.SegImages)
            ReadOldSprite(Sprite, AStream, AVersion120);
        for (const TSegment& S : AType.Segments)
            if (S.Kind == TSegmentKind::image && S.ImageIndex >= AType.SegImages.size())
                throw EStreamError("Invalid image index in file");
    }
    CheckSegmentTree(AType);
    AType.AssignVertexConnections();
    AType.IsSingleColor = true;
    AType.OutlineThickness = 0;
    AType.OutlineColor = 0x808080;
    AType.OutlineTransparency = 0;
}

bool SaveToStreamOld(const TFigureType& AType, TStreamWriter& AStream, int AVersion) {
    bool Lost = AType.NumSegments() > OldMaxSegments;
    const uint8_t N = uint8_t(std::min<int>(AType.NumSegments(), OldMaxSegments));
    AStream.WriteUInt8(N);
    for (uint8_t I = 0; I < N; ++I) {
        const TSegment& S = AType.Segments[I];
        TSegmentKind Kind = S.Kind;
        float Thickness = S.Thickness;
        if (Kind == TSegmentKind::image || Kind == TSegmentKind::text || Kind == TSegmentKind::squareLine) {
            Kind = TSegmentKind::line;
            Thickness = 0;
            Lost = true;
        }
        if (AVersion == 1 && (Kind == TSegmentKind::circleFill || Kind == TSegmentKind::circleClear)) {
            Kind = TSegmentKind::circle;
            Lost = true;
        }
        if (S.Anchor >= 256 || S.EndPoint >= 256)
            Lost = true;
        AStream.WriteUInt8(uint8_t(std::min<int>(S.Anchor, 255)));
        AStream.WriteUInt8(uint8_t(std::min<int>(S.EndPoint, 255)));
        AStream.WriteUInt16(0);
        AStream.WriteSingle(S.Len);
        AStream.WriteDouble(S.Angle);
        AStream.WriteSingle(Thickness);
        AStream.WriteUInt8(uint8_t(Kind));
        AStream.WriteBoolean(S.Static);
        AStream.WriteUInt16(0);
        Lost = Lost || S.Bend != 0 || S.HasGradient() || S.Transparency != 0 || S.TransparencyGrad != 0 ||
               (AVersion == 1 && S.Color != 0);
    }
    Lost = Lost || AType.OutlineThickness > 0 || AType.NumPolygons() > 0 ||
           (AVersion == 121 && !AType.IsSingleColor);
    return Lost;
}

TFileResult LoadFigureTypeFile(const QString& APath, TFigureType& AType, int* AVersion) {
    QFile File(APath);
    if (!File.exists())
        return TFileResult::Failure(TFileError::NotFound, Phrase(TPhraseType::MFileNotExist));
    if (!File.open(QIODevice::ReadOnly))
        return TFileResult::Failure(TFileError::CannotOpen, Phrase(TPhraseType::MFileTypeWrong),
                                    File.errorString());
    if (File.size() > MaxStkSize)
        return TFileResult::Failure(TFileError::WrongType, Phrase(TPhraseType::MFileTypeWrong),
                                    QStringLiteral("larger than a figure type can be"));
    return ReadFigureTypeData(File.readAll(), AType, AVersion);
}

TFileResult ReadFigureTypeData(const QByteArray& ABytes, TFigureType& AType, int* AVersion) {
    const int Version = ABytes.isEmpty() ? -1 : uint8_t(ABytes[0]);
    if (Version < 0 || Version > StkCurrentVersion || (Version >= 2 && Version < 120))
        return TFileResult::Failure(TFileError::WrongVersion, Phrase(TPhraseType::StkWrongVer),
                                    QStringLiteral("version %1").arg(Version));
    try {
        if (Version < 2) {
            TStreamReader Reader(ABytes.constData() + 1, ABytes.size() - 1);
            LoadFromStreamOld(AType, Reader, false);
        } else {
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
    if (AVersion)
        *AVersion = Version;
    return {};
}

bool SaveFigureTypeFile(const QString& APath, const TFigureType& AType, int AVersion) {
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
            Lost = SaveToStreamOld(AType, Writer, AVersion);
    }
    SafeWriteFile(APath, false, [&](QIODevice& AFile) {
        TStreamWriter Writer(AFile);
        Writer.WriteUInt8(uint8_t(AVersion));
        if (AVersion == 1) {
            Writer.WriteBytes(Record.data());
            return;
        }
        CompressStream(Record, AFile, 9);
    });
    return Lost;
}

int StkVersionForName(QString& APath) {
    const QString Suffix = QFileInfo(APath).suffix().toLower();
    if (Suffix != QLatin1String("stk2") && Suffix != QLatin1String("stk4"))
        return StkCurrentVersion;
    APath = APath.left(APath.size() - 4) + QStringLiteral("stk");
    return Suffix == QLatin1String("stk2") ? 1 : 121;
}
