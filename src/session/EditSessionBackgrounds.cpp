// The edit frame's background: choosing one, letting go of one no frame uses any
// more, and adding colour and picture backgrounds.

#include "session/EditSession.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"
#include "model/objects/BackgroundRegistry.h"

#include <QFileInfo>

namespace {
constexpr uint16_t MaxBackgrounds = 0xFFFE;
// The earlier edition's files count backgrounds, entry 0 included, in one byte.
constexpr uint16_t MaxLegacyBackgrounds = 255;

// The count includes entry 0, so the earlier edition stops adding once 255 entries exist. The user
// is told each time the registry is full.
bool RegistryFull(const TProject& AProject, TEdition AEdition) {
    if (AProject.BackgroundCount() < (AEdition == TEdition::Legacy ? MaxLegacyBackgrounds : MaxBackgrounds))
        return false;
    Asker().Inform(Phrase(TPhraseType::MNoMoreBack));
    return true;
}

// Only BMP and JPG formats count as pictures, for reusing a loaded picture by name.
bool IsPicture(const TImageGeneral& ABack) {
    return ABack.Format() == TImageFormat::ifBMP || ABack.Format() == TImageFormat::ifJPG;
}
} // namespace

// Only unselected frames are searched. A frame's second background counts only while its ratio is
// above zero.
bool TEditSession::BackgroundInUse(uint16_t ABack) const {
    // Selected frames are about to take the edit frame's background.
    for (const auto& Frame : FProject.Doc.Frames)
        if (!Frame->FrameSelected &&
            (Frame->Background() == ABack || (Frame->BackgroundRatio() > 0 && Frame->Background2() == ABack)))
            return true;
    return false;
}

void TEditSession::SetBackground(uint16_t ABack) {
    Guarded("TEditSession.SetBackground", [&] {
        // Nothing happens for a number outside the registry, or when the edit frame already shows
        // that background alone.
        if (ABack >= FProject.BackgroundCount() ||
            (FEditFrame.Background() == ABack && FEditFrame.BackgroundRatio() == 0))
            return;
        // Letting the previous background go makes this a step of the frame history.
        const TFrameStep Step(*this, TPhraseType::MUndoBack);
        // The old background is kept so it can be offered for removal once the new one is set.
        const uint16_t Previous = FEditFrame.Background();
        FEditFrame.SetBackground(ABack);
        FEditFrame.SetBackgroundRatio(0);
        // The background just chosen is never the one let go.
        const bool Removed = Previous != 0 && Previous != ABack && !BackgroundInUse(Previous) &&
                             Confirm(Phrase(TPhraseType::MBackground) + QStringLiteral(" '") +
                                     FProject.Backgrounds.Name(Previous) + QStringLiteral("' ") +
                                     Phrase(TPhraseType::MRemoveBack));
        // Without a removal, this is only an edit of the edit frame and goes to its undo ring. The
        // frame step opened above still ends when the scope closes.
        if (!Removed) {
            AssignUndo(TPhraseType::MUndoBack);
            emit EditFrameChanged();
            return;
        }
        // The removal is recorded in the frame history. The edit frame's two background numbers
        // are then passed through BackgroundAfterRemoval, as the registry no longer holds
        // Previous.
        FFrameHistory.Do(std::make_unique<TBackgroundRemoval>(Previous));
        FEditFrame.SetBackground(BackgroundAfterRemoval(FEditFrame.Background(), Previous));
        FEditFrame.SetBackground2(BackgroundAfterRemoval(FEditFrame.Background2(), Previous));
        // Marking the frame edited lets StoreEditedFrame write it back within the same frame step.
        // InitUndo then drops the edit frame's ring, as ChangeSelectedFrames does.
        SetFrameEdited(true);
        StoreEditedFrame(false, true);
        InitUndo();
        emit BackgroundsChanged();
        emit EditFrameChanged();
        emit FramesChanged();
    });
}

