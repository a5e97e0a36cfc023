/*
 * Keeps a strip of frame thumbnails in fixed slots in step with a scroll bar whose value is the
 * first frame shown. Each TSlot caches its picture, waveform, bevel and slider, so painting only
 * copies what Draw, DrawItem, ScrollChanged and PositionFrameBevels stored; the owner supplies
 * pictures, tween counts and selection through the callbacks. ArrangeItems sets the slot count
 * from the width and UpdateScrollBar the range from that count, then Draw or ScrollChanged refill
 * the slots and end in PositionFrameBevels, which sets bevels and knobs and repaints.
 * FIgnoreScroll keeps range changes from reaching ScrollChanged while slots are rebuilt.
 */
#include "editor/timeline/TimelineUnit.h"

#include "editor/timeline/TimelineLogic.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Bitmaps.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"

#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

using namespace TimelineGeometry;

// The scroll bar starts hidden with an empty range; SetAspectRatio at the end sizes the bitmaps
// and slots, so the widget works before its owner sets a ratio.
TTimeline::TTimeline(QWidget* AParent) : QWidget(AParent) {
    setFixedHeight(Height);
    setMouseTracking(false);
    FScrollBar = new QScrollBar(Qt::Horizontal, this);
    FScrollBar->setSingleStep(1);
    FScrollBar->setRange(0, 0);
    FScrollBar->hide();
    // The pointer over the scroll bar gives the focus to the timeline, never to the bar.
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    FScrollBar->installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
    // Thumb drags report at most every 20 ms; other changes report at once.
    FScrollTimer.setInterval(20);
    connect(&FScrollTimer, &QTimer::timeout, this, &TTimeline::ScrollChanged);
    // Pressing the thumb starts the timer, and the valueChanged handler below skips calls while
    // the slider is down, so during a drag only timer ticks reach ScrollChanged; release stops the
    // timer and makes one last call.
    connect(FScrollBar, &QScrollBar::sliderPressed, this, [this] { FScrollTimer.start(); });
    connect(FScrollBar, &QScrollBar::sliderReleased, this, [this] {
        FScrollTimer.stop();
        ScrollChanged();
    });
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this] {
        if (!FScrollBar->isSliderDown())
            ScrollChanged();
    });
    FFadeTimer.setInterval(100);
    connect(&FFadeTimer, &QTimer::timeout, this, &TTimeline::LabelFadeTick);
    FBevelColor = QColor::fromRgba(ColorToAlphaColor(Settings().SelectedFrameColor));
    // With ThumbHeight 58, a ratio of 1.25 gives 72.5, cut to 72-pixel-wide thumbnails.
    SetAspectRatio(1.25);
}

int TTimeline::SlotFrame(int ASlot) const {
    const TSlot& Slot = FSlots.at(ASlot);
    return Slot.Visible ? Slot.Frame : -1;
}

QRect TTimeline::SlotRect(int ASlot) const {
    return QRect(FSlotX.at(ASlot), SlotY, FFrameDim.width(), FFrameDim.height());
}

// The bar is centred in the gap right of the thumbnail: with width 72 and spacing 7, X is the
// slot's left plus 72 plus round((7 - 5) / 2), so 73. It reaches 2 pixels above and below the
// thumbnail.
QRect TTimeline::BarRect(int ASlot) const {
    const int X = FSlotX.at(ASlot) + FFrameDim.width() + int(std::nearbyint((FSpacing - BarWidth) / 2));
    return QRect(X, SlotY - 2, BarWidth, FFrameDim.height() + 4);
}

// With a thumbnail 58 high this is 58 + 4 - 3 + 1 = 60.
int TTimeline::BarBottom() const {
    // Stroke 3: half of it is 1; the knob runs from 1 to bottom - 2.
    return (FFrameDim.height() + 4) - 3 + 1;
}

void TTimeline::SetAspectRatio(double ARatio) {
    Guarded("TTimeline.SetAspectRatio", [&] {
        FFrameDim = QSize(std::max(1, int(ThumbHeight * ARatio)), ThumbHeight);
        // Both bitmaps are reused for every thumbnail: the owner draws into FSSBmp at Quality
        // times the size, and the result lands in FFrameBmp.
        FSSBmp = QImage(FFrameDim * Quality, QImage::Format_ARGB32_Premultiplied);
        FFrameBmp = QImage(FFrameDim, QImage::Format_ARGB32_Premultiplied);
        // Emptying the slots makes ArrangeItems see a changed count and rebuild them all at the
        // new size.
        FSlots.clear();
        ArrangeItems();
        UpdateScrollBar();
        Draw();
    });
}

