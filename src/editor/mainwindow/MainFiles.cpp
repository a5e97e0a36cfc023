// The main window's animation file commands: open, save, save as, the save
// question, and the recent animations.

#include "editor/mainwindow/MainUnit.h"

#include "files/AnimationFile.h"
#include "model/app/Asker.h"
#include "animation/Document.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/app/MultiLanguage.h"
#include "files/StkFile.h"
#include "model/app/Settings.h"
#include "editor/timeline/TimelineUnit.h"
#include "editor/canvas/ZoomImageUnit.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {
QString Phrase(TPhraseType APhrase) { return MultiLang().GetStr(APhrase); }

QString MvxFilter() { return Phrase(TPhraseType::MMovraFile) + QStringLiteral(" (*.mvx)"); }
} // namespace

bool TMainForm::WriteAnimation(const QString& APath) {
    StoreEditedFrame(false, false);
    try {
        if (WriteAnimationFile(APath, SaveV4Action->isChecked()))
            Asker().Inform(QStringLiteral("Some data was lost when converting to a v4 MVX file"));
    } catch (const std::exception& E) {
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
        return false;
    }
    MvxPath = APath;
    FSaved = false;
    SetSaved(true);
    return true;
}

QString TMainForm::AskSavePath() {
    const QString Chosen = Asker().SaveFileName(Settings().MvxDir, MvxFilter());
    if (Chosen.isEmpty())
        return {};
    const QString Path = RemoveExtention(Chosen) + QStringLiteral(".mvx");
    if (QFileInfo::exists(Path) &&
        !Confirm(Phrase(TPhraseType::ReplaceFile), TTone::Warning))
        return {};
    Settings().MvxDir = QFileInfo(Path).absolutePath();
    return Path;
}

void TMainForm::Save1Click() {
    const QString Base = RemoveExtention(MvxPath);
    if (!Base.isEmpty() && QFileInfo::exists(Base + QStringLiteral(".mvx")))
        WriteAnimation(Base + QStringLiteral(".mvx"));
    else
        SaveAs1Click();
}

void TMainForm::SaveAs1Click() {
    if (Document().NumFrames() == 0) {
        Asker().Inform(Phrase(TPhraseType::MNoFrames));
        return;
    }
    const QString Path = AskSavePath();
    if (!Path.isEmpty() && WriteAnimation(Path))
        AddRecentFile(Path);
}

void TMainForm::SaveSelected1Click() {
    if (Document().SelectedFrames.empty())
        return;
    const QString Path = AskSavePath();
    if (Path.isEmpty())
        return;
    // Part of the animation went to that file: the project is neither saved
    // nor bound to it.
    StoreEditedFrame(false, false);
    try {
        WriteSelectedFramesFile(Path, Document().SelectedFrames);
    } catch (const std::exception& E) {
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
    }
}

void TMainForm::BatchLoadSave1Click() {
    const QStringList Files = Asker().OpenFileNames(Settings().MvxDir, MvxFilter());
    for (const QString& Path : Files) {
        LoadProject(Path);
        // Only a file that opened is written back, in the current version.
        if (MvxPath == Path && !WriteAnimation(Path))
            return;
    }
}

void TMainForm::BatchLoadSaveStkClick() {
    const uint16_t Before = NumFigureTypes();
    LoadFigure1Click();
    for (uint16_t I = Before; I < NumFigureTypes(); ++I) {
        const QString Path = QDir(Settings().StkDir).filePath(FigureTypes().Name(I) + QStringLiteral(".stk"));
        try {
            SaveFigureTypeFile(Path, FigureTypes()[I]);
        } catch (const std::exception& E) {
            Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
            return;
        }
    }
}

bool TMainForm::ConfirmDiscardProject() {
    Interaction->EndDrag();
    if (Saved())
        return true;
    const TAnswer Answer = Asker().Ask(Phrase(TPhraseType::MSaveProj), TQuestion::SaveDiscardCancel, TTone::Warning);
    if (Answer == TAnswer::Yes) {
        Save1Click();
        // A save that did not happen (no frames, dialog cancelled, failure) keeps the project.
        return Saved();
    }
    return Answer == TAnswer::No;
}

void TMainForm::OpenAnimation1Click() {
    const QString Chosen = Asker().OpenFileName(
        Settings().MvxDir, MvxFilter() + QStringLiteral(";;Backup (*.mvx.bak)"));
    if (Chosen.isEmpty())
        return;
    QString Judged = Chosen;
    if (Judged.toLower().endsWith(QLatin1String(".bak")) && Judged.size() > 8)
        Judged.chop(4);
    if (!Judged.toLower().endsWith(QLatin1String(".mvx"))) {
        Asker().Inform(Phrase(TPhraseType::MFileTypeWrong));
        return;
    }
    Settings().MvxDir = QFileInfo(Chosen).absolutePath();
    LoadProject(Chosen);
}

