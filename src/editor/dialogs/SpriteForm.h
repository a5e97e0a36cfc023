#pragma once

// "Set Sprite Handles": the two points of a picture that a picture segment runs
// between, dragged on the picture or moved a pixel at a time with the arrow keys.

#include "model/core/GlobalTypes.h"
#include "model/objects/SpriteUnit.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class TSpriteCanvas;

// The two handles on a picture of AWidth x AHeight pixels: each stays on the
// picture and at least MinDistance pixels from the other.
struct TSpriteHandles {
    static constexpr float MinDistance = 4;
    TPointF Anchor;
    TPointF End;
    int Width = 0;
    int Height = 0;

    // Moves handle 0 (the anchor) or 1 (the end) toward APoint; false when it
    // would come too close to the other.
    bool Move(int AHandle, TPointF APoint);
    // The direction from anchor to end, in degrees, clockwise on the screen.
    double AngleDegrees() const;
};

class TSpriteForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int Margin = 16;

    explicit TSpriteForm(QWidget* AParent);

    // Reads the picture; false, with a message, when it cannot be a sprite.
    bool LoadImage(const QString& APath);
    // Lays the dialog out for the picture and shows it; true on OK.
    bool Initialise();

    const TSprite& Sprite() const { return FSprite; }
    const TSpriteHandles& Handles() const { return FHandles; }
    int Selected() const { return FSelected; }
    // A handle dragged to APoint of the picture, or moved by the arrow keys.
    void MoveHandle(int AHandle, TPointF APoint);
    void Select(int AHandle);

    QLabel* AnchorLabel;
    QLabel* EndPtLabel;
    QLabel* AngleLabel;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void ShowHandles();

    QImage FSourceBitmap;
    TSprite FSprite;
    TSpriteHandles FHandles;
    int FSelected = 0;
    TSpriteCanvas* FCanvas;
    QScrollArea* FScrollBox;
};
