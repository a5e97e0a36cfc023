#pragma once

// The floating toolbar over the canvas: latching tools that stand in for the
// modifier keys (and, in the main window, the posing aids), a button that moves the bar left, right or to the
// centre, and a small button that slides the bar out of sight and back. The bar and its show button are
// children of the host; the rest of the host's top edge stays the canvas's own, for the mouse too.

#include "editor/canvas/Tools.h"

#include <QObject>

#include <span>
#include <vector>

class QPropertyAnimation;
class QToolButton;
class QWidget;

class TToolbarFrame : public QObject {
    Q_OBJECT
public:
    static constexpr int BarHeight = 32;

    // ATools: the buttons, left to right.
    explicit TToolbarFrame(QWidget* AHost, std::span<const TTool> ATools = ToolButtons);

    TTools Tools() const { return FTools; }
    void SetTools(TTools AValue);
    bool GetShown() const { return FShown; }
    // Shows or hides the bar at once.
    void SetShown(bool AValue);
    // 0 left, 1 centre, 2 right.
    int Align() const { return FAlign; }
    void SetAlign(int AValue);
    // Off while playback runs: the bar and its button both go.
    void MakeInvisible(bool AIsVisible);

    QWidget* Bar() const { return FBar; }
    int ButtonCount() const { return int(FButtons.size()); }
    QToolButton* Button(int AIndex) const { return FButtons[AIndex]; }
    TTool ToolAt(int AIndex) const { return FToolList[AIndex]; }
    // Turns a tool on or off as its button would.
    void PressTool(TTool ATool, bool APressed);
    QToolButton* AlignButton() const { return FAlignButton; }
    QToolButton* ShowToolbarButton() const { return FShowButton; }

signals:
    // A tool went on or off: each tool released by the click first, then the one clicked.
    void ButtonChanged(int AIndex, bool APressed);
    void ShownChanged(bool AShown);
    void AlignChanged(int AAlign);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QWidget* FHost;
    QWidget* FBar;
    std::vector<TTool> FToolList;
    std::vector<QToolButton*> FButtons;
    QToolButton* FAlignButton;
    QToolButton* FShowButton;
    QPropertyAnimation* FSlide;
    TTools FTools = 0;
    bool FShown = true;
    bool FVisible = true;
    int FAlign = 1;

    void ButtonClick(int AIndex, bool APressed);
    void ShowToolbarButtonClick();
    void Place();
    int BarLeft() const;
};
