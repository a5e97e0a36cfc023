// The session's project commands: new, open, save, the save question, the
// recent animations and figure type files.

#include "session/EditSession.h"

#include "animation/CameraUnit.h"
#include "animation/FrameListOps.h"
#include "files/AnimationFile.h"
#include "files/SafeFile.h"
#include "files/StkFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

// Project commands. New, open and recover first pass ConfirmDiscardProject and then
// DestroyProject, which keeps the animation size, frame rate and play interval. ReplaceProject
// reads the whole file before the open project is given up. Save and Save As go through
// WriteAnimation, which stores the edited frame first and sets FSaved. The recent list lives in
// Settings, has no duplicates and is cut to MaxRecentFiles. Figure type files are registered below
// a fixed type limit, and a figure is added for each loaded or already known type.
bool TEditSession::ConfirmDiscardProject() {
    // With no stored frame being edited, an edit made since the selection exists only in the edit
    // frame, so losing it needs its own agreement before the save question.
    if (FEditingFrame < 0 && FFrameEditedSinceSelected && !Confirm(Phrase(TPhraseType::MUnstoredFrame)))
        return false;
    return OfferSave();
}

bool TEditSession::OfferSave() {
    if (!HasWorkToRecover())
        return true;
    // A project with no file yet is named with the untitled phrase.
    const QString Name =
        FMvxPath.isEmpty() ? Phrase(TPhraseType::MFileUntitled) : QFileInfo(FMvxPath).fileName();
    switch (Asker().Ask(Phrase(TPhraseType::MSaveNamed).arg(Name), TQuestion::SaveDiscardCancel,
                        TTone::Warning)) {
    case TAnswer::Yes:
        Save();
        // A save that did not happen (no frames, dialog cancelled, failure) keeps the project.
        return FSaved;
    // Discarding lets the caller go on without saving.
    case TAnswer::No:
        return true;
    // Cancel, or any other answer, keeps the project.
    default:
        return false;
    }
}

// Reset would clear the size and timing values, so they are copied first and written back after.
void TEditSession::DestroyProject() {
    TDocument& Doc = FProject.Doc;
    const int32_t Width = Doc.AnimWidth, Height = Doc.AnimHeight, Rate = Doc.FrameRate,
                  Interval = Doc.PlayInterval;
    FProject.Reset();
    Doc.AnimWidth = Width;
    Doc.AnimHeight = Height;
    Doc.FrameRate = Rate;
    Doc.PlayInterval = Interval;
    SetEditingFrame(-1);
    FLastFrameClicked = -1;
    FEditFrame.SetNumFigures(0);
    FEditFrame.SetBackground(0);
    FEditFrame.SetBackgroundRatio(0);
    FEditFrame.Camera.Reset();
    // The frame history is cleared so that undo cannot reach frames of the destroyed project.
    FFrameHistory.Clear();
}

bool TEditSession::NewProject() {
    return Guarded("TEditSession.NewProject", false, [&] {
        if (!ConfirmDiscardProject())
            return false;
        DestroyProject();
        // A new project starts with one stick figure in the middle.
        FEditFrame.SetNumFigures(1);
        TFigure& Figure = FEditFrame.Figures[0];
        Figure.SetFigType(FProject.FigureTypes, 1);
        // Example: an animation 640 wide and 480 high places the figure at (320,240).
        Figure.Move(
            {float(unsigned(FProject.Doc.AnimWidth) / 2), float(unsigned(FProject.Doc.AnimHeight) / 2)});
        Figure.ID = FProject.Doc.LastFigureID;
        FEditFrame.SetSelectedRect();
        FTweenBox = 0;
        FMvxPath.clear();
        // A fresh project counts as saved, so OfferSave does not ask about it straight away.
        FSaved = true;
        InitUndo();
        emit ProjectReplaced();
        emit SavedChanged();
        emit EditingFrameChanged();
        emit FramesChanged();
        emit EditFrameChanged();
        return true;
    });
}

bool TEditSession::ReplaceProject(const QString& APath) {
    // On failure the status text names the file in native separators, and the open project is
    // untouched.
    TAnimationLoad Load = LoadAnimationFile(APath, DefaultInflateLimit, FEdition);
    if (!Load.Animation) {
        Asker().Inform(Load.Status.TextFor(QDir::toNativeSeparators(APath)), TTone::Warning);
        return false;
    }
    // The repair list is copied before the animation is moved into the project.
    const QStringList Repairs = Load.Animation->Repairs;
    // The file was read whole: only now does the open project give way.
    if (!ConfirmDiscardProject())
        return false;
    DestroyProject();
    ApplyLoadedAnimation(FProject, std::move(*Load.Animation));
    // What was mended is not in the file yet.
    for (const QString& Repair : Repairs)
        qWarning().noquote() << "Mended on opening" << APath << "-" << Repair;
    // A mended file starts unsaved, so closing it offers to write the repairs.
    FSaved = Repairs.isEmpty();
    return true;
}

