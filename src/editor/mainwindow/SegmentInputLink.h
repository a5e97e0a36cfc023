#pragma once

// "Input Segment Values" (key I): exact values for the segment, figure position
// or camera the pointer is on, or for what was dragged or selected last, with
// the canvas following every change in the dialog.

#include "editor/mainwindow/MainParts.h"
#include "session/SegmentInputCommand.h"

#include <QObject>

#include <optional>

class QAction;
class TActionTable;
class TSegmentInputForm;

class TSegmentInputLink : public QObject {
    Q_OBJECT
public:
    explicit TSegmentInputLink(const TMainParts& AParts);

    void InputSegmentValues();

    void Contribute(TActionTable& ATable);
    // The Edit menu names what the command would take as it opens.
    void Attach(const TActionTable& ATable);

    TSegmentInputForm* SegmentInput;

private:
    // What the command would take; the pointer counts with AUnderMouse.
    std::optional<TSegmentInputTarget> Target(bool AUnderMouse) const;
    void ShowCaption();

    const TMainParts& FParts;
    QAction* FAction = nullptr;
};
