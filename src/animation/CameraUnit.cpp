#include "animation/CameraUnit.h"

#include "animation/Document.h"
#include "model/app/KeyState.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
TPointF Mapped(const QTransform& M, double X, double Y) {
    const QPointF P = M.map(QPointF(X, Y));
    return {float(P.x()), float(P.y())};
}

// Uses the cached matrix when it was worked out for this camera on this animation size.
QTransform Cached(TCameraState::TCached& ACache, const TCamera& ACamera,
                  const std::function<QTransform()>& AMake) {
    const TDocument& Doc = Document();
    if (!ACache.Valid || !(ACache.Camera.Pos == ACamera.Pos) || ACache.Camera.Angle != ACamera.Angle ||
        ACache.Camera.Scale != ACamera.Scale || ACache.Width != Doc.AnimWidth ||
        ACache.Height != Doc.AnimHeight) {
        ACache = {true, ACamera, Doc.AnimWidth, Doc.AnimHeight, AMake()};
    }
    return ACache.Matrix;
}
} // namespace

TCameraState& CameraState() {
    static TCameraState State;
    return State;
}

bool TCamera::IsDefault() const {
    return Pos.X == 0 && Pos.Y == 0 && std::abs(Angle) <= 1e-12 && SameSingle(Scale, 1);
}

bool TCamera::IsEqual(const TCamera& ACam) const {
    return SameSingle(Pos.X, ACam.Pos.X) && SameSingle(Pos.Y, ACam.Pos.Y) && SameSingle(Scale, ACam.Scale) &&
           SameDouble(Angle, ACam.Angle);
}

TCamera TCamera::Difference(const TCamera& ACam) const {
    double Mine = Angle, Theirs = ACam.Angle;
    AlignAngles(Mine, Theirs);
    TCamera Delta;
    Delta.Pos = Pos - ACam.Pos;
    Delta.Angle = Mine - Theirs;
    Delta.Scale = Scale == ACam.Scale ? 1 : Scale / std::max(ACam.Scale, CameraMinScale);
    return Delta;
}

void TCamera::Offset(const TCamera& ACamDelta) {
    Pos = Pos + ACamDelta.Pos;
    Angle = WrapAngle(Angle + ACamDelta.Angle);
    if (ACamDelta.Scale != 1)
        Scale = std::max(Scale * ACamDelta.Scale, CameraMinScale);
}

QTransform TCamera::Transform() const {
    return Cached(CameraState().Transform, *this, [this] {
        const double W = Document().AnimWidth, H = Document().AnimHeight;
        QTransform M = QTransform::fromTranslate(-W / 2, -H / 2);
        if (Scale != 1)
            M *= QTransform::fromScale(Scale, Scale);
        if (Angle != 0)
            M *= QTransform().rotateRadians(Angle);
        return M * QTransform::fromTranslate(Pos.X + W / 2, Pos.Y + H / 2);
    });
}

QTransform TCamera::Inverse() const {
    return Cached(CameraState().Inverse, *this, [this] {
        const double W = Document().AnimWidth, H = Document().AnimHeight;
        QTransform N = QTransform::fromTranslate(-(Pos.X + W / 2), -(Pos.Y + H / 2));
        if (Angle != 0)
            N *= QTransform().rotateRadians(-Angle);
        if (Scale != 1) {
            const double Inverse = 1 / std::max(Scale, CameraMinScale);
            N *= QTransform::fromScale(Inverse, Inverse);
        }
        return N * QTransform::fromTranslate(W / 2, H / 2);
    });
}

TRectF TCamera::ViewRect() const {
    const double W = Document().AnimWidth, H = Document().AnimHeight;
    const QTransform M = Transform();
    const TPointF Centre{float(Pos.X + W / 2), float(Pos.Y + H / 2)};
    const TPointF A = Mapped(M, 0, 0);
    const TPointF B = Mapped(M, W, 0);
    TRectF R{A.X, A.Y, A.X, A.Y};
    for (const TPointF P : {B, Centre * 2 - A, Centre * 2 - B})
        IncludePointInRect(R, P);
    return R;
}

TCameraHandle TCamera::HandleAtPosition(TPointF APos, float AScale) const {
    const double W = Document().AnimWidth, H = Document().AnimHeight;
    const double B = CameraHandleSize * 0.5 / std::max(AScale, CameraMinScale);
    const double S = B / std::max(Scale, CameraMinScale);
    const QTransform M = Transform();
    const std::pair<TCameraHandle, QPointF> Corners[] = {{TCameraHandle::mov, {S, S}},
                                                         {TCameraHandle::rot, {W - S, H - S}},
                                                         {TCameraHandle::sc1, {W - S, S}},
                                                         {TCameraHandle::sc2, {S, H - S}}};
    for (const auto& [Handle, Corner] : Corners) {
        const QPointF P = M.map(Corner);
        if (std::abs(P.x() - APos.X) <= B && std::abs(P.y() - APos.Y) <= B)
            return Handle;
    }
    return TCameraHandle::none;
}