bool TEditSession::OpenProject(const QString& APath) {
    return Guarded("TEditSession.OpenProject", false, [&] {
        if (!ReplaceProject(APath))
            return false;
        FMvxPath = APath;
        AddRecentFile(APath);
        emit ProjectReplaced();
        emit SavedChanged();
        SetEditFrame(-1);
        emit FramesChanged();
        // Only the legacy edition is offered the clean-up, judged by the file size on disk.
        if (FEdition == TEdition::Legacy)
            OfferLargeFileOptimisation(QFileInfo(APath).size());
        return true;
    });
}

bool TEditSession::RecoverProject(const QString& ACopy, const QString& AOriginalPath) {
    return Guarded("TEditSession.RecoverProject", false, [&] {
        if (!ReplaceProject(ACopy))
            return false;
        // The copy is read, but the project is bound to the original path and left unsaved. It is
        // not added to the recent list.
        FMvxPath = AOriginalPath;
        FSaved = false;
        emit ProjectReplaced();
        emit SavedChanged();
        SetEditFrame(-1);
        emit FramesChanged();
        return true;
    });
}

std::unique_ptr<TFigures> TEditSession::EditFrameAsStored() const {
    // With no stored frame being edited there is nothing to store, so null comes back.
    if (FEditingFrame < 0)
        return nullptr;
    auto Stored = std::make_unique<TFigures>();
    Stored->Assign(FEditFrame, true);
    Stored->SetFrameTween(TweenFromBox(FTweenBox));
    return Stored;
}

void TEditSession::OfferLargeFileOptimisation(qint64 AFileSize) {
    constexpr qint64 LargeFile = 5000000;
    constexpr int64_t ManyUnseen = 41;
    // Files of 5,000,000 bytes or less are never offered the clean-up.
    if (AFileSize <= LargeFile)
        return;
    const TDocument& Doc = FProject.Doc;
    int64_t Unseen = 0;
    for (const auto& Frame : Doc.Frames) {
        for (const TFigure& Figure : Frame->Figures)
            Unseen += FigureUnseen(Figure, Doc.AnimWidth, Doc.AnimHeight);
        // The count is checked after each whole frame, so it can pass 41 before stopping.
        if (Unseen >= ManyUnseen)
            break;
    }
    if (Unseen >= ManyUnseen && Asker().Ask(Phrase(TPhraseType::MLargeMvx), TQuestion::YesNo, TTone::Question,
                                            Phrase(TPhraseType::MLargeMvxCap)) == TAnswer::Yes)
        DeleteFiguresOutsideArea({});
}

bool TEditSession::WriteAnimation(const QString& APath, bool AsV4) {
    // The edited frame is stored into the frame list first, so the file holds it.
    StoreEditedFrame(false, false);
    try {
        if (WriteAnimationFile(APath, FProject, AsV4, DefaultInflateLimit, FEdition))
            Asker().Inform(Phrase(TPhraseType::MV4Lost));
    } catch (const std::exception& E) {
        // On a failed write the path and FSaved stay as they were, so the project still reads as
        // unsaved.
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
        return false;
    }
    FMvxPath = APath;
    FSaved = true;
    emit SavedChanged();
    return true;
}

QString TEditSession::AskSavePath() {
    const QString Chosen = Asker().SaveFileName(Settings().MvxDir, MvxFileFilter());
    if (Chosen.isEmpty())
        return {};
    // The chosen name gets the .mvx extension whatever extension it was given; an existing file
    // needs confirmation, and an empty result means cancelled.
    const QString Path = RemoveExtention(Chosen) + QStringLiteral(".mvx");
    if (QFileInfo::exists(Path) && !Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning))
        return {};
    return Path;
}

void TEditSession::RememberFolder(const QString& APath) {
    const QString Folder = QFileInfo(APath).absolutePath();
    // Only a folder that IsOrdinaryFolder accepts becomes the next dialog's starting folder.
    if (IsOrdinaryFolder(Folder))
        Settings().MvxDir = Folder;
}

