#pragma once

// A frame's virtual camera: a rectangle the size of the animation area that can be
// moved, turned and scaled over the scene. Played and exported frames show what it covers.

#include "model/core/GlobalTypes.h"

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

    // Maps the camera's own rectangle (0, 0, AnimWidth, AnimHeight) to where it lies
    // in the scene; cached per camera value.
    QTransform Transform() const;
    // Maps the scene to what the camera shows.
    QTransform Inverse() const;
    // The scene box around the turned camera rectangle.
    TRectF ViewRect() const;

    // Handle drags; AScale is the canvas zoom.
    TCameraHandle HandleAtPosition(TPointF APos, float AScale) const;
    bool MouseDown(TPointF APos, float AScale);
    void SetMouseAtHandle(float AScale);
    // With DoLock, a move drag begun with Ctrl held (ACtrlDown) keeps to its first axis.
    bool MouseMove(TPointF APos, float AScale, bool DoLock, bool ACtrlDown = false);
    void MouseUp();

    void Draw(QPainter& ACanvas, float AOpacity, bool IsGrey) const;
};

enum class TAxisLock : uint8_t { none, horizontal, vertical };

// The drag in progress on the edit frame's camera, and the last transforms worked out.
struct TCameraState {
    TCameraHandle Handle = TCameraHandle::none;
    TPointF LastPos;
    TAxisLock Lock = TAxisLock::none;
    // Set by the editor once the camera moved during the current drag.
    bool CameraMoved = false;

    struct TCached {
        bool Valid = false;
        TCamera Camera;
        int Width = 0;
        int Height = 0;
        QTransform Matrix;
    };
    TCached Transform;
    TCached Inverse;

    void Reset() { *this = TCameraState(); }
};

TCameraState& CameraState();