bool TCamera::MouseDown(TPointF APos, float AScale) {
    TCameraState& State = CameraState();
    State.Handle = HandleAtPosition(APos, AScale);
    if (State.Handle == TCameraHandle::none)
        return false;
    State.LastPos = APos;
    return true;
}

void TCamera::SetMouseAtHandle(float AScale) {
    TCameraState& State = CameraState();
    const double W = Document().AnimWidth, H = Document().AnimHeight;
    const double S =
        CameraHandleSize * 0.5 / std::max(AScale, CameraMinScale) / std::max(Scale, CameraMinScale);
    QPointF Corner;
    switch (State.Handle) {
    case TCameraHandle::none:
        return;
    case TCameraHandle::mov:
        Corner = {S, S};
        break;
    case TCameraHandle::rot:
        Corner = {W - S, H - S};
        break;
    case TCameraHandle::sc1:
        Corner = {W - S, S};
        break;
    case TCameraHandle::sc2:
        Corner = {S, H - S};
        break;
    }
    const QPointF P = Transform().map(Corner);
    State.LastPos = {float(P.x()), float(P.y())};
}

bool TCamera::MouseMove(TPointF APos, float AScale, bool DoLock, bool ACtrlDown) {
    return Guarded("TCamera.MouseMove", false, [&] {
        TCameraState& State = CameraState();
        if (State.Handle == TCameraHandle::none || APos == State.LastPos)
            return false;
        const double W = Document().AnimWidth, H = Document().AnimHeight;
        const TPointF Centre{float(W / 2 + Pos.X), float(H / 2 + Pos.Y)};
        switch (State.Handle) {
        case TCameraHandle::mov: {
            TPointF D = APos - State.LastPos;
            if (DoLock) {
                if (!State.CameraMoved)
                    State.Lock = !ACtrlDown                       ? TAxisLock::none
                                 : std::abs(D.X) >= std::abs(D.Y) ? TAxisLock::horizontal
                                                                  : TAxisLock::vertical;
                if (State.Lock == TAxisLock::horizontal)
                    D.Y = 0;
                else if (State.Lock == TAxisLock::vertical)
                    D.X = 0;
            }
            Pos = Pos + D;
            break;
        }
        case TCameraHandle::rot:
            Angle = WrapAngle(std::atan2(double(APos.Y) - Centre.Y, double(APos.X) - Centre.X) -
                              std::atan2(H, W));
            break;
        case TCameraHandle::sc1:
        case TCameraHandle::sc2: {
            const double Diagonal = std::hypot(W, H);
            const double Handles =
                std::sqrt(2.0 * CameraHandleSize * CameraHandleSize) / std::max(AScale, CameraMinScale);
            const double Span = Diagonal - Handles;
            const double Distance = std::hypot(double(APos.X) - Centre.X, double(APos.Y) - Centre.Y);
            Scale = Span > 0 ? std::max(float(2 * Distance / Span), CameraMinScale) : Scale;
            break;
        }
        case TCameraHandle::none:
            break;
        }
        State.LastPos = APos;
        return true;
    });
}

void TCamera::MouseUp() {
    CameraState().Handle = TCameraHandle::none;
}

void TCamera::Draw(QPainter& ACanvas, float AOpacity, bool IsGrey) const {
    ACanvas.save();
    Guarded("TCamera.Draw", [&] {
        const double W = Document().AnimWidth, H = Document().AnimHeight;
        ACanvas.setWorldTransform(Transform() * ACanvas.worldTransform());
        const QTransform M = ACanvas.worldTransform();
        const double CanvasScale = M.m12() == 0 ? std::abs(M.m11()) : std::hypot(M.m11(), M.m12());
        const double Pixel = CanvasScale > 0 ? 1 / CanvasScale : 1;
        const auto Colour = [IsGrey](TAlphaColor AColor) {
            return QColor::fromRgba(IsGrey ? 0xFF808080 : AColor);
        };
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.setOpacity(AOpacity);
        ACanvas.setPen(QPen(Colour(0xA0FF0000), Pixel));
        ACanvas.drawRect(QRectF(0, 0, W, H));
        ACanvas.drawLine(QPointF(W / 2 - W / 20, H / 2), QPointF(W / 2 + W / 20, H / 2));
        ACanvas.drawLine(QPointF(W / 2, H / 2 - H / 20), QPointF(W / 2, H / 2 + H / 20));
        const double Size = CameraHandleSize * Pixel;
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
