/*
 * Implements the frame camera's geometry and editing: comparing and combining cameras, mapping
 * between the camera's rectangle and the scene, finding and dragging its corner handles, and
 * drawing it. Transform and Inverse both pivot about the centre of the area, and ViewRect, the
 * handle positions and Draw all build on Transform. A TCameraDrag starts with Down or SetAtHandle,
 * is fed by Move and ends with Up. Move changes only the camera passed to it, and the drag keeps
 * the last position and the axis lock between calls.
 */
#include "animation/CameraUnit.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
TPointF Mapped(const QTransform& M, double X, double Y) {
    const QPointF P = M.map(QPointF(X, Y));
    return {float(P.x()), float(P.y())};
}

} // namespace

bool TCamera::IsDefault() const {
    // Position is compared exactly, the angle within 1e-12 of zero, and the scale with SameSingle.
    return Pos.X == 0 && Pos.Y == 0 && std::abs(Angle) <= 1e-12 && SameSingle(Scale, 1);
}

bool TCamera::IsEqual(const TCamera& ACam) const {
    return SameSingle(Pos.X, ACam.Pos.X) && SameSingle(Pos.Y, ACam.Pos.Y) && SameSingle(Scale, ACam.Scale) &&
           SameDouble(Angle, ACam.Angle);
}

TCamera TCamera::Difference(const TCamera& ACam) const {
    double Mine = Angle, Theirs = ACam.Angle;
    // The two angles are aligned before they are subtracted, so the delta is taken between the
    // aligned values. Offset wraps the sum again.
    AlignAngles(Mine, Theirs);
    TCamera Delta;
    Delta.Pos = Pos - ACam.Pos;
    Delta.Angle = Mine - Theirs;
    // Equal scales give exactly 1, which Offset then skips. Otherwise the result is a ratio with
    // the divisor floored at CameraMinScale, so 2 against 0.5 gives 4.
    Delta.Scale = Scale == ACam.Scale ? 1 : Scale / std::max(ACam.Scale, CameraMinScale);
    return Delta;
}

void TCamera::Offset(const TCamera& ACamDelta) {
    Pos = Pos + ACamDelta.Pos;
    Angle = WrapAngle(Angle + ACamDelta.Angle);
    if (ACamDelta.Scale != 1)
        Scale = std::max(Scale * ACamDelta.Scale, CameraMinScale);
}

// The steps move the area's centre to the origin, scale, rotate, and then move it back, shifted by
// Pos. With Scale 2 on a 640×480 area, (0, 0) maps to (-320, -240) + Pos, so the rectangle covers
// twice the area.
QTransform TCamera::Transform(QSizeF AArea) const {
    const double W = AArea.width(), H = AArea.height();
    QTransform M = QTransform::fromTranslate(-W / 2, -H / 2);
    if (Scale != 1)
        M *= QTransform::fromScale(Scale, Scale);
    if (Angle != 0)
        M *= QTransform().rotateRadians(Angle);
    return M * QTransform::fromTranslate(Pos.X + W / 2, Pos.Y + H / 2);
}

QTransform TCamera::Inverse(QSizeF AArea) const {
    const double W = AArea.width(), H = AArea.height();
    // The inverse undoes the steps in reverse order with -Angle and 1/Scale. The scale floor keeps
    // the division finite.
    QTransform N = QTransform::fromTranslate(-(Pos.X + W / 2), -(Pos.Y + H / 2));
    if (Angle != 0)
        N *= QTransform().rotateRadians(-Angle);
    if (Scale != 1) {
        const double Inverse = 1 / std::max(Scale, CameraMinScale);
        N *= QTransform::fromScale(Inverse, Inverse);
    }
    return N * QTransform::fromTranslate(W / 2, H / 2);
}

TRectF TCamera::ViewRect(QSizeF AArea) const {
    const double W = AArea.width(), H = AArea.height();
    const QTransform M = Transform(AArea);
    const TPointF Centre{float(Pos.X + W / 2), float(Pos.Y + H / 2)};
    const TPointF A = Mapped(M, 0, 0);
    const TPointF B = Mapped(M, W, 0);
    TRectF R{A.X, A.Y, A.X, A.Y};
    // Only two corners are mapped. The other two are their reflections through Centre, because
    // Transform keeps the area's centre at Pos + area/2.
    for (const TPointF P : {B, Centre * 2 - A, Centre * 2 - B})
        IncludePointInRect(R, P);
    return R;
}

