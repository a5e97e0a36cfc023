// Copy and paste in the real window: the keys, the figure controls' buttons,
// the timeline's menu and the View menu's camera items.

#include "MainFormTest.h"
#include "ScriptedAsker.h"
#include "editor/mainwindow/MainUnit.h"
#include "editor/panel/FigureControls.h"
#include "editor/timeline/FrameListController.h"
#include "editor/timeline/FramePanel.h"
#include "editor/timeline/TimelineUnit.h"

#include "animation/Document.h"
#include "model/app/MultiLanguage.h"
#include "session/ClipboardStore.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
class ClipboardWindowTest : public TMainFormTest {
protected:
    // Clears the system clipboard and the stored clip file of each kind, so each test can paste
    // only what it copied itself.
    void SetUp() override {
        TMainFormTest::SetUp();
        QGuiApplication::clipboard()->clear();
        for (const TClipKind Kind : {TClipKind::Figures, TClipKind::Frames, TClipKind::Camera})
            QFile::remove(ClipboardStore::FilePath(Kind));
    }
    // Matches the timeline popup items by their text in the current language; returns null when
    // none matches, which callers assert against.
    QAction* TimelineItem(TPhraseType APhrase) const {
        for (QAction* Action : Form->FrameList->PopupMenu->actions())
            if (Action->text() == Phrase(APhrase))
                return Action;
        return nullptr;
    }
};

TEST_F(ClipboardWindowTest, CtrlCAndCtrlVCopyAndPasteTheSelectedFigures) {
    Form->Session().EditFrame().SelectAll();
    // Called after the selection changes, before the keys and the paste button are used.
    Form->FigureControls->SetFigureControls();
    QTest::keyClick(Form.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(ClipboardStore::FilePath(TClipKind::Figures)));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    // The frame starts with one figure: Ctrl+V makes it two and the paste button a third.
    EXPECT_EQ(Form->Session().EditFrame().NumFigures(), 2);
    ASSERT_TRUE(Form->FigureControls->PasteFigureButton->isEnabled());
    Form->FigureControls->PasteFigureButton->click();
    EXPECT_EQ(Form->Session().EditFrame().NumFigures(), 3);
    EXPECT_EQ(Form->Session().EditFrame().NumSelected(), 1) << "the pasted figure is the selection";
}

TEST_F(ClipboardWindowTest, FramesFromTheKeysAndTheTimelineMenu) {
    AddFrames(2);
    Form->Session().Frames().SelectFrame(0, TFrameSelect::Single);
    Form->Session().Frames().SelectFrame(1, TFrameSelect::Range);
    // Ctrl+Alt+C and Ctrl+Alt+V copy and paste frames; with frames 0 and 1 selected, the copies
    // land as frames 2 and 3.
    QTest::keyClick(Form.get(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(Document().NumFrames(), 4);
    EXPECT_EQ(StoredX(2), StoredX(0));
    EXPECT_EQ(StoredX(3), StoredX(1));

    // Paste Insert goes in before the frame under the menu.
    QTest::mouseClick(Form->Timeline, Qt::RightButton, Qt::NoModifier, Form->Timeline->SlotRect(1).center());
    // Lets the popup open and record the frame under the pointer; closing it keeps PopupFrame at
    // 1.
    QCoreApplication::processEvents();
    Form->FrameList->PopupMenu->close();
    ASSERT_EQ(Form->Timeline->PopupFrame(), 1);
    QAction* PasteInsert = TimelineItem(TPhraseType::MTLPasteInsert);
    ASSERT_NE(PasteInsert, nullptr);
    PasteInsert->trigger();
    // Two frames go in before frame 1, so the new frame 1 equals frame 0 and the new frame 2
    // equals the old frame 1, now at 3.
    ASSERT_EQ(Document().NumFrames(), 6);
    EXPECT_EQ(StoredX(1), StoredX(0));
    EXPECT_EQ(StoredX(2), StoredX(3));

    // The frame panel's buttons: the last frame alone, copied and pasted at the end.
    Form->Session().Frames().SelectFrame(5, TFrameSelect::Single);
    ASSERT_TRUE(Form->FramePanel->CopySelFrameButton->isEnabled());
    Form->FramePanel->CopySelFrameButton->click();
    Form->FramePanel->PasteFrameButton->click();
    ASSERT_EQ(Document().NumFrames(), 7);
    EXPECT_EQ(StoredX(6), StoredX(5));
    // No message was shown to the user through all the steps.
    EXPECT_TRUE(Asked->Told.isEmpty());
}

TEST_F(ClipboardWindowTest, TheViewMenuCopiesAndPastesTheCamera) {
    Form->Session().EditFrame().Camera.Pos = {30, 10};
    MainMenu(TPhraseType::MVCopyCamera);
    // Reset between copy and paste, so the restored position can only come from the pasted camera.
    Form->Session().EditFrame().Camera.Reset();
    MainMenu(TPhraseType::MVPasteCamera);
    EXPECT_EQ(Form->Session().EditFrame().Camera.Pos, (TPointF{30, 10}));
    EXPECT_EQ(Form->Session().UndoCaption(), QStringLiteral("Undo ") + Phrase(TPhraseType::MUndoCamMove));
}
} // namespace
