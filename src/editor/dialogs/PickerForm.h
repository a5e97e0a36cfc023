#pragma once

// The colour picker: a picture of the screen laid over the whole screen, where
// a click takes the colour under the pointer. Any key, or the window losing the
// focus, leaves it with nothing picked.

#include "model/core/GlobalTypes.h"

#include <QDialog>
#include <QImage>

class TPickerForm : public QDialog {
    Q_OBJECT
public:
    explicit TPickerForm(QWidget* AParent);

    void SetBitmap(const QImage& APicture);
    TAlphaColor Color() const { return FColor; }
    // The colour at a point of the window.
    void PointAt(QPoint APoint);
    // The first answer stands: closing deactivates the window, which must not undo a pick.
    void done(int AResult) override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    QImage FPicture;
    TAlphaColor FColor = 0xFF000000;
    QPoint FPointer{-1, -1};
    bool FPressed = false;
    bool FWasActive = false;
    bool FAnswered = false;
};

// A picture to pick from: the whole screen where the window system lets a
// program read it (X11); elsewhere the window AWindow itself, after saying so.
QImage CaptureScreen(QWidget* AWindow);