namespace {
// The centre of a corner handle in the camera's own rectangle.
QPointF HandleCorner(TCameraHandle AHandle, double S, double W, double H) {
    // Each corner is inset by S. rot sits bottom-right, sc1 top-right, sc2 bottom-left, and mov
    // (or none) top-left.
    switch (AHandle) {
    case TCameraHandle::rot:
        return {W - S, H - S};
    case TCameraHandle::sc1:
        return {W - S, S};
    case TCameraHandle::sc2:
        return {S, H - S};
    case TCameraHandle::mov:
    case TCameraHandle::none:
        break;
    }
    return {S, S};
}

// Half a handle's side in scene units at canvas zoom AScale.
double HalfHandle(float AScale) {
    // For example, a handle size of 6 at zoom 2 gives 1.5 scene units.
    return CameraHandleSize * 0.5 / std::max(AScale, CameraMinScale);
}
} // namespace

TPointF TCamera::HandlePosition(TCameraHandle AHandle, float AScale, QSizeF AArea) const {
    // The inset is divided by the camera's Scale because Transform multiplies it back. This keeps
    // the handle the same screen size at any camera scale.
    const double S = HalfHandle(AScale) / std::max(Scale, CameraMinScale);
    const QPointF P = Transform(AArea).map(HandleCorner(AHandle, S, AArea.width(), AArea.height()));
    return {float(P.x()), float(P.y())};
}

TCameraHandle TCamera::HandleAtPosition(TPointF APos, float AScale, QSizeF AArea) const {
    const double B = HalfHandle(AScale);
    // The handles are tested in this order, so where handles overlap on a small camera, mov is
    // taken first.
    for (const TCameraHandle Handle :
         {TCameraHandle::mov, TCameraHandle::rot, TCameraHandle::sc1, TCameraHandle::sc2}) {
        const TPointF P = HandlePosition(Handle, AScale, AArea);
        if (std::abs(P.X - APos.X) <= B && std::abs(P.Y - APos.Y) <= B)
            return Handle;
    }
    return TCameraHandle::none;
}

bool TCameraDrag::Down(const TCamera& ACamera, TPointF APos, float AScale, QSizeF AArea) {
    // FLock is not reset here. Move recomputes it on the first move of a drag when DoLock is set.
    FHandle = ACamera.HandleAtPosition(APos, AScale, AArea);
    if (FHandle == TCameraHandle::none)
        return false;
    FLastPos = APos;
    FMoved = false;
    return true;
}

void TCameraDrag::SetAtHandle(const TCamera& ACamera, float AScale, QSizeF AArea) {
    if (FHandle != TCameraHandle::none)
        FLastPos = ACamera.HandlePosition(FHandle, AScale, AArea);
}

