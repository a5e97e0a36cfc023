// The session's project commands: new, open, save, the save question, the
// recent animations and figure type files.

#include "session/SessionFiles.h"
#include "session/EditSession.h"

#include "animation/CameraUnit.h"
#include "animation/FrameListOps.h"
#include "files/AnimationFile.h"
#include "files/RecoveryFiles.h"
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

// The unstored-pose question comes first, so a No there returns false before any save question is
// shown; only a project that passes both may be replaced.
bool TSessionFiles::ConfirmDiscardProject() {
    if (FState.EditingFrame < 0 && FState.FrameEdited && !Confirm(Phrase(TPhraseType::MUnstoredFrame)))
        return false;
    return OfferSave();
}

// Without recoverable work nothing is asked. The question names the file without its folder, or
// the untitled phrase for a project never saved; any answer other than Yes or No, such as Cancel,
// keeps the project.
bool TSessionFiles::OfferSave() {
    if (!FSession.HasWorkToRecover())
        return true;
    const QString Name =
        FState.MvxPath.isEmpty() ? Phrase(TPhraseType::MFileUntitled) : QFileInfo(FState.MvxPath).fileName();
    switch (Asker().Ask(Phrase(TPhraseType::MSaveNamed).arg(Name), TQuestion::SaveDiscardCancel,
                        TTone::Warning)) {
    case TAnswer::Yes:
        Save();
        // A save that did not happen (no frames, dialog cancelled, failure) keeps the project.
        return FState.Saved;
    case TAnswer::No:
        return true;
    default:
        return false;
    }
}

// Project.Reset wipes the document, so the animation size, frame rate and play interval are read
// first and written back after it. The edit frame, camera and undo history are emptied too; no
// signal is emitted here, the callers emit once the new project is in place.
void TSessionFiles::DestroyProject() {
    TDocument& Doc = FState.Project.Doc;
    const int32_t Width = Doc.AnimWidth, Height = Doc.AnimHeight, Rate = Doc.FrameRate,
                  Interval = Doc.PlayInterval;
    FState.Project.Reset();
    Doc.AnimWidth = Width;
    Doc.AnimHeight = Height;
    Doc.FrameRate = Rate;
    Doc.PlayInterval = Interval;
    FSession.SetEditingFrame(-1);
    FState.LastFrameClicked = -1;
    FState.EditFrame.SetNumFigures(0);
    FState.EditFrame.SetBackground(0);
    FState.EditFrame.SetBackgroundRatio(0);
    FState.EditFrame.Camera.Reset();
    FState.History.Clear();
}

// Runs inside Guarded, which answers false if the body throws.
bool TSessionFiles::NewProject() {
    return Guarded("TSessionFiles.NewProject", false, [&] {
        if (!ConfirmDiscardProject())
            return false;
        DestroyProject();
        // A new project starts with one stick figure in the middle.
        FState.EditFrame.SetNumFigures(1);
        TFigure& Figure = FState.EditFrame.Figures[0];
        Figure.SetFigType(FState.Project.FigureTypes, 1);
        // Halved as unsigned integers before the float conversion, so a width of 641 puts the
        // figure at x = 320.
        Figure.Move({float(unsigned(FState.Project.Doc.AnimWidth) / 2),
                     float(unsigned(FState.Project.Doc.AnimHeight) / 2)});
        Figure.ID = FState.Project.Doc.LastFigureID;
        FState.EditFrame.SetSelectedRect();
        FState.TweenBox = 0;
        FState.MvxPath.clear();
        // A fresh project holds nothing worth saving, so the save question stays quiet until
        // something changes.
        FState.Saved = true;
        FSession.InitUndo();
        emit FSession.ProjectReplaced();
        emit FSession.SavedChanged();
        emit FSession.EditingFrameChanged();
        emit FSession.FramesChanged();
        emit FSession.EditFrameChanged();
        return true;
    });
}

