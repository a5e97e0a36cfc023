#pragma once

// A frame's virtual camera: a rectangle the size of the animation area that can be
// moved, turned and scaled over the scene. Played and exported frames show what it covers.

#include "model/core/GlobalTypes.h"

#include <QSizeF>
#include <QTransform>

class QPainter;

// The smallest camera scale anywhere.
inline constexpr float CameraMinScale = 0.0001f;
// Corner handles, in screen pixels.
inline constexpr float CameraHandleSize = 6;

enum class TCameraHandle : uint8_t { none, mov, rot, sc1, sc2 };

struct TCamera {
    TPointF Pos;      // displacement from the home position
    double Angle = 0; // clockwise on screen
    float Scale = 1;  // above 1 the camera sees more

    void Reset() { *this = TCamera(); }
    bool IsDefault() const;
    void Assign(const TCamera& ASource) { *this = ASource; }
    bool IsEqual(const TCamera& ACam) const;
    // The change that turns ACam into this camera, and applying such a change.
    TCamera Difference(const TCamera& ACam) const;
    void Offset(const TCamera& ACamDelta);

    // AArea is the animation's size, the camera's own rectangle.
    // Maps the camera's own rectangle (0, 0, width, height) to where it lies in the scene.
    QTransform Transform(QSizeF AArea) const;
    // Maps the scene to what the camera shows.
    QTransform Inverse(QSizeF AArea) const;
    // The scene box around the turned camera rectangle.
    TRectF ViewRect(QSizeF AArea) const;
    // The corner handle under APos; AScale is the canvas zoom.
    TCameraHandle HandleAtPosition(TPointF APos, float AScale, QSizeF AArea) const;
    // Where the centre of AHandle lies in the scene.
    TPointF HandlePosition(TCameraHandle AHandle, float AScale, QSizeF AArea) const;

    void Draw(QPainter& ACanvas, float AOpacity, bool IsGrey, QSizeF AArea) const;
};

enum class TAxisLock : uint8_t { none, horizontal, vertical };

// A drag of a camera's handle, owned by whatever drives the drag.
class TCameraDrag {
public:
    // Starts a drag when APos is on a handle of ACamera.
    bool Down(const TCamera& ACamera, TPointF APos, float AScale, QSizeF AArea);
    // Starts the drag from the centre of the handle taken (the arrow keys' drags).
    void SetAtHandle(const TCamera& ACamera, float AScale, QSizeF AArea);
    // With DoLock, a move drag begun with Ctrl held (ACtrlDown) keeps to its first axis.
    bool Move(TCamera& ACamera, TPointF APos, float AScale, QSizeF AArea, bool DoLock,
              bool ACtrlDown = false);
    void Up() { FHandle = TCameraHandle::none; }

    TCameraHandle Handle() const { return FHandle; }
    TPointF LastPos() const { return FLastPos; }
    // Whether the camera moved since the drag began.
    bool Moved() const { return FMoved; }
    void ClearMoved() { FMoved = false; }

private:
    TCameraHandle FHandle = TCameraHandle::none;
    TPointF FLastPos;
    TAxisLock FLock = TAxisLock::none;
    bool FMoved = false;
};
