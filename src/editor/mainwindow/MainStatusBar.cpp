/*
 * Status bar whose Show methods each rebuild one label from the session's project and edit frame
 * plus the settings, so callers call the matching one after a change. The four fields sit left in
 * the order they are added, and the zoom label is permanent at the right.
 */
#include "editor/mainwindow/MainStatusBar.h"

#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"
#include "session/StatusTexts.h"

#include <QLabel>

#include <cmath>

TMainStatusBar::TMainStatusBar(const TEditSession& ASession, QWidget* AParent)
    : QStatusBar(AParent), FSession(ASession) {
    const auto Field = [this](const char* AName) {
        auto* Label = new QLabel(this);
        Label->setObjectName(QString::fromLatin1(AName));
        addWidget(Label);
        return Label;
    };
    FrameStatus = Field("FrameStatus");
    FigureStatus = Field("FigureStatus");
    SegmentStatus = Field("SegmentStatus");
    OnionStatus = Field("OnionStatus");
    ZoomLabel = new QLabel(this);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setFrameShape(QFrame::StyledPanel);
    addPermanentWidget(ZoomLabel);
}

void TMainStatusBar::ShowFrame() {
    FrameStatus->setText(FrameStatusText(FSession.Project(), FSession.EditFrame(), Settings().ShowCamera));
    // A frame change clears the segment text until ShowSegment fills it again.
    SegmentStatus->clear();
}

void TMainStatusBar::ShowFigure() {
    QString TypeName;
    FigureStatus->setText(
        FigureStatusText(FSession.Project(), FSession.EditFrame(), Settings().InfoBarPrecision, &TypeName));
    FigureStatus->setToolTip(TypeName);
    // Onion skins follow one selected figure; without it they are on but unseen.
    const bool Unseen = Settings().NumOnion > 0 && FSession.EditFrame().NumSelected() != 1;
    OnionStatus->setText(Unseen ? Phrase(TPhraseType::MOnionSelectOne) : QString());
}

void TMainStatusBar::ShowSegment(int16_t ASeg) {
    SegmentStatus->setText(SegmentStatusText(FSession.EditFrame(), ASeg, Settings().InfoBarPrecision));
}

void TMainStatusBar::ShowZoom(float AScale) {
    // The scale is a factor: 1.5 shows "150%", 0.333 shows "33%".
    ZoomLabel->setText(QString::number(std::lround(AScale * 100)) + '%');
}