// The file is loaded before anything is asked, so a file that cannot be read is reported and the
// open project stays untouched.
bool TSessionFiles::ReplaceProject(const QString& APath) {
    TAnimationLoad Load = LoadAnimationFile(APath, DefaultInflateLimit, FState.Edition);
    if (!Load.Animation) {
        Asker().Inform(Load.Status.TextFor(QDir::toNativeSeparators(APath)), TTone::Warning);
        return false;
    }
    // Copied out before the loaded animation is moved into the project.
    const QStringList Repairs = Load.Animation->Repairs;
    // The file was read whole: only now does the open project give way.
    if (!ConfirmDiscardProject())
        return false;
    DestroyProject();
    ApplyLoadedAnimation(FState.Project, std::move(*Load.Animation));
    // What was mended is not in the file yet.
    for (const QString& Repair : Repairs)
        qWarning().noquote() << "Mended on opening" << APath << "-" << Repair;
    // With two repairs, for example, Saved is false, so closing offers to write the mended
    // project.
    FState.Saved = Repairs.isEmpty();
    return true;
}

// MvxPath is set before the recent list and the sound are handled, and SetEditFrame(-1) is called
// after ProjectReplaced, so the edit frame is filled from the new last frame.
bool TSessionFiles::OpenProject(const QString& APath) {
    return Guarded("TSessionFiles.OpenProject", false, [&] {
        if (!ReplaceProject(APath))
            return false;
        FState.MvxPath = APath;
        AddRecentFile(APath);
        FSession.Sound().ReadBeside(APath);
        emit FSession.ProjectReplaced();
        emit FSession.SavedChanged();
        FSession.Frames().SetEditFrame(-1);
        emit FSession.FramesChanged();
        if (FState.Edition == TEdition::Legacy)
            OfferLargeFileOptimisation(QFileInfo(APath).size());
        return true;
    });
}

// The path is the original one, so Save goes back to it rather than to the copy; Saved is forced
// false even when ReplaceProject found no repairs, and the copy is not added to the recent files.
bool TSessionFiles::RecoverProject(const QString& ACopy, const QString& AOriginalPath,
                                   const std::optional<TRecoverySound>& ASound) {
    return Guarded("TSessionFiles.RecoverProject", false, [&] {
        if (!ReplaceProject(ACopy))
            return false;
        FState.MvxPath = AOriginalPath;
        FState.Saved = false;
        if (ASound)
            FSession.Sound().Recover(*ASound);
        emit FSession.ProjectReplaced();
        emit FSession.SavedChanged();
        FSession.Frames().SetEditFrame(-1);
        emit FSession.FramesChanged();
        return true;
    });
}

// A file of 5,000,000 bytes or less returns at once without counting. Otherwise the count stops
// after the first frame that brings the total to 41, and the deletion runs with an empty progress
// callback.
void TSessionFiles::OfferLargeFileOptimisation(qint64 AFileSize) {
    constexpr qint64 LargeFile = 5000000;
    constexpr int64_t ManyUnseen = 41;
    if (AFileSize <= LargeFile)
        return;
    const TDocument& Doc = FState.Project.Doc;
    int64_t Unseen = 0;
    for (const auto& Frame : Doc.Frames) {
        for (const TFigure& Figure : Frame->Figures)
            Unseen += FigureUnseen(Figure, Doc.AnimWidth, Doc.AnimHeight);
        if (Unseen >= ManyUnseen)
            break;
    }
    if (Unseen >= ManyUnseen && Asker().Ask(Phrase(TPhraseType::MLargeMvx), TQuestion::YesNo, TTone::Question,
                                            Phrase(TPhraseType::MLargeMvxCap)) == TAnswer::Yes)
        FSession.Figures().DeleteFiguresOutsideArea({});
}

