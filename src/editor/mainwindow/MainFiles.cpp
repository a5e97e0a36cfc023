// The main window's file commands, forwarded to the session, the recent
// animations menu, and files dropped on the canvas.

#include "editor/mainwindow/MainUnit.h"

#include "animation/Document.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "files/AnimationFile.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

void TMainForm::NewProject() {
    EndDragAndStop();
    Session.NewProject();
}

void TMainForm::LoadProject(const QString& APath) {
    EndDragAndStop();
    Session.OpenProject(APath);
}

void TMainForm::OpenAnimation1Click() {
    const QString Chosen =
        Asker().OpenFileName(Settings().MvxDir, MvxFileFilter() + QStringLiteral(";;Backup (*.mvx.bak)"));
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

void TMainForm::Save1Click() {
    Interaction->EndDrag();
    CommitTweenBox();
    Session.Save();
}

void TMainForm::SaveAs1Click() {
    Interaction->EndDrag();
    CommitTweenBox();
    Session.SaveAs();
}

void TMainForm::SaveSelected1Click() {
    CommitTweenBox();
    Session.SaveSelected();
}

void TMainForm::BatchLoadSave1Click() {
    EndDragAndStop();
    Session.BatchLoadSave(Asker().OpenFileNames(Settings().MvxDir, MvxFileFilter()));
}

void TMainForm::BatchLoadSaveStkClick() {
    const uint16_t Before = NumFigureTypes();
    LoadFigure1Click();
    Session.SaveFigureTypes(Before);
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
    EndDragAndStop();
    CommitTweenBox();
    if (!Session.ConfirmDiscardProject()) {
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
    const QStringList Files =
        Asker().OpenFileNames(Settings().StkDir, Phrase(TPhraseType::MStkFile) + QStringLiteral(" (*.stk)"));
    if (Files.isEmpty())
        return;
    Settings().StkDir = QFileInfo(Files.first()).absolutePath();
    const QSize Size = EditImage->SurfaceSize();
    LoadFigureTypeFiles(Files, EditImage->View().ImageToPage({Size.width() / 2.0f, Size.height() / 2.0f}));
}

void TMainForm::LoadFigureTypeFiles(const QStringList& AFiles, TPointF APos) {
    EndDragAndStop();
    Session.LoadFigureTypeFiles(AFiles, APos);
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
