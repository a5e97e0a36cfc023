#pragma once

// "Color", the one colour chooser of the program: basic and custom swatches, a
// hue and saturation field with a luminance bar, the values as HSL, RGB and hex,
// the opacity, and a picker that takes a colour from the screen.

#include "editor/dialogs/ColorChoice.h"

#include <QColor>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TColorField;

// A grid of swatches, 8 to a row, with a frame round the one last clicked.
class TSwatches : public QWidget {
public:
    TSwatches(int ACount, QWidget* AParent);
    std::function<TAlphaColor(int)> ColorAt;
    std::function<void(int, Qt::MouseButton)> Clicked;
    int Marked = -1;
    QRect SwatchRect(int AIndex) const;
    int SwatchAt(QPoint APoint) const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    int FCount;
};

class TColorForm : public QDialog {
    Q_OBJECT
public:
    explicit TColorForm(QWidget* AParent);

    // Shows the dialog from AInitial; the colour on OK. Without AWithAlpha the
    // opacity is hidden and the answer is opaque.
    std::optional<QColor> Ask(QColor AInitial, bool AWithAlpha);

    TAlphaColor Color() const { return FChoice.Color; }
    void SetColor(TAlphaColor AColor);
    TColorChoice& Choice() { return FChoice; }

    // The picture the picker shows; a test may replace it.
    std::function<QImage()> Capture;

    QSpinBox* HueBox;
    QSpinBox* SatBox;
    QSpinBox* LumBox;
    QSpinBox* RedBox;
    QSpinBox* GreenBox;
    QSpinBox* BlueBox;
    QSpinBox* OpacityBox;
    QLineEdit* HexEdit;
    QPushButton* AddCustomButton;
    QToolButton* PickerButton;
    TSwatches* BasicSwatches;
    TSwatches* CustomSwatches;

    void PickFromScreen();

private:
    // The window's parts, built once by the constructor.
    void BuildSwatches();
    void BuildValueBoxes();
    void ConnectValueBoxes();
    void LayOut();
    // Every control from the colour; AFromHsl keeps the HSL boxes as typed.
    void ShowColor(bool AFromHsl = false);
    void LoadCustom();
    void SaveCustom();

    TColorChoice FChoice;
    TColorField* FField;
    QWidget* FColorBox;
    bool FUpdating = false;
};

// Asks for a colour with the program's colour dialog, over AParent's window.
std::optional<QColor> ChooseColour(QWidget* AParent, QColor AInitial, bool AWithAlpha = true);
