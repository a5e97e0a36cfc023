/*
 * Puts the left panel beside a column of the timeline over the canvas; the column takes the row's
 * spare width and the canvas takes the column's spare height.
 */
#include "editor/mainwindow/WindowLayout.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

void LayOutEditorWindow(QMainWindow& AWindow, QWidget* ACentral, QWidget* ALeftPanel, QWidget* ATimeline,
                        QWidget* ACanvas) {
    auto* Row = new QHBoxLayout(ACentral);
    Row->setContentsMargins(4, 4, 8, 4);
    Row->setSpacing(4);
    Row->addWidget(ALeftPanel);
    auto* Right = new QVBoxLayout;
    Right->setSpacing(4);
    Right->addWidget(ATimeline);
    Right->addWidget(ACanvas, 1);
    Row->addLayout(Right, 1);
    AWindow.setCentralWidget(ACentral);
}
