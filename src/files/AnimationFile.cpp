/*
 * Reads and writes the program's compressed animation files. Loading checks for a zlib header and
 * inflates the payload, either in memory or into a mapped temporary file. It then reads the
 * version byte and hands the payload to that version's reader, giving either a failure status or a
 * TLoadedAnimation. ApplyLoadedAnimation turns those records into the project's frames through
 * BuildFrame and BuildFigure, renumbering oversized figure IDs. Saving streams the payload through
 * a deflating device inside SafeWriteFile; ConvertAnimationFile rewrites a loaded file frame by
 * frame when it can.
 */
#include "files/AnimationFile.h"

#include "animation/Project.h"
#include "files/AnimationRecordIO.h"
#include "files/SafeFile.h"
#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/core/Compression.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <functional>

using namespace AnimationIO;

namespace AnimationIO {
// The type is set first because its segment count bounds the loops and its segments give the
// defaults. An empty Lengths or Bends list falls back to the type's values. Any list that is
// present, and R.Angles always, must hold at least NumSegments entries.
void BuildFigure(const TFigureTypeRegistry& ATypes, TFigure& AFigure, const TFigureRecord& R) {
    AFigure.SetFigType(ATypes, R.Type);
    const TFigureType& Type = AFigure.Type();
    AFigure.SetScale(R.Scale);
    AFigure.SetFigureColor(R.Color, R.Transparency, true, true);
    AFigure.Flipped = R.Flipped;
    for (uint16_t S = 0; S < Type.NumSegments(); ++S) {
        TFigSegment& Pose = AFigure.FigSegments[S];
        Pose.Length = R.Lengths.empty() ? Type.Segments[S].Len : R.Lengths[S];
        Pose.Bend = R.Bends.empty() ? Type.Segments[S].Bend : R.Bends[S];
        // An angle above 100 in magnitude is dropped for the type's relative angle. Others are
        // reduced modulo 2π before wrapping, so 7.0 becomes about 0.717.
        if (std::abs(R.Angles[S]) > 100)
            AFigure.SetRelativeAngle(S, Type.GetRelativeAngle(S));
        else
            Pose.Angle = WrapAngle(std::fmod(R.Angles[S], 2 * Pi));
    }
    // The counters are worked out afresh, whatever the file said.
    AFigure.NumSegVarLen = 0;
    AFigure.NumSegVarBend = 0;
    // Length is compared at single precision and bend at double.
    for (uint16_t S = 0; S < Type.NumSegments(); ++S) {
        AFigure.NumSegVarLen += !SameSingle(AFigure.FigSegments[S].Length, Type.Segments[S].Len);
        AFigure.NumSegVarBend += !SameDouble(AFigure.FigSegments[S].Bend, Type.Segments[S].Bend);
    }
    AFigure.Attachment = {R.Attached, R.ParentFigure, R.ParentVertex};
    AFigure.ID = R.ID;
    // Points come from the angles set above, about R.Origin, and the extent is computed from those
    // points, so this order matters.
    AFigure.CalcPointsFromAngles(R.Origin);
    AFigure.ComputeExtent(false);
}

// Figures are built before the draw order and attachments are applied, since those refer to the
// frame's figures. R is cleared at the end, so a record can be built only once.
void BuildFrame(const TFigureTypeRegistry& ATypes, TFigures& AFrame, TFrameRecord& R) {
    AFrame.SetNumFigures(uint16_t(R.Figures.size()));
    for (std::size_t I = 0; I < R.Figures.size(); ++I)
        BuildFigure(ATypes, AFrame.Figures[I], R.Figures[I]);
    AFrame.SetDrawOrder(R.DrawOrder);
    AFrame.PopulateAttachments(0);
    AFrame.SortByID();
    AFrame.SelectNone();
    AFrame.SetFrameTween(R.FrameTween);
    AFrame.SetBackground(R.Background);
    AFrame.SetBackground2(R.Background2);
    AFrame.SetBackgroundRatio(R.BackgroundRatio);
    AFrame.Camera = R.Camera;
    // A joined child sits on its parent's vertex.
    for (uint16_t I = 0; I < AFrame.NumFigures(); ++I)
        if (!AFrame.Figures[I].Attachment.Attached)
            AFrame.PositionAttachedFigure(I);
    // Clearing the record frees its figure lists as soon as the frame is built, which lets
    // ConvertAnimationFile keep memory flat.
    R = TFrameRecord();
}

} // namespace AnimationIO