// The frame being edited is stored first, so its current pose goes into the file.
bool TSessionFiles::WriteAnimation(const QString& APath, bool AsV4) {
    FSession.Frames().StoreEditedFrame(false, false);
    try {
        // The sound is written first, so that a sound that cannot be kept leaves both files as they were.
        std::unique_ptr<TReplacementFile> Sound = FSession.Sound().PrepareKeeping(APath);
        if (WriteAnimationFile(APath, FState.Project, AsV4, DefaultInflateLimit, FState.Edition))
            Asker().Inform(Phrase(TPhraseType::MV4Lost));
        FSession.Sound().Keep(std::move(Sound), APath);
    } catch (const std::exception& E) {
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
        return false;
    }
    FState.MvxPath = APath;
    FState.Saved = true;
    emit FSession.SavedChanged();
    return true;
}

QString TSessionFiles::AskSavePath() {
    const QString Chosen = Asker().SaveFileName(Settings().MvxDir, MvxFileFilter());
    if (Chosen.isEmpty())
        return {};
    // The replace question is about this .mvx path, the one actually written, not the name typed
    // in the dialog.
    const QString Path = RemoveExtention(Chosen) + QStringLiteral(".mvx");
    if (QFileInfo::exists(Path) && !Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning))
        return {};
    return Path;
}

void TSessionFiles::RememberFolder(const QString& APath) {
    const QString Folder = QFileInfo(APath).absolutePath();
    // MvxDir changes only when IsOrdinaryFolder accepts the folder.
    if (IsOrdinaryFolder(Folder))
        Settings().MvxDir = Folder;
}

// Writes in place only when the .mvx for the current path still exists; an untitled project, or
// one whose file is gone, goes through SaveAs. In-place saves always use the current version (AsV4
// false) and do not touch the recent list.
void TSessionFiles::Save() {
    const QString Base = RemoveExtention(FState.MvxPath);
    if (!Base.isEmpty() && QFileInfo::exists(Base + QStringLiteral(".mvx")))
        WriteAnimation(Base + QStringLiteral(".mvx"));
    else
        SaveAs();
}

void TSessionFiles::SaveAs() {
    // With no frames there is nothing to write: no dialog, and Saved stays as it was, so OfferSave
    // keeps the project.
    if (FState.Project.Doc.NumFrames() == 0) {
        Asker().Inform(Phrase(TPhraseType::MNoFrames));
        return;
    }
    const QString Path = AskSavePath();
    // Only a successful write adds the file to the recent list and remembers its folder.
    if (Path.isEmpty() || !WriteAnimation(Path, FState.SaveAsV4))
        return;
    AddRecentFile(Path);
    RememberFolder(Path);
}

