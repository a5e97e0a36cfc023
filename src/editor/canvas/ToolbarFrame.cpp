/*
 * Builds and places the floating bar over the host: a row of checkable tool buttons from the given
 * list, an alignment button, and a separate show button that slides the bar in and out. Clicks go
 * through ButtonClick, which asks PressTool for the new tool set so clashing tools release, then
 * checks the buttons to match and signals each change. Place positions the bar and show button
 * from FAlign and FShown. It runs after each such change, after each slide, and on every host
 * resize, which the event filter catches. FVisible overrides both: while it is off, neither the
 * bar nor its show button is visible.
 */
#include "editor/canvas/ToolbarFrame.h"

#include "model/app/Captions.h"

#include "model/app/MultiLanguage.h"
#include "model/app/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>

namespace {
// The rounded, half see-through bar.
class TToolBarBack : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.setRenderHint(QPainter::Antialiasing);
        // Dark under the dark theme's light glyphs.
        const bool Dark = IsDarkTheme();
        // The top byte is alpha, so the fill lets the canvas show through while the border is
        // opaque.
        Painter.setPen(QColor::fromRgba(Dark ? 0xFF545454 : 0xFFCCCCCC));
        Painter.setBrush(QColor::fromRgba(Dark ? 0xB0303030 : 0xB0F0F0F0));
        // The rectangle is inset by half a pixel so the one-pixel border falls on whole pixels
        // inside the widget.
        Painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

struct TToolLook {
    TTool Tool;
    const char* Glyph;
    TPhraseType Hint;
};
constexpr TToolLook Looks[] = {
    {ttStretch, "\u21D4", TPhraseType::MToolStretch}, {ttBend, "\u2312", TPhraseType::MToolBend},
    {ttSnap, "\u2295", TPhraseType::MToolSnap},       {ttEditMode, "\u270E", TPhraseType::MToolEditMode},
    {ttIsolate, "\u25CE", TPhraseType::MToolIsolate}, {ttRotate, "\u21BB", TPhraseType::MToolRotate},
    {ttScale, "\u2922", TPhraseType::MToolScale},     {ttReach, "\u2197", TPhraseType::MToolReach},
    {ttPath, "\u223F", TPhraseType::MToolPath},       {ttGhosts, "\u2261", TPhraseType::MToolGhosts},
};

// A tool with no entry falls back to the first look, Stretch's glyph and hint.
const TToolLook& LookOf(TTool ATool) {
    for (const TToolLook& Look : Looks)
        if (Look.Tool == ATool)
            return Look;
    return Looks[0];
}

constexpr int ButtonWidth = 30;

constexpr int SlideMilliseconds = 200;
} // namespace

TToolbarFrame::TToolbarFrame(QWidget* AHost, std::span<const TTool> ATools)
    : QObject(AHost), FHost(AHost), FToolList(ATools.begin(), ATools.end()) {
    FBar = new TToolBarBack(AHost);
    FBar->setObjectName(QStringLiteral("ToolBar"));
    // The margins with some room to spare, two pixels between the buttons, the position button last.
    const int Buttons = int(FToolList.size()) + 1;
    // The 21 covers the 6+6 margins plus slack, then 30 per button and 2 between. With the 7
    // default tools, 8 buttons give 21+240+14 = 275 pixels.
    FBar->resize(21 + Buttons * ButtonWidth + (Buttons - 1) * 2, BarHeight);
    auto* Row = new QHBoxLayout(FBar);
    Row->setContentsMargins(6, 2, 6, 2);
    Row->setSpacing(2);
    for (int I = 0; I < int(FToolList.size()); ++I) {
        const TToolLook& Look = LookOf(FToolList[I]);
        auto* Button = new QToolButton(FBar);
        Button->setText(QString::fromUtf8(Look.Glyph));
        BindToolTip(Button, Look.Hint);
        Button->setCheckable(true);
        Button->setAutoRaise(true);
        Button->setFocusPolicy(Qt::NoFocus);
        Button->setFixedSize(ButtonWidth, 28);
        // The index is captured, not the tool; ButtonClick maps it back through FToolList.
        connect(Button, &QToolButton::clicked, this, [this, I](bool APressed) { ButtonClick(I, APressed); });
        FButtons.push_back(Button);
        Row->addWidget(Button);
    }
    FAlignButton = new QToolButton(FBar);
    FAlignButton->setObjectName(QStringLiteral("AlignLButton"));
    FAlignButton->setText(QStringLiteral("\u21C6"));
    BindToolTip(FAlignButton, TPhraseType::MToolPosition);
    FAlignButton->setAutoRaise(true);
    FAlignButton->setFocusPolicy(Qt::NoFocus);
    FAlignButton->setFixedSize(ButtonWidth, 28);
    // Left, then right, then the centre.
    connect(FAlignButton, &QToolButton::clicked, this, [this] {
        SetAlign(FAlign == 0 ? 2 : FAlign == 2 ? 1 : 0);
    });
    Row->addWidget(FAlignButton);

    // The show button is a child of the host, not the bar, so it stays in view while the bar
    // slides out of sight.
    FShowButton = new QToolButton(AHost);
    FShowButton->setObjectName(QStringLiteral("ShowToolbarButton"));
    FShowButton->setFocusPolicy(Qt::NoFocus);
    // Framed, so that it stands out on any drawing.
    FShowButton->setFixedSize(22, 14);
    BindToolTip(FShowButton, TPhraseType::MToolShow);
    connect(FShowButton, &QToolButton::clicked, this, &TToolbarFrame::ShowToolbarButtonClick);

    // Only the bar's position is animated. When the slide ends, the bar is hidden if it went up,
    // and Place settles both widgets.
    FSlide = new QPropertyAnimation(FBar, "pos", this);
    FSlide->setDuration(SlideMilliseconds);
    connect(FSlide, &QPropertyAnimation::finished, this, [this] {
        FBar->setVisible(FShown && FVisible);
        Place();
    });
    // The bar's left edge depends on the host's width, so host resizes must reach Place.
    AHost->installEventFilter(this);
    Place();
}