namespace {
// Everything but the frames: the document's settings and the registries.
void ApplyHeader(TProject& AProject, TLoadedAnimation& A) {
    // TweenLinear and FrameRate are saved before Reset. A file that gives no TweenLinear, or a
    // FrameRate of 0 or less, keeps the document's earlier value. A PlayInterval of 0 or less
    // keeps what Reset left.
    TDocument& Doc = AProject.Doc;
    const bool KeepTween = Doc.TweenLinear;
    const int32_t KeepRate = Doc.FrameRate;
    AProject.Reset();
    Doc.AnimWidth = A.AnimWidth;
    Doc.AnimHeight = A.AnimHeight;
    Doc.FrameRate = A.FrameRate > 0 ? A.FrameRate : KeepRate;
    if (A.PlayInterval > 0)
        Doc.PlayInterval = A.PlayInterval;
    Doc.TweenLinear = A.TweenLinear.value_or(KeepTween);
    for (std::size_t I = 0; I < A.Backgrounds.size(); ++I)
        AProject.Backgrounds.Add(std::move(A.Backgrounds[I]), A.BackgroundNames.value(qsizetype(I)));
    for (std::size_t I = 0; I < A.FigureTypes.size(); ++I)
        AProject.FigureTypes.Add(std::move(A.FigureTypes[I]), A.FigureTypeNames.value(qsizetype(I)));
}

// Figure IDs this high are renumbered across the whole animation when it is opened.
bool NeedsCompactIDs(const TLoadedAnimation& A) {
    // Stops at the first record above MaxKeptFigureID; an animation with no figures needs no
    // renumbering.
    for (const TFrameRecord& F : A.Frames)
        for (const TFigureRecord& R : F.Figures)
            if (R.ID > MaxKeptFigureID)
                return true;
    return false;
}

// Writes a payload to APath safely, deflated as it is written, so a long
// animation's payload is never held whole in memory.
// A payload larger than ALimit is refused before the file is replaced: Movra
// could not open it again.
void WriteCompressedFile(const QString& APath, const std::function<void(TStreamWriter&)>& AWrite,
                         int64_t ALimit = DefaultInflateLimit) {
    SafeWriteFile(APath, true, [&](QIODevice& AFile) {
        // The deflater is given the limit, so going over it surfaces as an EStreamError from the
        // writer.
        TDeflateDevice Deflater(AFile, 9, ALimit);
        TStreamWriter Writer(Deflater);
        try {
            AWrite(Writer);
        } catch (const EStreamError&) {
            // Only an error caused by the limit becomes the "too large to save" message; any other
            // stream error passes on unchanged.
            if (Deflater.OverLimit())
                throw std::runtime_error(Phrase(TPhraseType::MTooLargeToSave).toStdString());
            throw;
        }
        // Runs only once the whole payload has been written without error.
        Deflater.Finish();
    });
}

// The first two bytes of a zlib stream, as every animation file starts.
bool LooksCompressed(QIODevice& AFile) {
    // peek leaves both bytes in the device, so inflation still reads from the start.
    const QByteArray Head = AFile.peek(2);
    if (Head.size() < 2)
        return false;
    const unsigned Cmf = uchar(Head[0]), Flg = uchar(Head[1]);
    // The low nibble 8 means deflate, the high nibble limits the window, and the 16-bit header
    // must divide by 31. For example, 0x78 0x9C is 30876, which is 31 × 996.
    return (Cmf & 0x0F) == 8 && (Cmf >> 4) <= 7 && ((Cmf << 8) | Flg) % 31 == 0;
}

// Only CannotWrite, a failure of the temporary output, reports CannotOpen with the reason alone;
// every other error counts as a damaged file.
TFileResult InflateFailure(TInflateError AError, const QString& AReason) {
    switch (AError) {
    case TInflateError::EndsEarly:
        return TFileResult::Failure(TFileError::Damaged, Phrase(TPhraseType::MFileEndsEarly), AReason);
    case TInflateError::TooLarge:
        return TFileResult::Failure(TFileError::Damaged, Phrase(TPhraseType::MTooLargeToOpen), AReason);
    case TInflateError::CannotWrite:
        return TFileResult::Failure(TFileError::CannotOpen, AReason);
    default:
        return TFileResult::Failure(TFileError::Damaged, Phrase(TPhraseType::CorruptedFile), AReason);
    }
}
} // namespace

