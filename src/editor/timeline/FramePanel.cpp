/*
 * A group box shows the number of the frame being edited, a spin box for its in-between count, and
 * Delete, Copy and Paste buttons for the selected frames. The session's EditingFrameChanged and
 * FramesChanged signals refresh the box, the label and the buttons' enabled state. When editing
 * finishes, the box's value goes to the session's tween box value, and it is also written to the
 * frame when that frame is the only one selected. FBoxOffset shifts what the box shows: 0 for
 * in-between counts, 1 in repeat-count mode, where the box shows the session value plus one.
 */
#include "editor/timeline/FramePanel.h"

#include "model/app/Captions.h"

#include "animation/FrameListOps.h"
#include "editor/mainwindow/SpinBoxUtils.h"
#include "model/app/MultiLanguage.h"
#include "session/EditSession.h"
#include "session/StatusTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFramePanel::TFramePanel(TEditSession& ASession, QWidget* AParent)
    : QGroupBox(AParent),
      TimeText([&ASession](int AFrame) { return FrameTimeText(ASession.Project().Doc, AFrame); }),
      FSession(ASession) {
    auto* Column = new QVBoxLayout(this);
    FrameLabel = new QLabel(this);
    FrameLabel->setAlignment(Qt::AlignCenter);
    QFont Bold = FrameLabel->font();
    Bold.setBold(true);
    Bold.setPointSizeF(Bold.pointSizeF() * 1.2);
    FrameLabel->setFont(Bold);
    Column->addWidget(FrameLabel);
    TweenLabel = new QLabel(this);
    BindText(TweenLabel, TPhraseType::MTweenNum);
    Column->addWidget(TweenLabel);
    TweenSpinEdit = new QSpinBox(this);
    TweenSpinEdit->setObjectName(QStringLiteral("TweenSpinEdit"));
    // In-between mode allows -1 to 65535; ShowRepeatCounts narrows this to 1 to 65535.
    TweenSpinEdit->setRange(-1, 65535);
    BindToolTip(TweenSpinEdit, TPhraseType::MTLTweenHint);
    connect(TweenSpinEdit, &QSpinBox::editingFinished, this, &TFramePanel::TweenBoxFinished);
    Column->addWidget(TweenSpinEdit);
    DeleteSelFrameButton = new QPushButton(this);
    BindText(DeleteSelFrameButton, TPhraseType::MTLDeleteSel);
    DeleteSelFrameButton->setObjectName(QStringLiteral("DeleteSelFrameButton"));
    // NoFocus on the buttons leaves keyboard focus where it was when they are clicked.
    DeleteSelFrameButton->setFocusPolicy(Qt::NoFocus);
    // Starts off; FramesChanged turns it on once frames are selected.
    DeleteSelFrameButton->setEnabled(false);
    connect(DeleteSelFrameButton, &QPushButton::clicked, this,
            [this] { FSession.Frames().DeleteSelectedFrames(); });
    Column->addWidget(DeleteSelFrameButton);
    CopySelFrameButton = new QPushButton(this);
    BindText(CopySelFrameButton, TPhraseType::MTLCopySel);
    PasteFrameButton = new QPushButton(this);
    BindText(PasteFrameButton, TPhraseType::MPasteFrames);
    for (QPushButton* Button : {CopySelFrameButton, PasteFrameButton}) {
        Button->setFocusPolicy(Qt::NoFocus);
        Column->addWidget(Button);
    }
    connect(CopySelFrameButton, &QPushButton::clicked, this, [this] { FSession.Clipboard().CopyFrames(); });
    connect(PasteFrameButton, &QPushButton::clicked, this,
            [this] { FSession.Clipboard().PasteFramesAtEnd(); });

    connect(&FSession, &TEditSession::EditingFrameChanged, this, &TFramePanel::EditingFrameChanged);
    connect(&FSession, &TEditSession::FramesChanged, this, &TFramePanel::FramesChanged);
}

// The box finishes its edit when it loses focus, also while the window around it
// is being destroyed: by then the session may be gone.
TFramePanel::~TFramePanel() {
    // Removes every connection from the box's signals to this panel, including editingFinished.
    TweenSpinEdit->disconnect(this);
}

void TFramePanel::ShowFrameNumber(int ANumber) {
    FrameLabel->setText(Phrase(TPhraseType::MFrameNum) + ' ' + QString::number(ANumber));
    FrameLabel->setToolTip(TimeText(ANumber));
}

void TFramePanel::ShowPlayedFrame(int ANumber) {
    FrameLabel->setText(Phrase(TPhraseType::MFrameNum) + ' ' + QString::number(ANumber));
    FrameLabel->setToolTip(QString());
}

void TFramePanel::CommitTweenBox() {
    // The session gets the value without the offset: in repeat mode a box showing 3 stores 2.
    SanitiseSpinBox(*TweenSpinEdit, FBoxOffset, false);
    FSession.SetTweenBox(TweenSpinEdit->value() - FBoxOffset);
}

void TFramePanel::HideFrameClipboardButtons() {
    CopySelFrameButton->hide();
    PasteFrameButton->hide();
}

void TFramePanel::ShowRepeatCounts() {
    // The offset is set before the refresh, so the box redisplays the same session value plus one.
    FBoxOffset = 1;
    TweenSpinEdit->setRange(1, 65535);
    BindText(TweenLabel, TPhraseType::MRepeatNum);
    BindToolTip(TweenSpinEdit, TPhraseType::MRepeatHint);
    EditingFrameChanged();
}

void TFramePanel::SetEditable(bool AValue) {
    FEditable = AValue;
    TweenSpinEdit->setEnabled(AValue);
    // Re-evaluates the buttons, which also depend on FEditable.
    FramesChanged();
}

void TFramePanel::EditingFrameChanged() {
    // Keeps the box silent while the value is set from the session, so no edit signals fire.
    const QSignalBlocker Quiet(TweenSpinEdit);
    TweenSpinEdit->setValue(FSession.TweenBox() + FBoxOffset);
    ShowFrameNumber(FSession.EditingFrameNumber());
}

void TFramePanel::FramesChanged() {
    // Delete and Copy need both editing allowed and at least one selected frame; Paste needs only
    // editing allowed.
    DeleteSelFrameButton->setEnabled(FEditable && !FSession.Project().Doc.SelectedFrames.empty());
    CopySelFrameButton->setEnabled(FEditable && !FSession.Project().Doc.SelectedFrames.empty());
    PasteFrameButton->setEnabled(FEditable);
    ShowFrameNumber(FSession.EditingFrameNumber());
}

void TFramePanel::TweenBoxFinished() {
    // Also finishes when the box loses focus or is disabled, changing nothing then.
    CommitTweenBox();
    // Only an edit finished while the box had focus, as with Enter, hands the keys back; a finish
    // on focus loss does not.
    if (TweenSpinEdit->hasFocus())
        emit EditingDone();
    const int Editing = FSession.EditingFrame();
    // With no frame being edited, or several selected, only the session's box value is kept.
    if (Editing < 0 || FSession.Project().Doc.SelectedFrames.size() > 1)
        return;
    const uint16_t Tween = TweenFromBox(FSession.TweenBox());
    // The frame is written only when its tween differs, so an unchanged box records no edit.
    if (Tween != FSession.Project().Doc.Frames.at(Editing)->FrameTween())
        FSession.Frames().SetFrameTween(Editing, Tween, false);
}