void TEditSession::Save() {
    const QString Base = RemoveExtention(FMvxPath);
    // The project is written back only when its .mvx file still exists; otherwise the user picks a
    // new path.
    if (!Base.isEmpty() && QFileInfo::exists(Base + QStringLiteral(".mvx")))
        WriteAnimation(Base + QStringLiteral(".mvx"));
    else
        SaveAs();
}

void TEditSession::SaveAs() {
    // With no frames, nothing is written and FSaved is unchanged, so OfferSave treats the save as
    // not done.
    if (FProject.Doc.NumFrames() == 0) {
        Asker().Inform(Phrase(TPhraseType::MNoFrames));
        return;
    }
    const QString Path = AskSavePath();
    if (Path.isEmpty() || !WriteAnimation(Path, FSaveAsV4))
        return;
    AddRecentFile(Path);
    RememberFolder(Path);
}

bool TEditSession::OpenAnimation() {
    const QString Chosen =
        Asker().OpenFileName(Settings().MvxDir, MvxFileFilter() + QStringLiteral(";;Backup (*.mvx.bak)"));
    if (Chosen.isEmpty())
        return false;
    // A backup is opened as the animation it keeps.
    QString Judged = Chosen;
    // Example: "walk.mvx.bak" is judged as "walk.mvx". The backup's own path is still the one
    // opened, and AddRecentFile turns it away because it does not end in .mvx.
    if (Judged.toLower().endsWith(QLatin1String(".bak")) && Judged.size() > 8)
        Judged.chop(4);
    if (!Judged.toLower().endsWith(QLatin1String(".mvx"))) {
        Asker().Inform(Phrase(TPhraseType::MFileTypeWrong));
        return false;
    }
    if (!OpenProject(Chosen))
        return false;
    RememberFolder(Chosen);
    return true;
}

void TEditSession::OpenStartupFile(const QString& APath, TPointF APos) {
    // The extension alone picks the loader.
    const QString Path = QFileInfo(APath).absoluteFilePath();
    const QString Suffix = QFileInfo(Path).suffix().toLower();
    if (Suffix == QLatin1String("mvx"))
        OpenProject(Path);
    else if (Suffix == QLatin1String("stk"))
        LoadFigureTypeFiles({Path}, APos);
    else
        Asker().Inform(Phrase(TPhraseType::MNotMvxOrStk), TTone::Warning);
}

bool TEditSession::OpenRecent(const QString& APath) {
    // A missing or non-.mvx entry is dropped from the recent list after the user is told.
    if (QFileInfo::exists(APath) && APath.toLower().endsWith(QLatin1String(".mvx")))
        return OpenProject(APath);
    Asker().Inform(Phrase(TPhraseType::MFileNotExist));
    Settings().RecentFiles.removeAll(APath);
    emit RecentFilesChanged();
    return false;
}

void TEditSession::SaveSelected() {
    if (FProject.Doc.SelectedFrames.empty())
        return;
    const QString Path = AskSavePath();
    if (Path.isEmpty())
        return;
    // Part of the animation went to that file: the project is neither saved nor bound to it.
    StoreEditedFrame(false, false);
    try {
        WriteSelectedFramesFile(Path, FProject, FProject.Doc.SelectedFrames);
        RememberFolder(Path);
    } catch (const std::exception& E) {
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
    }
}

void TEditSession::BatchLoadSave() {
    for (const QString& Path : Asker().OpenFileNames(Settings().MvxDir, MvxFileFilter())) {
        // Only a file that opened is written back, in the current version.
        if (OpenProject(Path) && !WriteAnimation(Path))
            return;
    }
}

bool TEditSession::AddRecentFile(const QString& APath) {
    if (!APath.toLower().endsWith(QLatin1String(".mvx")))
        return false;
    QStringList& Recent = Settings().RecentFiles;
    // Removing the path first moves an existing entry to the front instead of duplicating it.
    Recent.removeAll(APath);
    Recent.prepend(APath);
    while (Recent.size() > TSettings::MaxRecentFiles)
        Recent.removeLast();
    emit RecentFilesChanged();
    return true;
}

void TEditSession::LoadFigures(TPointF APos) {
    // This check stops at 0xFFFE types, while LoadFigureTypeFiles allows room only up to 0xFFFD.
    if (FProject.TypeCount() >= 0xFFFE) {
        Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
        return;
    }
    const QStringList Files =
        Asker().OpenFileNames(Settings().StkDir, Phrase(TPhraseType::MStkFile) + QStringLiteral(" (*.stk)"));
    if (Files.isEmpty())
        return;
    Settings().StkDir = QFileInfo(Files.first()).absolutePath();
    LoadFigureTypeFiles(Files, APos);
}

