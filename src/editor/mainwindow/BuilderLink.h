#pragma once

// The main window's side of the type editors: the figure builder, opened as it
// was left, on the selected figure's type or on joined figures merged, and the
// text dialog; the new figures they hand back; and the canvas that follows the
// builder while it lies over the canvas.

#include "editor/canvas/ZoomView.h"
#include "editor/mainwindow/MainParts.h"

#include <QObject>

#include <cstdint>

class TActionTable;
class TFigureBuilderForm;
class TFigureControls;
class TTextForm;

class TBuilderLink : public QObject {
    Q_OBJECT
public:
    TBuilderLink(const TMainParts& AParts, TFigureControls& AControls);

    // Create Figure Type: the builder as it was left.
    void CreateFigureType();
    // Edit Figure Type (E): the builder on the selected figure's type, or the
    // text dialog on a text.
    void EditType();
    // Edit Joined Figures (Ctrl+E): the selected figure and those joined with
    // it, merged into one new type in the builder.
    void EditJoinedFigures();
    // The text dialog, for a new text (0) or on text type AType.
    void EditText(uint16_t AType);
    // A figure type file opens in the builder, to be looked at or changed.
    void OpenFigureFile(const QString& APath);

    void Contribute(TActionTable& ATable);

    TFigureBuilderForm* Builder;
    TTextForm* TextForm;

private:
    // Keeps the canvas's own view before the builder may take it over.
    void KeepCanvasView();
    // With the builder see-through over the canvas and Match Canvas Pan/Zoom on,
    // the canvas shows the page where the builder shows it; otherwise its own view.
    void AlignBuilderCanvas();

    const TMainParts& FParts;
    TZoomState FCanvasZoomSave;
    bool FCanvasAligned = false;
};
