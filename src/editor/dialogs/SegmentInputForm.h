#pragma once

// "Input Segment Values": exact numbers in place of a drag, for one segment
// (angle, bend, length, thickness), a figure's position and drawing order, or
// a frame's camera. Every accepted change goes at once to the caller's live
// update; the caller keeps a copy to go back to unless OK comes with changes.

#include <QDialog>
#include <QDoubleSpinBox>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class TFigures;

// The live update: in segment mode thickness, length, bend and angle (radians);
// for a position Y, X and the drawing position from 1; for the camera Y, X,
// scale and angle.
using TSegmentInputUpdate = std::function<void(float AThickness, float ALength, double ABend, double AAngle)>;

// A number box that reads and writes "." decimals whatever the locale and steps
// by its own step: a tenth of it with Shift in a box of decimals, and round
// from 180 to -180 in a wrapping box.
class TValueBox : public QDoubleSpinBox {
public:
    explicit TValueBox(QWidget* AParent);

    double WheelStep = 1;
    bool Wraps = false;

    void stepBy(int ASteps) override;
    QString textFromValue(double AValue) const override;
    double valueFromText(const QString& AText) const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    bool FFineStep = false;
};

class TSegmentInputForm : public QDialog {
    Q_OBJECT
public:
    explicit TSegmentInputForm(QWidget* AParent = nullptr);

    // Prepares the dialog for segment ASeg of figure AFig in AFigures, for the
    // figure's position when ASeg is negative, or for the frame's camera with IsCam.
    void Initialise(TFigures& AFigures, uint16_t AFig, int16_t ASeg, bool ShowThickness,
                    TSegmentInputUpdate ACallBack, bool IsCam);
    // After OK: whether anything changed, and whether it was the thickness alone.
    bool ValuesChanged() const { return FValuesChanged; }
    bool ThicknessChangedOnly() const { return FThicknessChangedOnly; }

    // The shown boxes, top to bottom.
    std::vector<TValueBox*> VisibleBoxes() const;
    // The shown boxes' texts joined with ":" go to the clipboard.
    void CopyValues();
    // Numbers from the clipboard go to the shown boxes, top to bottom.
    void PasteValues();

    TValueBox* AngleBox;
    TValueBox* BendBox;
    TValueBox* LengthBox;
    TValueBox* ThicknessBox;
    QLabel* AngleLabel;
    QLabel* BendLabel;
    QLabel* LengthLabel;
    QLabel* ThicknessLabel;
    QPushButton* OKButton;
    QToolButton* MenuButton;
    QAction* CopyAction;
    QAction* PasteAction;
    QAction* RelativeAngleAction;
    // The size of the main window's canvas when the dialog was last placed by it.
    QSize PlacedForCanvas;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;

private:
    void BoxChanged(TValueBox* ABox);
    void RelativeAngleToggled(bool AOn);
    void ShowAngleLabel();
    void LayOut(bool AAngleShown, bool APositionOrder);
    void SendUpdate();
    // The C and V keys; true when AEvent was one of them.
    bool ValueKey(QKeyEvent* AEvent);

    bool FIsCam = false;
    bool FIsSeg = false;
    uint16_t FigInitialised = 0;
    int16_t SegInitialised = -1;
    double FInitAngle = 0;
    double FInitBend = 0;
    float FInitLength = 0;
    float FInitThickness = 0;
    double FNewAngle = 0;
    double FNewBend = 0;
    float FNewLength = 0;
    float FNewThickness = 0;
    double FAngleAtAnchor = 0;
    TSegmentInputUpdate FUpdateMethod;
    bool FIgnoreChanges = false;
    bool FCapsDown = false;
    bool AngleChanged = false;
    bool BendChanged = false;
    bool LengthChanged = false;
    bool ThicknessChanged = false;
    bool FValuesChanged = false;
    bool FThicknessChangedOnly = false;
};