bool TSessionFiles::OpenAnimation() {
    const QString Chosen =
        Asker().OpenFileName(Settings().MvxDir, MvxFileFilter() + QStringLiteral(";;Backup (*.mvx.bak)"));
    if (Chosen.isEmpty())
        return false;
    // A backup is opened as the animation it keeps.
    QString Judged = Chosen;
    // The length test keeps a bare ".mvx.bak" (eight characters) from being chopped to ".mvx";
    // "a.mvx.bak" becomes "a.mvx" and passes. Only the name is judged this way; the chosen file
    // itself is opened.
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

void TSessionFiles::OpenStartupFile(const QString& APath, TPointF APos) {
    // Made absolute first, so MvxPath and the recent list hold the full path; the suffix test
    // ignores case.
    const QString Path = QFileInfo(APath).absoluteFilePath();
    const QString Suffix = QFileInfo(Path).suffix().toLower();
    if (Suffix == QLatin1String("mvx"))
        OpenProject(Path);
    else if (Suffix == QLatin1String("stk"))
        LoadFigureTypeFiles({Path}, APos);
    else
        Asker().Inform(Phrase(TPhraseType::MNotMvxOrStk), TTone::Warning);
}

bool TSessionFiles::OpenRecent(const QString& APath) {
    // An entry that exists but fails to open stays in the list; only a missing file or a non-.mvx
    // entry is removed.
    if (QFileInfo::exists(APath) && APath.toLower().endsWith(QLatin1String(".mvx")))
        return OpenProject(APath);
    Asker().Inform(Phrase(TPhraseType::MFileNotExist));
    Settings().RecentFiles.removeAll(APath);
    emit FSession.RecentFilesChanged();
    return false;
}

void TSessionFiles::SaveSelected() {
    if (FState.Project.Doc.SelectedFrames.empty())
        return;
    const QString Path = AskSavePath();
    if (Path.isEmpty())
        return;
    // Part of the animation went to that file: the project is neither saved nor bound to it.
    FSession.Frames().StoreEditedFrame(false, false);
    try {
        WriteSelectedFramesFile(Path, FState.Project, FState.Project.Doc.SelectedFrames);
        RememberFolder(Path);
    } catch (const std::exception& E) {
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
    }
}

void TSessionFiles::BatchLoadSave() {
    // Each OpenProject runs the discard question for the project before it. A file that fails to
    // open is skipped, but the first failed write ends the batch.
    for (const QString& Path : Asker().OpenFileNames(Settings().MvxDir, MvxFileFilter())) {
        // Only a file that opened is written back, in the current version.
        if (OpenProject(Path) && !WriteAnimation(Path))
            return;
    }
}

bool TSessionFiles::AddRecentFile(const QString& APath) {
    if (!APath.toLower().endsWith(QLatin1String(".mvx")))
        return false;
    QStringList& Recent = Settings().RecentFiles;
    // Removing first moves a path already listed to the front instead of listing it twice; the
    // removal compares case-sensitively.
    Recent.removeAll(APath);
    Recent.prepend(APath);
    while (Recent.size() > TSettings::MaxRecentFiles)
        Recent.removeLast();
    emit FSession.RecentFilesChanged();
    return true;
}

void TSessionFiles::LoadFigures(TPointF APos) {
    // Checked before the dialog, so a full registry asks for no files.
    if (FState.Project.TypeCount() >= 0xFFFE) {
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

void TSessionFiles::LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos) {
    Guarded("TSessionFiles.LoadFigureTypeFiles", [&] {
        bool AnyStk = false, Missing = false, Existing = false, Added = false;
        // For example, 0xFFFB types leave a room of 2: three files bring the message and only the
        // first two are handled.
        const int Room = std::max(0xFFFD - int(FState.Project.TypeCount()), 0);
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
            if (QFileInfo(Path).suffix().toLower() != QLatin1String("stk"))
                continue;
            AnyStk = true;
            const QString Name = QFileInfo(Path).completeBaseName();
            // A name already registered from index 1 on is reused rather than loaded again, and
            // still gets a figure at APos.
            int Index = FState.Project.FigureTypes.IndexOfName(Name, 1);
            if (Index >= 1) {
                Existing = true;
            } else {
                auto Type = std::make_unique<TFigureType>();
                const TFileResult Loaded = LoadFigureTypeFile(Path, *Type);
                if (!Loaded.Ok()) {
                    Asker().Inform(Loaded.Text(), TTone::Warning);
                    continue;
                }
                Index = FSession.Registries().RegisterFigureType(std::move(Type), Name);
            }
            // Added tells AddFigure whether an earlier file already added a figure; it is false
            // only for the first figure.
            FSession.Figures().AddFigure(uint16_t(Index), APos, Added, 1);
            Added = true;
        }
        // These messages come after the loop, each at most once however many files caused it.
        if (!AnyStk)
            Asker().Inform(Phrase(TPhraseType::MFileTypeWrong));
        if (Missing)
            Asker().Inform(Phrase(TPhraseType::MFileNotExist));
        if (Existing)
            Asker().Inform(Phrase(TPhraseType::MFigExists));
    });
}

void TSessionFiles::SaveFigureTypes(uint16_t AFirst) {
    // Nothing runs when AFirst is at or past the type count; the first failed write stops the
    // remaining types.
    for (uint16_t I = AFirst; I < FState.Project.TypeCount(); ++I) {
        const QString Path =
            QDir(Settings().StkDir).filePath(FState.Project.FigureTypes.Name(I) + QStringLiteral(".stk"));
        try {
            SaveFigureTypeFile(Path, FState.Project.FigureTypes[I]);
        } catch (const std::exception& E) {
            Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
            return;
        }
    }
}