void TTimeline::resizeEvent(QResizeEvent*) {
    FScrollBar->setGeometry(1, height() - (ScrollBarHeight + 1), width() - 2, ScrollBarHeight);
    ArrangeItems();
}

void TTimeline::ArrangeItems() {
    Guarded("TTimeline.ArrangeItems", [&] {
        // Spacing and positions follow every width; the slots are rebuilt and redrawn only when
        // their count changes, otherwise only a repaint is asked for.
        const int Count = SlotCount(width(), FFrameDim.width());
        FSpacing = SlotSpacing(width(), FFrameDim.width(), Count);
        FSlotX = SlotPositions(width(), FFrameDim.width(), Count);
        if (Count != int(FSlots.size())) {
            FSlots.resize(Count);
            // The slot count feeds the scroll range, and a new range may move the bar's value;
            // that report must not shift slots that are being refilled here.
            FIgnoreScroll = true;
            UpdateScrollBar();
            FIgnoreScroll = false;
            Draw();
        }
        update();
    });
}

void TTimeline::SetNumFrames(int ANumFrames) {
    FNumFrames = std::max(ANumFrames, 0);
    UpdateScrollBar();
}

void TTimeline::UpdateScrollBar() {
    // Restoring the caller's flag rather than clearing it keeps ArrangeItems' own guard in force
    // after this returns.
    const bool Was = FIgnoreScroll;
    FIgnoreScroll = true;
    const int Excess = ScrollExcess(FNumFrames, NumSlots());
    // setRange clamps the current value into the new range and may emit valueChanged, which
    // FIgnoreScroll makes ScrollChanged drop. The bar shows only when some frames do not fit.
    FScrollBar->setRange(0, Excess);
    FScrollBar->setPageStep(1);
    FScrollBar->setVisible(Excess > 0);
    FIgnoreScroll = Was;
}

void TTimeline::Draw() {
    Guarded("TTimeline.Draw", [&] {
        // FOldPos and FLastScrollValue record the start so the next ScrollChanged measures its
        // shift from here and drops a repeated value.
        FStartFrame = FScrollBar->value();
        FOldPos = FStartFrame;
        FLastScrollValue = FStartFrame;
        for (int I = 0; I < NumSlots(); ++I) {
            TSlot& Slot = FSlots[I];
            const int Frame = FStartFrame + I;
            Slot.Frame = Frame;
            Slot.Visible = Frame < FNumFrames;
            if (Slot.Visible)
                DrawItem(I);
        }
        PositionFrameBevels(-1);
    });
}

void TTimeline::DrawItem(int ASlot) {
    if (!OnDrawFrame)
        return;
    TSlot& Slot = FSlots[ASlot];
    Slot.Visible = true;
    // The owner draws on white; ResampleBitmap then brings the large picture into the
    // thumbnail-size FFrameBmp.
    FSSBmp.fill(Qt::white);
    OnDrawFrame(FSSBmp, Slot.Frame);
    ResampleBitmap(FSSBmp, FFrameBmp);
    if (GetFrameTween && GetFrameTween(Slot.Frame) == 0) {
        // A frame that playback skips.
        QPainter Painter(&FFrameBmp);
        Painter.fillRect(QRect(0, 0, 11, 11), Qt::white);
        Painter.setPen(QColor(255, 0, 0));
        Painter.drawText(QRect(0, 0, 11, 11), Qt::AlignCenter, QStringLiteral("X"));
    }
    // FFrameBmp is overwritten for the next slot, so the slot keeps a deep copy.
    Slot.Image = FFrameBmp.copy();
    DrawWave(ASlot);
    ++FThumbnailsDrawn;
}

void TTimeline::DrawWave(int ASlot) {
    TSlot& Slot = FSlots[ASlot];
    // The waveform has one column per thumbnail pixel; with sound hidden, no callback or no frame
    // it is emptied, and PaintWave then fills only the background.
    if (FSoundShown && OnSoundPeaks && Slot.Visible)
        OnSoundPeaks(Slot.Frame, FFrameDim.width(), Slot.Wave);
    else
        Slot.Wave.clear();
}

void TTimeline::ShowSound(bool AShown, bool AMuted) {
    FSoundMuted = AMuted;
    if (AShown != FSoundShown) {
        FSoundShown = AShown;
        // The fixed height changes only when the strip is shown or hidden: 81, or 99 with the
        // waveform.
        setFixedHeight(Height + (AShown ? WaveHeight : 0));
    }
    for (int I = 0; I < NumSlots(); ++I)
        DrawWave(I);
    update();
}

