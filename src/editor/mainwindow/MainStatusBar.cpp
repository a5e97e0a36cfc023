#include "editor/mainwindow/MainStatusBar.h"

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
    ZoomLabel = new QLabel(this);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setFrameShape(QFrame::StyledPanel);
    addPermanentWidget(ZoomLabel);
}

void TMainStatusBar::ShowFrame() {
    FrameStatus->setText(FrameStatusText(FSession.EditFrame, Settings().ShowCamera));
    SegmentStatus->clear();
}

void TMainStatusBar::ShowFigure() {
    QString TypeName;
    FigureStatus->setText(FigureStatusText(FSession.EditFrame, Settings().InfoBarPrecision, &TypeName));
    FigureStatus->setToolTip(TypeName);
}

void TMainStatusBar::ShowSegment(int16_t ASeg) {
    SegmentStatus->setText(SegmentStatusText(FSession.EditFrame, ASeg, Settings().InfoBarPrecision));
}

void TMainStatusBar::ShowZoom(float AScale) {
    ZoomLabel->setText(QString::number(std::lround(AScale * 100)) + '%');
}