void TEditSession::LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos) {
    Guarded("TEditSession.LoadFigureTypeFiles", [&] {
        bool AnyStk = false, Missing = false, Existing = false, Added = false;
        // Example: 0xFFFB types leave room for 2 files; given three, the user is told and only the
        // first two are tried.
        const int Room = std::max(0xFFFD - int(FProject.TypeCount()), 0);
        // Files beyond the registry's room are refused as such, not as files of another kind.
        if (AFiles.size() > Room)
            Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
        if (Room == 0)
            return;
        for (const QString& Path : AFiles.mid(0, Room)) {
            if (!QFileInfo::exists(Path)) {
                Missing = true;
                continue;
            }
            // A file with another extension does not count toward AnyStk, so a list with no .stk
            // file gets the wrong-type message.
            if (QFileInfo(Path).suffix().toLower() != QLatin1String("stk"))
                continue;
            AnyStk = true;
            const QString Name = QFileInfo(Path).completeBaseName();
            // A type of the same name, found from index 1 on, is reused and not loaded again.
            int Index = FProject.FigureTypes.IndexOfName(Name, 1);
            if (Index >= 1) {
                Existing = true;
            } else {
                auto Type = std::make_unique<TFigureType>();
                const TFileResult Loaded = LoadFigureTypeFile(Path, *Type);
                if (!Loaded.Ok()) {
                    Asker().Inform(Loaded.Text(), TTone::Warning);
                    continue;
                }
                Index = RegisterFigureType(std::move(Type), Name);
            }
            // Added is false only for the first figure this call adds.
            AddFigure(uint16_t(Index), APos, Added, 1);
            Added = true;
        }
        if (!AnyStk)
            Asker().Inform(Phrase(TPhraseType::MFileTypeWrong));
        if (Missing)
            Asker().Inform(Phrase(TPhraseType::MFileNotExist));
        if (Existing)
            Asker().Inform(Phrase(TPhraseType::MFigExists));
    });
}

void TEditSession::SaveFigureTypes(uint16_t AFirst) {
    // Types from AFirst to the last are written into StkDir under their own names. The first
    // failure stops the rest.
    for (uint16_t I = AFirst; I < FProject.TypeCount(); ++I) {
        const QString Path =
            QDir(Settings().StkDir).filePath(FProject.FigureTypes.Name(I) + QStringLiteral(".stk"));
        try {
            SaveFigureTypeFile(Path, FProject.FigureTypes[I]);
        } catch (const std::exception& E) {
            Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
            return;
        }
    }
}

void TEditSession::UpdateFramesForType(const TTypeChange& AChange) {
    // Every frame changed here, and the type rewrite, fall in one frame step named for editing a
    // type.
    const TFrameStep Step(*this, TPhraseType::BEditTypeCap);
    TTypeCommit Commit(AChange);
    TDocument& Doc = FProject.Doc;
    bool FrameChanged = false;
    for (int32_t F = 0; F < Doc.NumFrames(); ++F)
        if (Doc.Frames[F]->HoldsType(AChange.OldIndex)) {
            FFrameHistory.Change(F, 1, [&] { Commit.UpdateFrame(*Doc.Frames[F]); });
            FrameChanged = true;
        }
    Commit.UpdateFrame(FEditFrame);
    // When the type keeps its index, it is rewritten in place through the history and its
    // Correspondence is cleared.
    if (AChange.NewIndex == AChange.OldIndex) {
        FFrameHistory.Do(std::make_unique<TTypeRewrite>(AChange.NewIndex, AChange.New));
        FProject.FigureTypes[AChange.NewIndex].Correspondence.clear();
    }
    InitUndo();
    // Only a change to stored frames marks the project unsaved.
    if (FrameChanged)
        SetSaved(false);
    emit FigureTypesChanged();
    emit FramesChanged();
    emit EditFrameChanged();
}

QString TEditSession::DefaultEntryName(TNameKind AKind) const {
    // The background count or the type count becomes the number in the default name.
    return AKind == TNameKind::Background ? Phrase(TPhraseType::MBackName).arg(FProject.BackgroundCount())
                                          : Phrase(TPhraseType::MFigName).arg(FProject.TypeCount());
}