void TMainForm::LoadProject(const QString& APath) {
    Guarded("TMainForm.LoadProject", [&] {
        TAnimationLoad Load = LoadAnimationFile(APath);
        if (!Load.Animation) {
            Asker().Inform(Load.Error, TTone::Warning);
            return;
        }
        // The file was read whole: only now does the open project give way.
        StopButtonClick();
        if (!ConfirmDiscardProject())
            return;
        DestroyProject();
        ApplyLoadedAnimation(std::move(*Load.Animation));
        SetAnimationDimensions(Document().AnimWidth, Document().AnimHeight);
        Timeline->SetNumFrames(Document().NumFrames());
        MvxPath = APath;
        AddRecentFile(APath);
        FSaved = false;
        SetSaved(Document().LastFigureID <= 0x3FFFFFFF);
        FitZoom();
        EditFrame.SetNumFigures(0);
        SetEditFrame(-1);
        SyncRateControl();
        Timeline->GoToEnd();
    });
}

bool TMainForm::AddRecentFile(const QString& APath) {
    if (!APath.toLower().endsWith(QLatin1String(".mvx")))
        return false;
    QStringList& Recent = Settings().RecentFiles;
    Recent.removeAll(APath);
    Recent.prepend(APath);
    while (Recent.size() > TSettings::MaxRecentFiles)
        Recent.removeLast();
    UpdateRecentMenu();
    return true;
}

void TMainForm::UpdateRecentMenu() {
    RecentMenu->clear();
    for (const QString& Path : Settings().RecentFiles)
        RecentMenu->addAction(Path, this, [this, Path] {
            if (QFileInfo::exists(Path) && Path.toLower().endsWith(QLatin1String(".mvx"))) {
                LoadProject(Path);
                return;
            }
            Asker().Inform(Phrase(TPhraseType::MFileNotExist));
            Settings().RecentFiles.removeAll(Path);
            UpdateRecentMenu();
        });
    RecentMenu->setEnabled(!Settings().RecentFiles.isEmpty());
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
    StopButtonClick();
    if (!ConfirmDiscardProject()) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
}

void TMainForm::LoadFigure1Click() {
    if (NumFigureTypes() >= 0xFFFE) {
        Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
        return;
    }
    const QStringList Files = Asker().OpenFileNames(
        Settings().StkDir, Phrase(TPhraseType::MStkFile) + QStringLiteral(" (*.stk)"));
    if (Files.isEmpty())
        return;
    Settings().StkDir = QFileInfo(Files.first()).absolutePath();
    const QSize Size = EditImage->SurfaceSize();
    LoadFigureTypeFiles(Files, EditImage->View().ImageToPage({Size.width() / 2.0f, Size.height() / 2.0f}));
}

void TMainForm::LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos) {
    StopButtonClick();
    Guarded("TMainForm.LoadFigureTypeFiles", [&] {
        bool AnyStk = false, Missing = false, Existing = false, Added = false;
        const int Room = std::max(0xFFFD - int(NumFigureTypes()), 0);
        for (const QString& Path : AFiles.mid(0, Room)) {
            if (!QFileInfo::exists(Path)) {
                Missing = true;
                continue;
            }
            if (QFileInfo(Path).suffix().toLower() != QLatin1String("stk"))
                continue;
            AnyStk = true;
            const QString Name = QFileInfo(Path).completeBaseName();
            int Index = FigureTypes().IndexOfName(Name, 1);
            if (Index >= 1) {
                Existing = true;
            } else {
                auto Type = std::make_unique<TFigureType>();
                QString Error;
                if (LoadFigureTypeFile(Path, *Type, Error) < 0) {
                    Asker().Inform(Error, TTone::Warning);
                    continue;
                }
                Index = FigureTypes().Add(std::move(Type), Name);
            }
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

bool TMainForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Figure type files dropped on the canvas are loaded just after the drop, not inside it.
    if (AWatched == EditImage->Surface() && AEvent->type() == QEvent::DragEnter) {
        static_cast<QDragEnterEvent*>(AEvent)->acceptProposedAction();
        return true;
    }
    if (AWatched == EditImage->Surface() && AEvent->type() == QEvent::Drop) {
        auto* Drop = static_cast<QDropEvent*>(AEvent);
        QStringList Files;
        for (const QUrl& Url : Drop->mimeData()->urls())
            if (Url.isLocalFile() && Url.toLocalFile().toLower().endsWith(QLatin1String(".stk")))
                Files << Url.toLocalFile();
        if (!Files.isEmpty()) {
            const QPointF At = Drop->position();
            const TPointF Page = EditImage->View().ImageToPage({float(At.x()), float(At.y())});
            QTimer::singleShot(50, this, [this, Files, Page] { LoadFigureTypeFiles(Files, Page); });
        }
        Drop->acceptProposedAction();
        return true;
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}
