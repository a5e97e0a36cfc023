// The edit frame's background: choosing one, letting go of one no frame uses any
// more, and adding colour and picture backgrounds.

#include "session/EditSession.h"
#include "session/SessionRegistries.h"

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

// True, after telling the user, once the count reaches the edition's limit; an earlier-edition
// project with 255 entries takes no more.
bool RegistryFull(const TProject& AProject, TEdition AEdition) {
    if (AProject.BackgroundCount() < (AEdition == TEdition::Legacy ? MaxLegacyBackgrounds : MaxBackgrounds))
        return false;
    Asker().Inform(Phrase(TPhraseType::MNoMoreBack));
    return true;
}

// Only BMP and JPG images count as pictures when a loaded file is matched by name.
bool IsPicture(const TImageGeneral& ABack) {
    return ABack.Format() == TImageFormat::ifBMP || ABack.Format() == TImageFormat::ifJPG;
}
} // namespace

// A frame uses a background as its first one, or as its second one only while its ratio is above
// zero.
bool TSessionRegistries::BackgroundInUse(uint16_t ABack) const {
    // Selected frames are about to take the edit frame's background.
    for (const auto& Frame : FState.Project.Doc.Frames)
        if (!Frame->FrameSelected &&
            (Frame->Background() == ABack || (Frame->BackgroundRatio() > 0 && Frame->Background2() == ABack)))
            return true;
    return false;
}

void TSessionRegistries::SetBackground(uint16_t ABack) {
    Guarded("TSessionRegistries.SetBackground", [&] {
        // An index out of range, or one the edit frame already shows with no blend, does nothing
        // and records no step.
        if (ABack >= FState.Project.BackgroundCount() ||
            (FState.EditFrame.Background() == ABack && FState.EditFrame.BackgroundRatio() == 0))
            return;
        // Letting the previous background go makes this a step of the frame history.
        const TEditSession::TFrameStep Step(FSession, TPhraseType::MUndoBack);
        const uint16_t Previous = FState.EditFrame.Background();
        FState.EditFrame.SetBackground(ABack);
        FState.EditFrame.SetBackgroundRatio(0);
        // The background just chosen is never the one let go.
        const bool Removed = Previous != 0 && Previous != ABack && !BackgroundInUse(Previous) &&
                             Confirm(Phrase(TPhraseType::MBackground) + QStringLiteral(" '") +
                                     FState.Project.Backgrounds.Name(Previous) + QStringLiteral("' ") +
                                     Phrase(TPhraseType::MRemoveBack));
        if (!Removed) {
            // Without a removal the change stays on the edit frame, as one of its own undo steps.
            FSession.AssignUndo(TPhraseType::MUndoBack);
            emit FSession.EditFrameChanged();
            return;
        }
        // The command renumbers the stored frames only; the edit frame is renumbered next. With
        // previous 2 and chosen 5, the edit frame ends on 4.
        FState.History.Do(std::make_unique<TBackgroundRemoval>(Previous));
        FState.EditFrame.SetBackground(BackgroundAfterRemoval(FState.EditFrame.Background(), Previous));
        FState.EditFrame.SetBackground2(BackgroundAfterRemoval(FState.EditFrame.Background2(), Previous));
        // The edit frame is marked edited and stored, so the stored frames receive the renumbered
        // background.
        FSession.SetFrameEdited(true);
        FSession.Frames().StoreEditedFrame(false, true);
        FSession.InitUndo();
        emit FSession.BackgroundsChanged();
        emit FSession.EditFrameChanged();
        emit FSession.FramesChanged();
    });
}

bool TSessionRegistries::RenameBackground(uint16_t ABack, const QString& AName) {
    const QString Name = AName.trimmed();
    // Background 0 cannot be renamed; an empty or unchanged name returns false without a message.
    if (ABack == 0 || ABack >= FState.Project.BackgroundCount() || Name.isEmpty() ||
        Name == FState.Project.Backgrounds.Name(ABack))
        return false;
    if (FState.Project.Backgrounds.IndexOfName(Name, 0) >= 0) {
        Asker().Inform(Phrase(TPhraseType::BaNameTaken));
        return false;
    }
    FState.Project.Backgrounds.SetName(ABack, Name);
    // A rename marks the project unsaved but is not a step of the frame history.
    FSession.SetSaved(false);
    emit FSession.BackgroundsChanged();
    return true;
}

void TSessionRegistries::AddColorBackground(std::unique_ptr<TImageGeneral> ABack) {
    Guarded("TSessionRegistries.AddColorBackground", [&] {
        if (RegistryFull(FState.Project, FState.Edition))
            return;
        // A background equal to one already present is chosen instead of added, and no name is
        // asked for.
        for (uint16_t I = 0; I < FState.Project.BackgroundCount(); ++I)
            if (FState.Project.Backgrounds[I].IsEqual(*ABack)) {
                SetBackground(I);
                return;
            }
        const QString Name =
            Asker().AskName(TNameKind::Background, {}, DefaultEntryName(TNameKind::Background));
        // Cancelling the name dialog drops ABack.
        if (Name.isEmpty())
            return;
        const uint16_t Index =
            FState.Project.Backgrounds.Add(std::move(ABack), FState.Project.Backgrounds.FreeName(Name, 0));
        emit FSession.BackgroundsChanged();
        // Choosing the new entry may also offer to let the previous background go.
        SetBackground(Index);
    });
}

void TSessionRegistries::LoadBackground() {
    // Checked before the dialog so no file is asked for that could not be added;
    // LoadBackgroundImage checks again for calls that reach it directly.
    if (RegistryFull(FState.Project, FState.Edition))
        return;
    const QString Path = Asker().OpenFileName(
        Settings().BackDir,
        Phrase(TPhraseType::MPictureFiles) +
            QStringLiteral(" (*.bmp *.jpg *.jpeg *.gif *.png);;BMP (*.bmp);;JPEG (*.jpg *.jpeg);;"
                           "GIF (*.gif);;PNG (*.png)"));
    if (Path.isEmpty())
        return;
    // The folder is remembered once a file is chosen, even if loading then fails.
    Settings().BackDir = QFileInfo(Path).absolutePath();
    LoadBackgroundImage(Path);
}

void TSessionRegistries::LoadBackgroundImage(const QString& APath) {
    Guarded("TSessionRegistries.LoadBackgroundImage", [&] {
        if (RegistryFull(FState.Project, FState.Edition))
            return;
        if (!QFileInfo(APath).isFile()) {
            Asker().Inform(Phrase(TPhraseType::MFileNotExist));
            return;
        }
        const QString Name = QFileInfo(APath).fileName();
        // A picture of that name is taken to be loaded already.
        for (uint16_t I = 0; I < FState.Project.BackgroundCount(); ++I)
            if (IsPicture(FState.Project.Backgrounds[I]) && FState.Project.Backgrounds.Name(I) == Name) {
                SetBackground(I);
                return;
            }
        auto Back = std::make_unique<TImageGeneral>();
        // Each failure tells the user and adds nothing.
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
            FState.Project.Backgrounds.Add(std::move(Back), FState.Project.Backgrounds.FreeName(Name, 0));
        emit FSession.BackgroundsChanged();
        SetBackground(Index);
    });
}
