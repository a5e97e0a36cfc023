#pragma once

// The editors' window layout: the left panel, and the timeline over the canvas.

class QMainWindow;
class QWidget;

// Lays out ACentral, the window's central widget, which holds the parts.
void LayOutEditorWindow(QMainWindow& AWindow, QWidget* ACentral, QWidget* ALeftPanel, QWidget* ATimeline,
                        QWidget* ACanvas);