bool TCameraDrag::Move(TCamera& ACamera, TPointF APos, float AScale, QSizeF AArea, bool DoLock,
                       bool ACtrlDown) {
    return Guarded("TCameraDrag.Move", false, [&] {
        // An unchanged position returns false and leaves FMoved unchanged.
        if (FHandle == TCameraHandle::none || APos == FLastPos)
            return false;
        const double W = AArea.width(), H = AArea.height();
        const TPointF Centre{float(W / 2 + ACamera.Pos.X), float(H / 2 + ACamera.Pos.Y)};
        switch (FHandle) {
        case TCameraHandle::mov: {
            TPointF D = APos - FLastPos;
            if (DoLock) {
                // The lock is chosen only on the first move. Without Ctrl there is no lock.
                // Otherwise the larger component of the first delta picks the axis, and a tie
                // picks horizontal: (3, -3) locks horizontally.
                if (!FMoved)
                    FLock = !ACtrlDown                       ? TAxisLock::none
                            : std::abs(D.X) >= std::abs(D.Y) ? TAxisLock::horizontal
                                                             : TAxisLock::vertical;
                if (FLock == TAxisLock::horizontal)
                    D.Y = 0;
                else if (FLock == TAxisLock::vertical)
                    D.X = 0;
            }
            ACamera.Pos = ACamera.Pos + D;
            break;
        }
        case TCameraHandle::rot:
            // The pointer's angle about the centre has the bottom-right corner's own direction,
            // atan2(H, W), subtracted from it. A pointer on that diagonal therefore gives angle 0,
            // and for 640×480 the offset is about 0.6435.
            ACamera.Angle = WrapAngle(std::atan2(double(APos.Y) - Centre.Y, double(APos.X) - Centre.X) -
                                      std::atan2(H, W));
            break;
        case TCameraHandle::sc1:
        case TCameraHandle::sc2: {
            const double Diagonal = std::hypot(W, H);
            const double Handles =
                std::sqrt(2.0 * CameraHandleSize * CameraHandleSize) / std::max(AScale, CameraMinScale);
            // Span is the diagonal less the handles' diagonal in scene units. A pointer at Span/2
            // from the centre gives scale 1. At 640×480 and zoom 1, Span is about 791.5, so a
            // distance of 791.5 gives scale 2. A Span of zero or less keeps the old scale.
            const double Span = Diagonal - Handles;
            const double Distance = std::hypot(double(APos.X) - Centre.X, double(APos.Y) - Centre.Y);
            ACamera.Scale = Span > 0 ? std::max(float(2 * Distance / Span), CameraMinScale) : ACamera.Scale;
            break;
        }
        case TCameraHandle::none:
            break;
        }
        // Moving FLastPos forward makes each mov delta relative to the previous call.
        FLastPos = APos;
        FMoved = true;
        return true;
    });
}

void TCamera::Draw(QPainter& ACanvas, float AOpacity, bool IsGrey, QSizeF AArea) const {
    // The painter state is saved before Guarded runs and restored after it returns.
    ACanvas.save();
    Guarded("TCamera.Draw", [&] {
        const double W = AArea.width(), H = AArea.height();
        // The camera transform is put in front of the canvas transform, so everything below is
        // drawn in the camera rectangle's own coordinates.
        ACanvas.setWorldTransform(Transform(AArea) * ACanvas.worldTransform());
        const QTransform M = ACanvas.worldTransform();
        // Pixel is one device pixel in rectangle units, taken from the first column's length. Pens
        // and handles therefore keep a fixed screen size: a combined scale of 2 gives Pixel 0.5.
        const double CanvasScale = M.m12() == 0 ? std::abs(M.m11()) : std::hypot(M.m11(), M.m12());
        const double Pixel = CanvasScale > 0 ? 1 / CanvasScale : 1;
        const auto Colour = [IsGrey](TAlphaColor AColor) {
            return QColor::fromRgba(IsGrey ? 0xFF808080 : AColor);
        };
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.setOpacity(AOpacity);
        ACanvas.setPen(QPen(Colour(0xA0FF0000), Pixel));
        ACanvas.drawRect(QRectF(0, 0, W, H));
        // Each arm of the centre cross spans one tenth of the width or the height.
        ACanvas.drawLine(QPointF(W / 2 - W / 20, H / 2), QPointF(W / 2 + W / 20, H / 2));
        ACanvas.drawLine(QPointF(W / 2, H / 2 - H / 20), QPointF(W / 2, H / 2 + H / 20));
        const double Size = CameraHandleSize * Pixel;
        // The top-left fill marks the mov handle and the bottom-right fill marks the rot handle.
        // The outlines are then drawn at half opacity around all four corners.
        ACanvas.fillRect(QRectF(0, 0, Size, Size), Colour(0xFFFF8000));
        ACanvas.fillRect(QRectF(W - Size, H - Size, Size, Size), Colour(0xA0FF0000));
        ACanvas.setOpacity(AOpacity / 2);
        ACanvas.setPen(QPen(Colour(0xFF000000), Pixel));
        const double Outline = Pixel / 2 + Size;
        for (const QPointF Corner :
             {QPointF(0, 0), QPointF(W - Size, 0), QPointF(0, H - Size), QPointF(W - Size, H - Size)})
            ACanvas.drawRect(QRectF(Corner, QSizeF(Outline, Outline)));
    });
    ACanvas.restore();
}