QRect TTimeline::WaveRect(int ASlot) const {
    return QRect(FSlotX.at(ASlot), SlotY + FFrameDim.height() + 3, FFrameDim.width(), WaveHeight - 4);
}

void TTimeline::PaintWave(QPainter& APainter, int ASlot) const {
    const TSlot& Slot = FSlots[ASlot];
    const QRect R = WaveRect(ASlot);
    APainter.fillRect(R, palette().base());
    // Samples are 16-bit, so 65536 spans the strip: with 14 pixels, a peak of 32767 lies about 7
    // pixels above the middle.
    const double Middle = R.y() + R.height() / 2.0;
    const double Scale = R.height() / 65536.0;
    APainter.setPen(FSoundMuted ? palette().color(QPalette::Disabled, QPalette::Text)
                                : palette().color(QPalette::Highlight));
    for (std::size_t C = 0; C < Slot.Wave.size(); ++C) {
        const auto [Low, High] = Slot.Wave[C];
        const int X = R.x() + int(C);
        const int Top = int(std::floor(Middle - High * Scale));
        // Top rounds up the screen and Bottom down, and every column is at least one pixel, so a
        // silent column still shows a dot at the middle.
        const int Bottom = int(std::ceil(Middle - Low * Scale));
        APainter.drawLine(X, Top, X, std::max(Top, Bottom - 1));
    }
}

void TTimeline::ScrollChanged() {
    // A value already handled, an empty animation or a report during a range change is dropped.
    if (FIgnoreScroll || FNumFrames == 0 || FScrollBar->value() == FLastScrollValue)
        return;
    Guarded("TTimeline.ScrollChanged", [&] {
        FLastScrollValue = FScrollBar->value();
        FStartFrame = FScrollBar->value();
        // D is the shift in frames since the slots were last filled; a shift of a whole strip or
        // more leaves no picture to reuse, so it becomes 0 and Draw refills everything.
        int D = FStartFrame - FOldPos;
        const int N = NumSlots();
        if (std::abs(D) >= N)
            D = 0;
        if (D > 0) {
            // Moving right: each slot takes the picture of a slot to its right before that one changes.
            for (int J = 0; J < N; ++J) {
                // With 8 slots and D = 3, slots 0 to 4 take the pictures of slots 3 to 7 and slots
                // 5 to 7 are drawn anew. QImage copies share their pixels, so nothing reused is
                // rendered again.
                FSlots[J].Frame += D;
                FSlots[J].Visible = FSlots[J].Frame < FNumFrames;
                if (J >= N - D) {
                    DrawItem(J);
                } else {
                    FSlots[J].Image = FSlots[J + D].Image;
                    FSlots[J].Wave = FSlots[J + D].Wave;
                }
            }
            PositionFrameBevels(-1);
        } else if (D < 0) {
            for (int I = N - 1; I >= 0; --I) {
                FSlots[I].Frame += D;
                FSlots[I].Visible = FSlots[I].Frame < FNumFrames;
                if (I < -D) {
                    DrawItem(I);
                } else {
                    FSlots[I].Image = FSlots[I + D].Image;
                    FSlots[I].Wave = FSlots[I + D].Wave;
                }
            }
            PositionFrameBevels(-1);
        } else {
            Draw();
        }
        FOldPos = FStartFrame;
    });
}

void TTimeline::PositionFrameBevels(int ASelectedFrame) {
    // When a scroll value comes back, ScrollChanged refills the slots and calls here again with -1
    // to set bevels; if setValue's own valueChanged report has already done that, the explicit
    // call finds the value handled and returns.
    const int Scroll = ScrollToShow(ASelectedFrame, FStartFrame, NumSlots());
    if (Scroll >= 0) {
        FScrollBar->setValue(Scroll);
        ScrollChanged();
        return;
    }
    for (int I = 0; I < NumSlots(); ++I) {
        TSlot& Slot = FSlots[I];
        const bool Shown = FNumFrames > 0 && Slot.Visible;
        Slot.Bevel = Shown && IsFrameSelected && IsFrameSelected(Slot.Frame);
        Slot.Bar = Shown && GetFrameTween;
        // The slot being dragged keeps its knob where the pointer put it rather than where the
        // stored tween count would.
        if (Slot.Bar && FDragSlot != I)
            Slot.Slider = TweenToSlider(GetFrameTween(Slot.Frame));
    }
    update();
}

