// Copy and paste of figures, frames and the camera.

#include "session/EditSession.h"

#include "animation/FrameDraw.h"
#include "files/ClipboardPaste.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "session/ClipboardStore.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Pictures for other programs stay within this many pixels a side.
constexpr int MaxPictureSide = 2048;

// The selected figures alone, on a clear ground.
QImage SelectedFiguresPicture(TFigures& AFrame) {
    // A 4-pixel margin goes around the selection, and the picture is only ever shrunk. Example: a
    // 4000×1000 box gives a scale of 2048/4008, about 0.511, and a picture of 2048×516.
    const TRectF Box = AFrame.SelectedRectMinimal();
    const float Scale = std::min(1.0f, MaxPictureSide / std::max({Box.Width() + 8, Box.Height() + 8, 1.0f}));
    QImage Picture(std::max(1, int(std::ceil((Box.Width() + 8) * Scale))),
                   std::max(1, int(std::ceil((Box.Height() + 8) * Scale))),
                   QImage::Format_ARGB32_Premultiplied);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Scale, Scale);
    Painter.translate(4 - Box.Left, 4 - Box.Top);
    // Figures are drawn in draw order, and only the selected ones.
    for (const uint16_t Fig : AFrame.DrawOrder)
        if (AFrame.Figures[Fig].Selected >= 0)
            AFrame.Figures[Fig].Draw(Painter);
    return Picture;
}

// A frame as the player shows it.
QImage FramePicture(const TProject& AProject, const TFigures& AFrame) {
    const TDocument& Doc = AProject.Doc;
    // The longer side is brought down to 2048, on white. Example: 4096×2160 gives a scale of 0.5
    // and a picture of 2048×1080.
    const double Scale = std::min(1.0, double(MaxPictureSide) / std::max({Doc.AnimWidth, Doc.AnimHeight, 1}));
    QImage Picture(std::max(1, int(Doc.AnimWidth * Scale)), std::max(1, int(Doc.AnimHeight * Scale)),
                   QImage::Format_ARGB32_Premultiplied);
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Scale, Scale);
    DrawFrame(Painter, AProject, AFrame, true);
    return Picture;
}

// A failing store becomes a warning to the user, and nothing is copied.
void Put(TClipKind AKind, const QByteArray& ABytes, const QImage& APicture, TEdition AEdition) {
    try {
        ClipboardStore::Put(AKind, ABytes, APicture, AEdition);
    } catch (const std::exception& E) {
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
    }
}

// Reads what the clipboard holds of a kind; damage and other versions are told.
template <typename F>
auto ReadClip(TClipKind AKind, TEdition AEdition, F&& ARead) -> std::optional<decltype(ARead(QByteArray()))> {
    // Nothing comes back when the clipboard lacks the kind or when reading throws. EClipVersion is
    // caught first, so a version mismatch gets its own message.
    const std::optional<QByteArray> Bytes = ClipboardStore::Take(AKind, AEdition);
    if (!Bytes)
        return std::nullopt;
    try {
        return ARead(*Bytes);
    } catch (const EClipVersion&) {
        Asker().Inform(Phrase(TPhraseType::MvxWrongVer), TTone::Warning);
    } catch (const std::exception&) {
        Asker().Inform(Phrase(TPhraseType::CorruptedFile), TTone::Warning);
    }
    return std::nullopt;
}
} // namespace

// When FigureBytes yields nothing, the clipboard keeps what it held.
void TEditSession::CopyFigures() {
    const QByteArray Bytes = ClipFormat(FEdition).FigureBytes(FProject, FEditFrame);
    if (!Bytes.isEmpty())
        Put(TClipKind::Figures, Bytes, SelectedFiguresPicture(FEditFrame), FEdition);
}

bool TEditSession::PasteFigures() {
    const TClipFormat& Format = ClipFormat(FEdition);
    std::optional<TFigureClip> Clip = ReadClip(TClipKind::Figures, FEdition, Format.ReadFigures);
    if (!Clip)
        return false;
    // The figure limit is checked before any figure types are merged.
    if (FEditFrame.NumFigures() + Clip->Figures.size() >= 0xFFFE) {
        Asker().Inform(Phrase(TPhraseType::MNoMoreFig));
        return false;
    }
    // A matching stamp means the clip came from this project.
    const bool FromSelf = Clip->Stamp == FProject.Doc.ProjectStamp;
    const std::optional<TPasteMap> Types =
        MergeFigureTypes(FProject, Clip->FigureTypes, Clip->FigureTypeNames);
    if (!Types) {
        Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
        return false;
    }
    if (Types->AnyAdded())
        emit FigureTypesChanged();
    // The other frames get the figures as pasted here, so that they tween with them.
    std::optional<TFigureClip> Again;
    std::optional<TPasteMap> AgainTypes;
    // ChangeSelectedFrames runs the action on the edit frame before the stored frames, and the
    // address test tells that call apart. So Again is set before any stored frame is reached.
    EditFrames(TPhraseType::MUndoPaste, TPhraseType::MUndoPaste, false, [&](TFigures& AFrame) {
        if (&AFrame == &FEditFrame) {
            PasteFigureClip(FProject, AFrame, *Clip, *Types, FromSelf);
            // Figures from elsewhere are copied again, as this project's own.
            const QByteArray Bytes = Format.FigureBytes(FProject, FEditFrame);
            if (!FromSelf)
                Put(TClipKind::Figures, Bytes, SelectedFiguresPicture(FEditFrame), FEdition);
            Again = Format.ReadFigures(Bytes);
            AgainTypes = MergeFigureTypes(FProject, Again->FigureTypes, Again->FigureTypeNames);
            return;
        }
        // A frame where the pasted figures would reach the limit is skipped without a message.
        if (Again && AgainTypes && AFrame.NumFigures() + Again->Figures.size() < 0xFFFE)
            PasteFigureClip(FProject, AFrame, *Again, *AgainTypes, true);
    });
    return true;
}

