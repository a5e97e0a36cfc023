/*
 * Runs a full-screen colour pick. SetBitmap loads a captured picture and spreads the window over
 * the primary screen. Mouse events pass the pointer to PointAt, which maps it into the picture and
 * reads the colour there, and paintEvent draws that colour as a swatch beside the pointer. A
 * release after a press in this window accepts. Any key, or losing activation after having been
 * active, rejects, and done lets only the first of these answers through. CaptureScreen supplies
 * the picture.
 */
#include "editor/dialogs/PickerForm.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

TPickerForm::TPickerForm(QWidget* AParent) : QDialog(AParent, Qt::FramelessWindowHint) {
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
}

void TPickerForm::SetBitmap(const QImage& APicture) {
    FPicture = APicture.convertToFormat(QImage::Format_ARGB32);
    // Every flag goes back to its start, so a form used again carries no pointer, press,
    // activation or answer over from the last pick.
    FPointer = {-1, -1};
    FPressed = false;
    FWasActive = false;
    FAnswered = false;
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        setGeometry(Screen->geometry());
}

void TPickerForm::PointAt(QPoint APoint) {
    FPointer = APoint;
    if (!FPicture.isNull() && width() > 0 && height() > 0) {
        // Window coordinates are scaled to the picture, whose size may differ from the window's.
        // With a window 1920 wide and a picture 3840 wide, X 100 reads pixel 200. The clamp keeps
        // the last row and column in range.
        const int X = std::clamp(APoint.x() * FPicture.width() / width(), 0, FPicture.width() - 1);
        const int Y = std::clamp(APoint.y() * FPicture.height() / height(), 0, FPicture.height() - 1);
        // Alpha is forced to full, so even a transparent pixel gives an opaque colour.
        FColor = FPicture.pixel(X, Y) | 0xFF000000;
    }
    update();
}

void TPickerForm::done(int AResult) {
    if (FAnswered)
        return;
    FAnswered = true;
    QDialog::done(AResult);
}

void TPickerForm::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.drawImage(rect(), FPicture);
    if (FPointer.x() < 0)
        return;
    // The swatch beside the pointer, framed so that it shows on any colour.
    const int R = (FColor >> 16) & 0xFF, G = (FColor >> 8) & 0xFF, B = FColor & 0xFF;
    // The sum of the largest and smallest channel sets the frame colour. Red (255,0,0) sums to 255
    // and gets a black frame; navy (0,0,128) sums to 128 and gets a white one.
    const bool Dark = std::max({R, G, B}) + std::min({R, G, B}) < 202;
    Painter.setPen(Dark ? Qt::white : Qt::black);
    Painter.setBrush(QColor::fromRgba(FColor));
    Painter.drawRect(FPointer.x() + 24, FPointer.y() - 20, 20, 20);
}

void TPickerForm::mouseMoveEvent(QMouseEvent* AEvent) {
    PointAt(AEvent->position().toPoint());
}

void TPickerForm::mousePressEvent(QMouseEvent* AEvent) {
    // A release picks only when the press also came to this window.
    FPressed = true;
    PointAt(AEvent->position().toPoint());
}

void TPickerForm::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (!FPressed)
        return;
    PointAt(AEvent->position().toPoint());
    accept();
}

void TPickerForm::keyPressEvent(QKeyEvent*) {
    reject();
}

void TPickerForm::changeEvent(QEvent* AEvent) {
    QDialog::changeEvent(AEvent);
    if (AEvent->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Another window took over: nothing is picked, and nothing stays held.
    if (isActiveWindow())
        FWasActive = true;
    else if (FWasActive)
        reject();
}

void TPickerForm::hideEvent(QHideEvent* AEvent) {
    QDialog::hideEvent(AEvent);
    // The screen-sized picture is dropped as soon as the window hides.
    FPicture = QImage();
}

QImage CaptureScreen(QWidget* AWindow) {
    // Only on xcb is the whole screen grabbed. If that fails, or on any other platform, the user
    // is told, and the program's own top-level window is grabbed instead.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (QScreen* Screen = QGuiApplication::primaryScreen()) {
            const QImage Picture = Screen->grabWindow(0).toImage();
            if (!Picture.isNull())
                return Picture;
        }
    Asker().Inform(Phrase(TPhraseType::MScreenUnreadable));
    return AWindow ? AWindow->window()->grab().toImage() : QImage();
}
