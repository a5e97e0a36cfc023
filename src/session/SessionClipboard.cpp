// Copy and paste of figures, frames and the camera.

#include "session/SessionClipboard.h"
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
    const TRectF Box = AFrame.SelectedRectMinimal();
    // The picture only ever shrinks, with a 4-unit margin on each side. A 4000 by 1000 box becomes
    // 4008 by 1008, scaled by 2048/4008, which is about 2048 by 516 pixels. The max with 1 keeps
    // an empty box from dividing by zero.
    const float Scale = std::min(1.0f, MaxPictureSide / std::max({Box.Width() + 8, Box.Height() + 8, 1.0f}));
    QImage Picture(std::max(1, int(std::ceil((Box.Width() + 8) * Scale))),
                   std::max(1, int(std::ceil((Box.Height() + 8) * Scale))),
                   QImage::Format_ARGB32_Premultiplied);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Scale, Scale);
    // The box's top-left corner lands 4 units in from the picture's corner, before scaling.
    Painter.translate(4 - Box.Left, 4 - Box.Top);
    // Figures are drawn in DrawOrder, so they overlap as in the frame, and only those with a
    // Selected of 0 or more are drawn.
    for (const uint16_t Fig : AFrame.DrawOrder)
        if (AFrame.Figures[Fig].Selected >= 0)
            AFrame.Figures[Fig].Draw(Painter);
    return Picture;
}

// A frame as the player shows it.
QImage FramePicture(const TProject& AProject, const TFigures& AFrame) {
    const TDocument& Doc = AProject.Doc;
    // The whole frame is capped the same way, and its size is cut down to whole pixels with at
    // least one a side.
    const double Scale = std::min(1.0, double(MaxPictureSide) / std::max({Doc.AnimWidth, Doc.AnimHeight, 1}));
    QImage Picture(std::max(1, int(Doc.AnimWidth * Scale)), std::max(1, int(Doc.AnimHeight * Scale)),
                   QImage::Format_ARGB32_Premultiplied);
    // A frame gets a white ground, while selected figures get a clear one.
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Scale, Scale);
    DrawFrame(Painter, AProject, AFrame, true);
    return Picture;
}

// A failure to store is only shown to the user as a warning, so the copy command goes on as if it
// had worked.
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
    // With nothing of this kind for this edition, the answer is empty and no message is shown.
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

void TSessionClipboard::CopyFigures() {
    const QByteArray Bytes = ClipFormat(FState.Edition).FigureBytes(FState.Project, FState.EditFrame);
    if (!Bytes.isEmpty())
        Put(TClipKind::Figures, Bytes, SelectedFiguresPicture(FState.EditFrame), FState.Edition);
}

bool TSessionClipboard::PasteFigures() {
    const TClipFormat& Format = ClipFormat(FState.Edition);
    std::optional<TFigureClip> Clip = ReadClip(TClipKind::Figures, FState.Edition, Format.ReadFigures);
    if (!Clip)
        return false;
    // The total must stay below 0xFFFE: 65000 figures plus 600 pasted gives 65600, and the paste
    // is refused.
    if (FState.EditFrame.NumFigures() + Clip->Figures.size() >= 0xFFFE) {
        Asker().Inform(Phrase(TPhraseType::MNoMoreFig));
        return false;
    }
    // Whether the clip came from this very project, found by comparing stamps. PasteFigureClip is
    // told the answer.
    const bool FromSelf = Clip->Stamp == FState.Project.Doc.ProjectStamp;
    // When the clip's figure types cannot all be merged in, the paste is refused before any frame
    // changes.
    const std::optional<TPasteMap> Types =
        MergeFigureTypes(FState.Project, Clip->FigureTypes, Clip->FigureTypeNames);
    if (!Types) {
        Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
        return false;
    }
    if (Types->AnyAdded())
        emit FSession.FigureTypesChanged();
    // The other frames get the figures as pasted here, so that they tween with them.
    std::optional<TFigureClip> Again;
    std::optional<TPasteMap> AgainTypes;
    FSession.EditFrames(TPhraseType::MUndoPaste, TPhraseType::MUndoPaste, false, [&](TFigures& AFrame) {
        // The edit frame is recognised by its address. Other frames paste only once Again has been
        // filled from it, so a frame visited before it gets nothing.
        if (&AFrame == &FState.EditFrame) {
            PasteFigureClip(FState.Project, AFrame, *Clip, *Types, FromSelf);
            // Figures from elsewhere are copied again, as this project's own.
            const QByteArray Bytes = Format.FigureBytes(FState.Project, FState.EditFrame);
            if (!FromSelf)
                Put(TClipKind::Figures, Bytes, SelectedFiguresPicture(FState.EditFrame), FState.Edition);
            // The figures just pasted are written and read back, and their types merged again. The
            // other frames then get this copy as the project's own figures.
            Again = Format.ReadFigures(Bytes);
            AgainTypes = MergeFigureTypes(FState.Project, Again->FigureTypes, Again->FigureTypeNames);
            return;
        }
        // A frame that would reach the limit is passed over without a message.
        if (Again && AgainTypes && AFrame.NumFigures() + Again->Figures.size() < 0xFFFE)
            PasteFigureClip(FState.Project, AFrame, *Again, *AgainTypes, true);
    });
    return true;
}

