#pragma once

// The main window's status bar: the frame's background and camera, the selected
// figures, the segment being dragged, how to see the onion skins, and the zoom.

#include <QStatusBar>

class QLabel;
class TEditSession;

class TMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    TMainStatusBar(const TEditSession& ASession, QWidget* AParent = nullptr);

    QLabel* FrameStatus;
    QLabel* FigureStatus;
    QLabel* SegmentStatus;
    // Says how to see the onion skins while they are on but cannot show.
    QLabel* OnionStatus;
    QLabel* ZoomLabel;

    void ShowFrame();
    void ShowFigure();
    // ASeg: the segment being dragged, or -1.
    void ShowSegment(int16_t ASeg);
    void ShowZoom(float AScale);

private:
    const TEditSession& FSession;
};