// Versions 3 and 4 share one reader that takes the edition. Version 5 is refused for the Legacy
// edition, and any other version throws an EStreamError.
TLoadedAnimation ReadAnimationPayload(TStreamReader& AStream, int AVersion, TEdition AEdition) {
    switch (AVersion) {
    case 5:
        if (AEdition == TEdition::Legacy)
            throw EStreamError("Unsupported version");
        return ReadAnimationV5(AStream, AVersion);
    case 3:
    case 4:
        return ReadAnimationOld(AStream, AVersion, AEdition);
    case 2:
        return ReadAnimationV2(AStream);
    default:
        throw EStreamError("Unsupported version");
    }
}

// LastFigureID rises to each frame's largest ID before that frame is built. Frames are linked only
// once all of them exist, and renumbering covers the whole document last.
void ApplyLoadedAnimation(TProject& AProject, TLoadedAnimation&& A) {
    ApplyHeader(AProject, A);
    TDocument& Doc = AProject.Doc;
    Doc.SetNumFrames(int32_t(A.Frames.size()));
    for (std::size_t F = 0; F < A.Frames.size(); ++F) {
        for (const TFigureRecord& R : A.Frames[F].Figures)
            Doc.LastFigureID = std::max(Doc.LastFigureID, R.ID);
        BuildFrame(AProject.FigureTypes, *Doc.Frames[F], A.Frames[F]);
    }
    LinkAllFrames(Doc);
    if (Doc.LastFigureID > MaxKeptFigureID)
        CompactFigureIDs(Doc);
}

// Checks run in order: the file exists, it opens, it has a zlib header, it inflates, and its
// version is accepted. Each failure returns at once with Animation left unset.
TAnimationLoad LoadAnimationFile(const QString& APath, int64_t AInflateLimit, TEdition AEdition) {
    TAnimationLoad Result;
    QFile File(APath);
    if (!File.exists()) {
        Result.Status = TFileResult::Failure(TFileError::NotFound, Phrase(TPhraseType::MFileNotExist));
        return Result;
    }
    if (!File.open(QIODevice::ReadOnly)) {
        Result.Status = TFileResult::Failure(TFileError::CannotOpen, File.errorString());
        return Result;
    }
    if (!LooksCompressed(File)) {
        Result.Status = TFileResult::Failure(TFileError::WrongType, Phrase(TPhraseType::MNotAnimation));
        return Result;
    }
    // A payload of moderate size is inflated in memory; a larger one into a
    // temporary file of its own, read through a mapping whose pages come and go
    // as the system needs.
    TPayloadBuffer Whole;
    QTemporaryFile Payload(QDir(QDir::tempPath()).filePath(QStringLiteral("movra_XXXXXX.tmp")));
    const char* Data = nullptr;
    qint64 Size = 0;
    if (InflateWhole(File, Whole, AInflateLimit)) {
        Data = Whole.Data();
        Size = qint64(Whole.Size());
    } else {
        // When InflateWhole declines, the payload is inflated in blocks into Payload under the
        // same limit.
        if (!Payload.open()) {
            Result.Status = TFileResult::Failure(TFileError::CannotOpen, Payload.errorString());
            return Result;
        }
        QString Reason;
        if (const TInflateError Error =
                DecompressStream(File, Payload, AInflateLimit, &Reason, TInflateWay::InBlocks);
            Error != TInflateError::None) {
            Result.Status = InflateFailure(Error, Reason);
            return Result;
        }
        Size = Payload.size();
        // An empty payload is not mapped. A failed map also leaves Data null; the reader then
        // reads Payload itself, which is why it is rewound.
        Data = Size > 0 ? reinterpret_cast<const char*>(Payload.map(0, Size)) : nullptr;
        Payload.seek(0);
    }
    try {
        TStreamReader Reader = Data ? TStreamReader(Data, Size) : TStreamReader(Payload);
        // An empty payload gives version 0, which fails below as a wrong version.
        const int Version = Size > 0 ? Reader.ReadUInt8() : 0;
        // The Legacy edition accepts only versions 2 to 4. A version 5 file fails here for Legacy
        // but reaches the reader for other editions.
        if (AEdition == TEdition::Legacy && (Version < 2 || Version > 4)) {
            Result.Status = TFileResult::Failure(TFileError::WrongVersion, Phrase(TPhraseType::MvxWrongVer),
                                                 QStringLiteral("version %1").arg(Version));
            return Result;
        }
        if (Version > 5) {
            Result.Status = TFileResult::Failure(TFileError::WrongVersion,
                                                 Phrase(TPhraseType::MNewerVersion).arg(Version));
            return Result;
        }
        if (Version < 2) {
            Result.Status = TFileResult::Failure(TFileError::WrongVersion, Phrase(TPhraseType::MvxWrongVer),
                                                 QStringLiteral("version %1").arg(Version));
            return Result;
        }
        Result.Animation = ReadAnimationPayload(Reader, Version, AEdition);
        // The renumbering itself happens in ApplyLoadedAnimation; here it is only recorded in
        // Repairs.
        if (NeedsCompactIDs(*Result.Animation))
            Result.Animation->Repairs << QStringLiteral("Figure IDs too large to add to were renumbered");
    } catch (const EFrameDamage& E) {
        // EFrameDamage is caught before std::exception so the message names the frame and the
        // count. Any partly read animation is dropped.
        Result.Animation.reset();
        Result.Status = TFileResult::Failure(TFileError::Damaged,
                                             Phrase(TPhraseType::MDamagedAtFrame).arg(E.Frame).arg(E.Count),
                                             QString::fromUtf8(E.what()));
    } catch (const std::exception& E) {
        Result.Animation.reset();
        Result.Status = TFileResult::Failure(TFileError::Damaged, Phrase(TPhraseType::MDamagedFile),
                                             QString::fromUtf8(E.what()));
    }
    return Result;
}

