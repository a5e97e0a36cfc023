/*
 * Makes the side panels' glyph buttons, fixed at 30 by 28 pixels and never taking focus, and
 * colour swatch icons drawn on a transparent square pixmap.
 */
#include "editor/panel/CommandButton.h"

#include "model/app/Captions.h"

#include "model/core/Common.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

QToolButton* CommandButton(const char* AGlyph, TPhraseType AHint, QWidget* AParent) {
    auto* Button = new QToolButton(AParent);
    Button->setText(QString::fromUtf8(AGlyph));
    BindToolTip(Button, AHint);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setFixedSize(30, 28);
    return Button;
}

QIcon ColorSwatch(TColor AColor, int ASize, const QRectF& ABox) {
    QPixmap Face(ASize, ASize);
    Face.fill(Qt::transparent);
    QPainter Painter(&Face);
    Painter.setPen(QColor(0x80, 0x80, 0x80));
    // ColorToAlphaColor turns the stored colour into the ARGB value that QColor::fromRgba takes;
    // the grey pen outlines ABox.
    Painter.setBrush(QColor::fromRgba(ColorToAlphaColor(AColor)));
    Painter.drawRect(ABox);
    return QIcon(Face);
}
