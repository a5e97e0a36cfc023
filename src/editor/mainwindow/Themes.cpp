/*
 * Builds the dark palette and switches the application between it and the style's standard
 * palette.
 */
#include "editor/mainwindow/Themes.h"

#include "model/app/Settings.h"
#include "model/app/Theme.h"

#include <QApplication>
#include <QStyle>

QPalette DarkPalette() {
    QPalette P;
    const QColor Text(0xF0, 0xF0, 0xF0);
    const QColor Faded(0x7A, 0x7A, 0x7A);
    P.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    P.setColor(QPalette::WindowText, Text);
    P.setColor(QPalette::Base, QColor(0x36, 0x36, 0x36));
    P.setColor(QPalette::AlternateBase, QColor(0x3E, 0x3E, 0x3E));
    P.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30));
    P.setColor(QPalette::ToolTipText, Text);
    P.setColor(QPalette::PlaceholderText, Faded);
    P.setColor(QPalette::Text, Text);
    P.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    P.setColor(QPalette::ButtonText, Text);
    P.setColor(QPalette::BrightText, QColor(0xFF, 0x55, 0x55));
    P.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    P.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    P.setColor(QPalette::Mid, QColor(0x54, 0x54, 0x54));
    P.setColor(QPalette::Dark, QColor(0x24, 0x24, 0x24));
    P.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    P.setColor(QPalette::Highlight, QColor(0x2F, 0x65, 0xCA));
    P.setColor(QPalette::HighlightedText, Qt::white);
    P.setColor(QPalette::Link, QColor(0x5A, 0x9B, 0xE6));
    // Disabled text in all three text roles uses the same grey as placeholder text.
    for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        P.setColor(QPalette::Disabled, Role, Faded);
    return P;
}

void UpdateTheme(bool ADark) {
    // The canvas surround colour is written on every call, before the early return, so it follows
    // ADark even when the palette already matches.
    Settings().OutsideColor = ADark ? 0xFF3E3E3E : 0xFFF0F0F0;
    // The palette is replaced only when the current theme, as IsDarkTheme reports it, differs.
    if (IsDarkTheme() == ADark)
        return;
    QApplication::setPalette(ADark ? DarkPalette() : QApplication::style()->standardPalette());
}