void TTimeline::Reset() {
    for (TSlot& Slot : FSlots)
        Slot = TSlot{};
    FOldPos = 0;
    FNumFrames = 0;
    PositionFrameBevels(-1);
}

void TTimeline::GoToEnd() {
    // The bar moves without a report, so no incremental shift happens; Draw then fills every slot
    // from the new value.
    FIgnoreScroll = true;
    FScrollBar->setValue(FScrollBar->maximum());
    FIgnoreScroll = false;
    Draw();
}

void TTimeline::UpdateBevelColor() {
    FBevelColor = QColor::fromRgba(ColorToAlphaColor(Settings().SelectedFrameColor));
    update();
}

void TTimeline::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().window());
    for (int I = 0; I < NumSlots(); ++I) {
        const TSlot& Slot = FSlots[I];
        if (!Slot.Visible)
            continue;
        const QRect R = SlotRect(I);
        if (Slot.Bevel) {
            Painter.setPen(QPen(FBevelColor, 3));
            Painter.drawRect(R.adjusted(-2, -2, 1, 1));
        }
        Painter.drawImage(R.topLeft(), Slot.Image);
        if (FSoundShown)
            PaintWave(Painter, I);
        if (!Slot.Bar)
            continue;
        const QRect Bar = BarRect(I);
        // Bar.width() / 2 is integer division, 5 / 2 = 2, and the extra 0.5 puts the antialiased
        // line on the middle column's centre.
        const double Cx = Bar.x() + Bar.width() / 2 + 0.5;
        const int Bottom = BarBottom();
        Painter.setRenderHint(QPainter::Antialiasing);
        if (Slot.Slider > 1) {
            Painter.setPen(QPen(QColor::fromRgba(0xFF00DD00), 3, Qt::SolidLine, Qt::RoundCap));
            Painter.drawLine(QPointF(Cx, Bar.y() + 1.5), QPointF(Cx, Bar.y() + Bottom + 0.5));
        }
        // The slider counts up from the foot, screen Y down from the top: with Bottom 60, a slider
        // of 58 is drawn at 2 and one of 1 at 59.
        const int Y = std::clamp(Bottom - Slot.Slider, 2, Bottom - 1);
        Painter.setPen(QPen(QColor::fromRgba(Slot.Slider > 1 ? 0xFF00AA00 : 0xFF80DD80), 5, Qt::SolidLine,
                            Qt::RoundCap));
        Painter.drawPoint(QPointF(Cx, Bar.y() + Y + 0.5));
        Painter.setRenderHint(QPainter::Antialiasing, false);
        // FLabelTag starts at 10 and falls by one a tick, so opacity stays full down to 5 and then
        // drops by 0.2 a tick to 0.
        if (I == FLabelSlot && FLabelTag >= 0) {
            Painter.setOpacity(std::min(1.0, FLabelTag * 0.2));
            Painter.setPen(QColor::fromRgba(0xFF00BB00));
            Painter.drawText(QPoint(Bar.x() - 5, Bar.y() + Bottom + 12), FLabelText);
            Painter.setOpacity(1);
        }
    }
}

QString TTimeline::HintAt(QPoint APos) const {
    // Frames are counted from 1 for the user: slot frame 0 shows as 1.
    const int Slot = SlotAt(APos);
    return Slot < 0 ? QString()
                    : Phrase(TPhraseType::MFrameNum) + ' ' + QString::number(FSlots[Slot].Frame + 1);
}

bool TTimeline::event(QEvent* AEvent) {
    if (AEvent->type() == QEvent::ToolTip) {
        auto* Help = static_cast<QHelpEvent*>(AEvent);
        const QString Hint = HintAt(Help->pos());
        // Away from a thumbnail any open tooltip is hidden; the event is consumed either way, so
        // QWidget adds nothing.
        if (Hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(Help->globalPos(), Hint, this);
        return true;
    }
    return QWidget::event(AEvent);
}

bool TTimeline::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FScrollBar && AEvent->type() == QEvent::Enter)
        setFocus();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TTimeline::wheelEvent(QWheelEvent* AEvent) {
    // Vertical wheels, failing that sideways ones; the delta's size is ignored, so any step moves
    // one frame and the bar clamps at its ends. Rolling away moves back.
    const int Delta = AEvent->angleDelta().y() != 0 ? AEvent->angleDelta().y() : AEvent->angleDelta().x();
    if (Delta != 0)
        FScrollBar->setValue(FScrollBar->value() + (Delta > 0 ? -1 : 1));
    AEvent->accept();
}