void TSessionClipboard::CopyFrames() {
    if (FState.Project.Doc.SelectedFrames.empty())
        return;
    FSession.Frames().StoreEditedFrame(false, false);
    const std::vector<int32_t>& Frames = FState.Project.Doc.SelectedFrames;
    // The picture shows only the first selected frame. The bytes hold all the selected frames.
    Put(TClipKind::Frames, ClipFormat(FState.Edition).FrameBytes(FState.Project, Frames),
        FramePicture(FState.Project, *FState.Project.Doc.Frames.at(std::size_t(Frames.front()))),
        FState.Edition);
}

bool TSessionClipboard::PasteFrames(int32_t AFramePos) {
    std::optional<TFrameClip> Clip =
        ReadClip(TClipKind::Frames, FState.Edition, ClipFormat(FState.Edition).ReadFrames);
    if (!Clip)
        return false;
    TDocument& Doc = FState.Project.Doc;
    TLoadedAnimation& Pasted = Clip->Animation;
    const auto Count = int32_t(Pasted.Frames.size());
    if (Count == 0)
        return false;
    // With N frames already, the paste is refused once N + Count - 1 reaches MaxFrames.
    if (int64_t(Doc.NumFrames()) + Count - 1 >= MaxFrames) {
        Asker().Inform(Phrase(TPhraseType::MNoMoreFrames));
        return false;
    }
    const bool WasEmpty = Doc.NumFrames() == 0;
    const bool SizeDiffers = Pasted.AnimWidth != Doc.AnimWidth || Pasted.AnimHeight != Doc.AnimHeight;
    // The pasted size is taken only into an empty animation with at most one background. Otherwise
    // the pasted backgrounds are resized to the document's size before they are merged.
    const bool AdoptSize = SizeDiffers && WasEmpty && FState.Project.BackgroundCount() <= 1;
    if (SizeDiffers && !AdoptSize)
        for (const auto& Back : Pasted.Backgrounds)
            Back->SetSize(Doc.AnimWidth, Doc.AnimHeight);
    const std::optional<TPasteMap> Backs =
        MergeBackgrounds(FState.Project, Pasted.Backgrounds, Pasted.BackgroundNames);
    if (!Backs) {
        Asker().Inform(Phrase(TPhraseType::MNoMoreBack));
        return false;
    }
    const std::optional<TPasteMap> Types =
        MergeFigureTypes(FState.Project, Pasted.FigureTypes, Pasted.FigureTypeNames);
    if (!Types) {
        // The backgrounds merged just above are taken out again, so a refused paste leaves the
        // backgrounds as they were.
        RemoveAddedBackgrounds(FState.Project, *Backs);
        Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
        return false;
    }
    // The document changes only after both merges have succeeded.
    if (AdoptSize) {
        Doc.AnimWidth = Pasted.AnimWidth;
        Doc.AnimHeight = Pasted.AnimHeight;
    }
    // An empty animation takes the pasted frame rate and play interval, but only values above
    // zero.
    if (WasEmpty && Pasted.FrameRate > 0)
        Doc.FrameRate = Pasted.FrameRate;
    if (WasEmpty && Pasted.PlayInterval > 0)
        Doc.PlayInterval = Pasted.PlayInterval;
    if (Backs->AnyAdded())
        emit FSession.BackgroundsChanged();
    if (Types->AnyAdded())
        emit FSession.FigureTypesChanged();
    // A position of -5 becomes 0, and one past the count becomes the count, which appends.
    AFramePos = std::clamp(AFramePos, 0, Doc.NumFrames());
    {
        // The paste runs inside one frame step. The step ends at the closing brace, before the
        // signals below.
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MPasteFrames);
        FState.History.Change(AFramePos, 0, [&] {
            PasteFrameClip(FState.Project, *Clip, *Types, *Backs, AFramePos, Clip->Stamp == Doc.ProjectStamp,
                           FState.EditingFrame);
        });
    }
    FSession.SetSaved(false);
    // Only a paste into an empty animation counts as a new project.
    if (WasEmpty)
        emit FSession.ProjectReplaced();
    emit FSession.EditingFrameChanged();
    emit FSession.FramesChanged();
    return true;
}

bool TSessionClipboard::PasteFramesAtEnd() {
    // The paste goes ahead only when CheckUnstoredFrame(-2) answers false.
    return !FSession.Frames().CheckUnstoredFrame(-2) && PasteFrames(FState.Project.Doc.NumFrames());
}

void TSessionClipboard::CopyCamera() {
    // A camera goes with no picture.
    Put(TClipKind::Camera, CameraClipBytes(FState.EditFrame.Camera), {}, FState.Edition);
}

bool TSessionClipboard::PasteCamera() {
    const std::optional<TCamera> Camera = ReadClip(TClipKind::Camera, FState.Edition, ReadCameraClip);
    if (!Camera)
        return false;
    // The same camera is copied into every frame that EditFrames visits.
    FSession.EditFrames(TPhraseType::MVPasteCamera, TPhraseType::MUndoCamMove, false,
                        [&](TFigures& AFrame) { AFrame.Camera = *Camera; });
    return true;
}
