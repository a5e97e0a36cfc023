/*
 * Judges the theme dark when the window text is lighter than the window background; without a GUI
 * application, it answers light.
 */
#include "model/app/Theme.h"

#include <QGuiApplication>
#include <QPalette>

bool IsDarkTheme() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QPalette Palette = QGuiApplication::palette();
    return Palette.color(QPalette::Window).lightness() < Palette.color(QPalette::WindowText).lightness();
}