void TToolbarFrame::SetTools(TTools AValue) {
    FTools = AValue;
    for (std::size_t I = 0; I < FButtons.size(); ++I)
        FButtons[I]->setChecked(FTools & FToolList[I]);
}

void TToolbarFrame::ButtonClick(int AIndex, bool APressed) {
    // Before lets the loop find the tools this press released. For example, with Rotate on,
    // pressing Stretch sends ButtonChanged(false) for Rotate first, then true for Stretch. A
    // release clears only its own bit, so only the clicked signal goes out.
    const TTools Before = FTools;
    SetTools(::PressTool(FTools, FToolList[AIndex], APressed));
    for (int I = 0; I < int(FButtons.size()); ++I)
        if (I != AIndex && (Before & FToolList[I]) && !(FTools & FToolList[I]))
            emit ButtonChanged(I, false);
    emit ButtonChanged(AIndex, APressed);
}

void TToolbarFrame::PressTool(TTool ATool, bool APressed) {
    // Every button holding that tool gets the click; a tool not in the list does nothing.
    for (int I = 0; I < int(FToolList.size()); ++I)
        if (FToolList[I] == ATool)
            ButtonClick(I, APressed);
}

void TToolbarFrame::SetShown(bool AValue) {
    // A running slide is stopped so that Place can move the bar at once and the slide's end
    // handler does not act afterwards.
    FSlide->stop();
    FShown = AValue;
    FBar->setVisible(FShown && FVisible);
    Place();
    emit ShownChanged(FShown);
}

// Slides the bar up out of sight, or down into place.
void TToolbarFrame::ShowToolbarButtonClick() {
    FShown = !FShown;
    const QPoint Down(BarLeft(), 0);
    // At -BarHeight-1, that is -33, the bar sits one pixel above the host's top, wholly out of
    // view.
    const QPoint Up(BarLeft(), -BarHeight - 1);
    FSlide->stop();
    FSlide->setStartValue(FShown ? Up : Down);
    FSlide->setEndValue(FShown ? Down : Up);
    // The bar is made visible for the slide in either direction; when hiding, the finished handler
    // hides it at the end.
    FBar->setVisible(FVisible);
    FSlide->start();
    // While the slide runs, Place leaves the bar where the animation has it and moves only the
    // show button.
    Place();
    emit ShownChanged(FShown);
}

void TToolbarFrame::SetAlign(int AValue) {
    // Out-of-range values are clamped, so 5 becomes right and -1 left.
    FAlign = qBound(0, AValue, 2);
    Place();
    emit AlignChanged(FAlign);
}

void TToolbarFrame::MakeInvisible(bool AIsVisible) {
    FVisible = AIsVisible;
    FBar->setVisible(FShown && FVisible);
    FShowButton->setVisible(FVisible);
}

int TToolbarFrame::BarLeft() const {
    // Free is 0 when the bar is wider than the host, so the bar then sits at the left whatever the
    // alignment. With a host of 500 and a bar of 275, centre gives 112 and right gives 225.
    const int Free = std::max(0, FHost->width() - FBar->width());
    return FAlign == 0 ? 0 : FAlign == 1 ? Free / 2 : Free;
}

// The bar at the top, where its alignment puts it; its show button under the
// bar's left end while shown, or at the top edge while hidden.
void TToolbarFrame::Place() {
    if (FSlide->state() != QAbstractAnimation::Running)
        FBar->move(BarLeft(), FShown ? 0 : -BarHeight - 1);
    FShowButton->setText(FShown ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"));
    if (FShown) {
        // The 14-pixel button starts 3 pixels above the bar's bottom, so it overlaps the bar
        // slightly.
        FShowButton->move(BarLeft() + 1, BarHeight - 3);
    } else {
        const int Free = std::max(0, FHost->width() - FShowButton->width());
        // While hidden, the button follows the bar's alignment along the top edge, measured by its
        // own width.
        FShowButton->move(FAlign == 0 ? 0 : FAlign == 1 ? Free / 2 : Free, 0);
    }
    // Both are raised above the host's other children, such as the drawing surface.
    FBar->raise();
    FShowButton->raise();
}

bool TToolbarFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FHost && AEvent->type() == QEvent::Resize)
        Place();
    // The event is always passed on, so the host still handles its own resize.
    return QObject::eventFilter(AWatched, AEvent);
}