void TEditSession::CopyFrames() {
    if (FProject.Doc.SelectedFrames.empty())
        return;
    // The edit frame is stored first, so its unstored edits are copied too. The picture shows the
    // first frame in selection order.
    StoreEditedFrame(false, false);
    const std::vector<int32_t>& Frames = FProject.Doc.SelectedFrames;
    Put(TClipKind::Frames, ClipFormat(FEdition).FrameBytes(FProject, Frames),
        FramePicture(FProject, *FProject.Doc.Frames.at(std::size_t(Frames.front()))), FEdition);
}

bool TEditSession::PasteFrames(int32_t AFramePos) {
    std::optional<TFrameClip> Clip = ReadClip(TClipKind::Frames, FEdition, ClipFormat(FEdition).ReadFrames);
    if (!Clip)
        return false;
    TDocument& Doc = FProject.Doc;
    TLoadedAnimation& Pasted = Clip->Animation;
    const auto Count = int32_t(Pasted.Frames.size());
    // An empty clip pastes nothing.
    if (Count == 0)
        return false;
    if (int64_t(Doc.NumFrames()) + Count - 1 >= MaxFrames) {
        Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
        return false;
    }
    const bool WasEmpty = Doc.NumFrames() == 0;
    const bool SizeDiffers = Pasted.AnimWidth != Doc.AnimWidth || Pasted.AnimHeight != Doc.AnimHeight;
    // Only an empty project with no backgrounds beyond entry 0 takes the pasted size. Otherwise
    // the pasted backgrounds are resized to the project's.
    const bool AdoptSize = SizeDiffers && WasEmpty && FProject.BackgroundCount() <= 1;
    if (SizeDiffers && !AdoptSize)
        for (const auto& Back : Pasted.Backgrounds)
            Back->SetSize(Doc.AnimWidth, Doc.AnimHeight);
    const std::optional<TPasteMap> Backs =
        MergeBackgrounds(FProject, Pasted.Backgrounds, Pasted.BackgroundNames);
    if (!Backs) {
        Asker().Inform(Phrase(TPhraseType::MNoMoreBack));
        return false;
    }
    const std::optional<TPasteMap> Types =
        MergeFigureTypes(FProject, Pasted.FigureTypes, Pasted.FigureTypeNames);
    if (!Types) {
        // The backgrounds just merged are removed again, so a refused paste leaves both registries
        // as they were.
        RemoveAddedBackgrounds(FProject, *Backs);
        Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
        return false;
    }
    if (AdoptSize) {
        Doc.AnimWidth = Pasted.AnimWidth;
        Doc.AnimHeight = Pasted.AnimHeight;
    }
    // An empty project adopts the clip's rate and interval, but only values above zero.
    if (WasEmpty && Pasted.FrameRate > 0)
        Doc.FrameRate = Pasted.FrameRate;
    if (WasEmpty && Pasted.PlayInterval > 0)
        Doc.PlayInterval = Pasted.PlayInterval;
    if (Backs->AnyAdded())
        emit BackgroundsChanged();
    if (Types->AnyAdded())
        emit FigureTypesChanged();
    // The position is kept within 0 and the frame count: -5 becomes 0, and anything past the end
    // appends.
    AFramePos = std::clamp(AFramePos, 0, Doc.NumFrames());
    {
        const TFrameStep Step(*this, TPhraseType::MPasteFrames);
        // The change covers no existing frames, only an insertion at AFramePos. FEditingFrame goes
        // to the paste as well.
        FFrameHistory.Change(AFramePos, 0, [&] {
            PasteFrameClip(FProject, *Clip, *Types, *Backs, AFramePos, Clip->Stamp == Doc.ProjectStamp,
                           FEditingFrame);
        });
    }
    SetSaved(false);
    // A project that was empty may have taken a new size and rate.
    if (WasEmpty)
        emit ProjectReplaced();
    emit EditingFrameChanged();
    emit FramesChanged();
    return true;
}

bool TEditSession::PasteFramesAtEnd() {
    // Pasting goes ahead only when CheckUnstoredFrame returns false.
    return !CheckUnstoredFrame(-2) && PasteFrames(FProject.Doc.NumFrames());
}

void TEditSession::CopyCamera() {
    // A camera goes on the clipboard without a picture.
    Put(TClipKind::Camera, CameraClipBytes(FEditFrame.Camera), {}, FEdition);
}

bool TEditSession::PasteCamera() {
    const std::optional<TCamera> Camera = ReadClip(TClipKind::Camera, FEdition, ReadCameraClip);
    if (!Camera)
        return false;
    // The edit frame, and the selected frames when the user agrees, all take the same camera.
    EditFrames(TPhraseType::MVPasteCamera, TPhraseType::MUndoCamMove, false,
               [&](TFigures& AFrame) { AFrame.Camera = *Camera; });
    return true;
}