bool WriteAnimationFile(const QString& APath, const TProject& AProject, bool AsV4, int64_t AInflateLimit,
                        TEdition AEdition) {
    bool Lost = false;
    WriteCompressedFile(
        APath,
        [&](TStreamWriter& AWriter) {
            // The Legacy edition always writes version 4. Lost comes only from WriteAnimationV4,
            // so a version 5 save returns false.
            if (AsV4 || AEdition == TEdition::Legacy)
                Lost = WriteAnimationV4(AWriter, AProject, AEdition);
            else
                WriteAnimationV5(AWriter, AProject);
        },
        AInflateLimit);
    return Lost;
}

void WriteSelectedFramesFile(const QString& APath, const TProject& AProject,
                             const std::vector<int32_t>& AFrames) {
    WriteCompressedFile(APath,
                        [&](TStreamWriter& AWriter) { WriteSelectedFrames(AWriter, AProject, AFrames); });
}

bool ConvertAnimationFile(TLoadedAnimation&& A, const QString& APath, bool AsV4) {
    TProject Project;
    // Renumbering spans every frame, so it needs the whole posed animation, and the version 4
    // writer takes a whole project.
    if (AsV4 || NeedsCompactIDs(A)) {
        ApplyLoadedAnimation(Project, std::move(A));
        return WriteAnimationFile(APath, Project, AsV4);
    }
    // Each frame is posed, written and let go in turn, as the editor would save
    // it after opening the file, without ever holding the posed animation.
    ApplyHeader(Project, A);
    WriteCompressedFile(APath, [&](TStreamWriter& AWriter) {
        WriteHeaderV5(AWriter, Project);
        // The frame count comes before the frames, between the version 5 header and trailer.
        AWriter.WriteInt32(int32_t(A.Frames.size()));
        for (TFrameRecord& R : A.Frames) {
            TFigures Frame;
            BuildFrame(Project.FigureTypes, Frame, R);
            WriteFrameRecord(AWriter, Frame);
        }
        WriteTrailerV5(AWriter, Project.Doc);
    });
    // This path writes only version 5, so nothing is reported lost.
    return false;
}

QString MvxFileFilter() {
    return Phrase(TPhraseType::MMovraFile) + QStringLiteral(" (*.mvx)");
}

// The dot is sought only in the file name, so "a.b/c" stays whole while "a.b/c.mvx" becomes
// "a.b/c". A name such as ".mvx" loses all of itself.
QString RemoveExtention(const QString& APath) {
    const QFileInfo Info(APath);
    const QString Name = Info.fileName();
    const int Dot = Name.lastIndexOf('.');
    if (Dot < 0)
        return APath;
    return APath.left(APath.size() - (Name.size() - Dot));
}
