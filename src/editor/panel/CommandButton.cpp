#include "editor/panel/CommandButton.h"

#include "editor/mainwindow/Captions.h"

#include <QToolButton>

QToolButton* CommandButton(const char* AGlyph, TPhraseType AHint, QWidget* AParent) {
    auto* Button = new QToolButton(AParent);
    Button->setText(QString::fromUtf8(AGlyph));
    BindToolTip(Button, AHint);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setFixedSize(30, 28);
    return Button;
}