int TTimeline::SlotAt(QPoint APos) const {
    for (int I = 0; I < NumSlots(); ++I)
        if (FSlots[I].Visible && SlotRect(I).contains(APos))
            return I;
    return -1;
}

void TTimeline::SetSlider(int ASlot, int AValue) {
    FSlots[ASlot].Slider = AValue;
}

void TTimeline::mousePressEvent(QMouseEvent* AEvent) {
    // Bars are tested first, with a hit area 2 pixels wider on each side, then the waveform strip,
    // then thumbnails.
    const QPoint P = AEvent->position().toPoint();
    for (int I = 0; I < NumSlots(); ++I)
        if (FSlots[I].Visible && FSlots[I].Bar && BarRect(I).adjusted(-2, 0, 2, 0).contains(P) &&
            AEvent->button() == Qt::LeftButton) {
            FDragSlot = I;
            BarMove(P);
            return;
        }
    if (FSoundShown && AEvent->button() == Qt::LeftButton && OnSoundDrag)
        for (int I = 0; I < NumSlots(); ++I)
            if (FSlots[I].Visible && WaveRect(I).contains(P)) {
                FWaveDragSlot = I;
                FWaveDragX = P.x();
                return;
            }
    const int Slot = SlotAt(P);
    if (Slot < 0)
        return;
    if (AEvent->button() == Qt::RightButton) {
        // Stored before the menu opens, for its actions to read through PopupFrame.
        FPopupFrame = FSlots[Slot].Frame;
        if (FramePopupMenu)
            FramePopupMenu->popup(AEvent->globalPosition().toPoint());
    } else if (AEvent->button() == Qt::LeftButton && OnFrameClick) {
        OnFrameClick(FSlots[Slot].Frame, true);
    }
}

void TTimeline::mouseMoveEvent(QMouseEvent* AEvent) {
    if (FDragSlot >= 0)
        BarMove(AEvent->position().toPoint());
    else if (FWaveDragSlot >= 0)
        WaveMove(AEvent->position().toPoint().x(), false);
}

void TTimeline::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (FDragSlot >= 0)
        EndBarDrag();
    else if (FWaveDragSlot >= 0)
        WaveMove(AEvent->position().toPoint().x(), true);
}

void TTimeline::WaveMove(int AX, bool AEnd) {
    // A slot's width and the gap after it stand for the frame pressed and its in-betweens.
    const double Distance = (AX - FWaveDragX) / (FFrameDim.width() + FSpacing);
    const int Frame = FSlots[FWaveDragSlot].Frame;
    if (AEnd)
        FWaveDragSlot = -1;
    OnSoundDrag(Distance, Frame, AEnd);
}

void TTimeline::BarMove(QPoint APos) {
    const QRect Bar = BarRect(FDragSlot);
    const QPoint Local = APos - Bar.topLeft();
    // Straying more than 15 pixels outside the bar ends the drag and commits the knob's last
    // value.
    if (Local.x() < -BarDragMargin || Local.x() > Bar.width() + BarDragMargin || Local.y() < -BarDragMargin ||
        Local.y() > Bar.height() + BarDragMargin) {
        EndBarDrag();
        return;
    }
    const int Bottom = BarBottom();
    // Pixels up from the foot: with Bottom 60, the bar's top (Local.y 0) gives 61, clamped to 58,
    // and Local.y 60 gives 1.
    const int Value = std::clamp(Bottom + 1 - Local.y(), 1, Bottom - 2);
    SetSlider(FDragSlot, Value);
    const int Tween = SliderToTween(Value);
    // The label shows Tween - 1, with a leading space when Tween is 10 or less.
    FLabelText = (Tween <= 10 ? QStringLiteral(" ") : QString()) + QString::number(Tween - 1);
    FLabelSlot = FDragSlot;
    FLabelTag = 10;
    FFadeTimer.start();
    update();
}

void TTimeline::EndBarDrag() {
    const int Slot = FDragSlot;
    // The drag ends before OnSetValue, so a PositionFrameBevels it causes also resets this slot's
    // knob from the stored count.
    FDragSlot = -1;
    if (Slot >= 0 && OnSetValue)
        OnSetValue(FSlots[Slot].Frame, SliderToTween(FSlots[Slot].Slider), true, true);
}

void TTimeline::LabelFadeTick() {
    // Below 0 the label is no longer painted, and the timer waits for the next drag.
    if (--FLabelTag < 0)
        FFadeTimer.stop();
    update();
}