// Entry 0 cannot be renamed. A name that is blank after trimming, or unchanged, is refused without
// a message. Only a name taken by another entry is reported to the user.
bool TEditSession::RenameBackground(uint16_t ABack, const QString& AName) {
    const QString Name = AName.trimmed();
    if (ABack == 0 || ABack >= FProject.BackgroundCount() || Name.isEmpty() ||
        Name == FProject.Backgrounds.Name(ABack))
        return false;
    if (FProject.Backgrounds.IndexOfName(Name, 0) >= 0) {
        Asker().Inform(Phrase(TPhraseType::BaNameTaken));
        return false;
    }
    FProject.Backgrounds.SetName(ABack, Name);
    SetSaved(false);
    emit BackgroundsChanged();
    return true;
}

// The full check comes first, so a full registry refuses even a background it already holds.
void TEditSession::AddColorBackground(std::unique_ptr<TImageGeneral> ABack) {
    Guarded("TEditSession.AddColorBackground", [&] {
        if (RegistryFull(FProject, FEdition))
            return;
        // An equal background already in the registry, entry 0 included, is chosen instead of
        // adding a copy.
        for (uint16_t I = 0; I < FProject.BackgroundCount(); ++I)
            if (FProject.Backgrounds[I].IsEqual(*ABack)) {
                SetBackground(I);
                return;
            }
        const QString Name =
            Asker().AskName(TNameKind::Background, {}, DefaultEntryName(TNameKind::Background));
        // An empty name cancels. FreeName turns a taken name into a free one.
        if (Name.isEmpty())
            return;
        const uint16_t Index =
            FProject.Backgrounds.Add(std::move(ABack), FProject.Backgrounds.FreeName(Name, 0));
        // The registry's listeners hear of the new entry before SetBackground selects it.
        emit BackgroundsChanged();
        SetBackground(Index);
    });
}

// The full check comes before the file dialog, so the user never picks a file that cannot be
// added. The folder is remembered for the next dialog.
void TEditSession::LoadBackground() {
    if (RegistryFull(FProject, FEdition))
        return;
    const QString Path = Asker().OpenFileName(
        Settings().BackDir,
        Phrase(TPhraseType::MPictureFiles) +
            QStringLiteral(" (*.bmp *.jpg *.jpeg *.gif *.png);;BMP (*.bmp);;JPEG (*.jpg *.jpeg);;"
                           "GIF (*.gif);;PNG (*.png)"));
    if (Path.isEmpty())
        return;
    Settings().BackDir = QFileInfo(Path).absolutePath();
    LoadBackgroundImage(Path);
}

// The limit is checked again here, so a call that does not come through LoadBackground keeps it
// too.
void TEditSession::LoadBackgroundImage(const QString& APath) {
    Guarded("TEditSession.LoadBackgroundImage", [&] {
        if (RegistryFull(FProject, FEdition))
            return;
        if (!QFileInfo(APath).isFile()) {
            Asker().Inform(Phrase(TPhraseType::MFileNotExist));
            return;
        }
        // Only the file name is compared, so a picture of the same name from another folder reuses
        // the loaded one.
        const QString Name = QFileInfo(APath).fileName();
        // A picture of that name is taken to be loaded already.
        for (uint16_t I = 0; I < FProject.BackgroundCount(); ++I)
            if (IsPicture(FProject.Backgrounds[I]) && FProject.Backgrounds.Name(I) == Name) {
                SetBackground(I);
                return;
            }
        auto Back = std::make_unique<TImageGeneral>();
        // Each failed load reports its own message and adds nothing.
        switch (Back->LoadFromFile(APath)) {
        case TPictureLoad::Ok:
            break;
        case TPictureLoad::Missing:
            Asker().Inform(Phrase(TPhraseType::MFileNotExist));
            return;
        case TPictureLoad::Unreadable:
            Asker().Inform(Phrase(TPhraseType::MFileTypeWrong));
            return;
        case TPictureLoad::WrongSize:
            Asker().Inform(Phrase(TPhraseType::MSmallImage));
            return;
        }
        const uint16_t Index =
            FProject.Backgrounds.Add(std::move(Back), FProject.Backgrounds.FreeName(Name, 0));
        emit BackgroundsChanged();
        SetBackground(Index);
    });
}
