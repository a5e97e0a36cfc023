#pragma once

// The options window's small looping picture of in-betweening: a dot travels
// between three silver ones, up an arc and back, eased or straight, leaving a
// trail of where it was at each in-between. Its figure type lives in the
// registry only while the picture runs.

#include "animation/Document.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class TPlayer;

class TEasingDemo : public QWidget {
    Q_OBJECT
public:
    explicit TEasingDemo(QWidget* AParent);
    ~TEasingDemo() override;

    // Adds the figure type and starts the loop at AFramesPerSecond.
    void Start(bool AAutoEasing, int AFramesPerSecond);
    // Stops, and takes the figure type out of the registry at once.
    void Stop();
    bool Running() const { return FPlayer != nullptr; }
    void SetEasing(bool AAutoEasing);
    void SetSpeed(int AFramesPerSecond);
    // One step of the loop; the timer calls it, tests may too.
    void Tick();
    // Where the travelling dot is now, in the picture.
    QPointF DotPosition() const;

    QTimer Timer;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    // The key points stand at fixed parts of the width: a new size starts over.
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    TFrameSequence FFrames;
    std::unique_ptr<TPlayer> FPlayer;
    std::vector<QPointF> FTrail;
    std::size_t FTrailFilled = 0;
    // The moving ball's type, in a registry of the demo's own.
    TFigureTypeRegistry FTypes;
    uint16_t FType = 0;
    bool FAutoEasing = true;
    int FFramesPerSecond = 13;
};
