#pragma once

// The strip of frame thumbnails under the menu bar: as many stored frames as fit,
// a scroll bar for the rest, a bevel around selected frames and, right of each
// thumbnail, a slider for the frame's tween count. It knows nothing of the
// document: its owner draws the thumbnails and answers its questions.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QMenu;
class QPainter;
class QScrollBar;

class TTimeline : public QWidget {
    Q_OBJECT
public:
    explicit TTimeline(QWidget* AParent = nullptr);

    std::function<void(int, bool)> OnFrameClick;
    std::function<void(QImage&, int)> OnDrawFrame;
    std::function<bool(int)> IsFrameSelected;
    std::function<int(int)> GetFrameTween;
    std::function<void(int, int, bool, bool)> OnSetValue;
    // The waveform under frame AFrame's thumbnail: the lowest and highest sample of
    // each of AColumns columns.
    std::function<void(int AFrame, int AColumns, std::vector<std::pair<int16_t, int16_t>>&)> OnSoundPeaks;
    // The waveform was dragged sideways by ADistance slots from the one showing
    // frame AFrame; AEnd once the button is let go.
    std::function<void(double ADistance, int AFrame, bool AEnd)> OnSoundDrag;
    QMenu* FramePopupMenu = nullptr;

    void SetAspectRatio(double ARatio);
    void SetNumFrames(int ANumFrames);
    void Draw();
    void PositionFrameBevels(int ASelectedFrame);
    void UpdateScrollBar();
    void Reset();
    void GoToEnd();
    int PopupFrame() const { return FPopupFrame; }
    void UpdateBevelColor();
    // Shows the waveform strip (the timeline grows by its height) or hides it,
    // and draws the visible slots' waveforms again. AMuted draws it faint.
    void ShowSound(bool AShown, bool AMuted);
    bool SoundShown() const { return FSoundShown; }
    QRect WaveRect(int ASlot) const;
    const std::vector<std::pair<int16_t, int16_t>>& SlotWave(int ASlot) const {
        return FSlots.at(ASlot).Wave;
    }

    int StartFrame() const { return FStartFrame; }
    int NumSlots() const { return int(FSlots.size()); }
    QSize FrameDim() const { return FFrameDim; }
    QScrollBar* ScrollBar() const { return FScrollBar; }
    // How many thumbnails have been drawn since the start, for tests and benchmarks.
    long ThumbnailsDrawn() const { return FThumbnailsDrawn; }
    // The frame a slot shows, or -1.
    int SlotFrame(int ASlot) const;
    bool SlotBevel(int ASlot) const { return FSlots.at(ASlot).Bevel; }
    int SlotSlider(int ASlot) const { return FSlots.at(ASlot).Slider; }
    QRect SlotRect(int ASlot) const;
    QRect BarRect(int ASlot) const;
    // The hint over a point: "Frame N" over a thumbnail, else empty.
    QString HintAt(QPoint APos) const;
    // The scroll bar reported a new value.
    void ScrollChanged();
    void LabelFadeTick();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    // A wheel notch scrolls by one thumbnail.
    void wheelEvent(QWheelEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    struct TSlot {
        QImage Image;
        std::vector<std::pair<int16_t, int16_t>> Wave;
        int Frame = -1;
        bool Visible = false;
        bool Bevel = false;
        bool Bar = false;
        int Slider = 0;
    };

    void ArrangeItems();
    void DrawItem(int ASlot);
    void DrawWave(int ASlot);
    void PaintWave(QPainter& APainter, int ASlot) const;
    void SetSlider(int ASlot, int AValue);
    void BarMove(QPoint APos);
    void WaveMove(int AX, bool AEnd);
    void EndBarDrag();
    int SlotAt(QPoint APos) const;
    int BarBottom() const;

    std::vector<TSlot> FSlots;
    std::vector<int> FSlotX;
    QSize FFrameDim{72, 58};
    int FStartFrame = 0;
    int FOldPos = 0;
    int FNumFrames = 0;
    int FPopupFrame = -1;
    static constexpr int Quality = 2;
    QImage FSSBmp;
    QImage FFrameBmp;
    QScrollBar* FScrollBar;
    bool FIgnoreScroll = false;
    int FLastScrollValue = -1;
    QTimer FScrollTimer;
    double FSpacing = 7;
    QColor FBevelColor;
    long FThumbnailsDrawn = 0;
    int FDragSlot = -1;
    int FLabelSlot = -1;
    int FLabelTag = -1;
    QString FLabelText;
    QTimer FFadeTimer;
    bool FSoundShown = false;
    bool FSoundMuted = false;
    // The slot whose waveform is being dragged, and where the press was.
    int FWaveDragSlot = -1;
    int FWaveDragX = 0;
};
