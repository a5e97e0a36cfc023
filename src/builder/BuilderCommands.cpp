// The builder's commands on the selected segment or polygon, and typed segment values.

#include "builder/FigureBuilder.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"

#include <cmath>

// A line or square line becomes a circle, and anything else becomes a line. An image segment first
// loses its image, then becomes a line.
void TFigureBuilder::ToggleKind() {
    if (!CanEditSegment())
        return;
    const uint16_t S = SelectedObject.Idx;
    TSegment& Seg = SelectedSegment();
    if (Seg.Kind == TSegmentKind::image)
        Type().DeleteImage(S);
    const bool ToCircle = Seg.Kind == TSegmentKind::line || Seg.Kind == TSegmentKind::squareLine;
    Seg.Kind = ToCircle ? TSegmentKind::circle : TSegmentKind::line;
    TFigSegment& Pose = Figure().FigSegments.at(S);
    // A circle carries no bend, so a bent pose is straightened and the segment is reset from its
    // vertices.
    if (ToCircle && !SameDouble(Pose.Bend, 0)) {
        Pose.Bend = 0;
        Figure().SetSegmentFromVertices(S, false, false);
    }
    Edited(TPhraseType::BUndoKind);
}

// Edited runs only when the type reports a change, so no undo step is recorded for nothing.
void TFigureBuilder::ToggleCircleFill(bool AWholeBranch) {
    if (CanEditSegment() && SelectedSegment().IsCircle() &&
        Type().ToggleCircleKind(SelectedObject.Idx, AWholeBranch))
        Edited(TPhraseType::BUndoFillKind);
}

void TFigureBuilder::ToggleLineCap(bool AWholeBranch) {
    if (!CanEditSegment())
        return;
    const TSegmentKind Kind = SelectedSegment().Kind;
    // Caps belong to lines only; circles and images are left as they are.
    if ((Kind == TSegmentKind::line || Kind == TSegmentKind::squareLine) &&
        Type().ToggleLineCap(SelectedObject.Idx, AWholeBranch))
        Edited(TPhraseType::BUndoCap);
}

void TFigureBuilder::ToggleStatic(bool AWholeBranch) {
    if (!CanEditSegment())
        return;
    // The undo step is recorded whatever ToggleSegmentStatic does.
    Type().ToggleSegmentStatic(SelectedObject.Idx, AWholeBranch);
    Edited(TPhraseType::BUndoStatic);
}

void TFigureBuilder::Split(bool AWholeBranch) {
    if (!CanEditSegment())
        return;
    // The pose is stored into the type before the segment list changes, and Retype afterwards
    // rebuilds the figure from the changed type.
    StoreFigTypeAttributes();
    Type().SplitSegment(SelectedObject.Idx, AWholeBranch);
    Retype();
    Edited(TPhraseType::BUndoSplit);
}

void TFigureBuilder::NominateOrigin() {
    if (!CanEditSegment())
        return;
    StoreFigTypeAttributes();
    // The new origin's position is read before NominateOrigin changes the type, and Retype uses it
    // to place the rebuilt figure. The selection is then cleared.
    const TPointF NewOrigin = Figure().FigVertices.at(SelectedSegment().EndPoint).Point;
    Type().NominateOrigin(SelectedObject.Idx);
    Retype(NewOrigin);
    SelectedObject = {};
    Edited(TPhraseType::BUndoOrigin);
}

void TFigureBuilder::Flip(bool AWholeBranch, bool AVertical) {
    if (!CanEditSegment())
        return;
    StoreFigTypeAttributes();
    Type().FlipSegment(SelectedObject.Idx, AWholeBranch, AVertical);
    Retype();
    Edited(TPhraseType::MUndoFlip);
}

void TFigureBuilder::ChangeThickness(float ASteps, bool AWholeBranch) {
    if (!CanEditSegment())
        return;
    // The step is in screen units: at zoom 2, one step changes the thickness by 0.5.
    Type().ChangeSegmentThickness(SelectedObject.Idx, ASteps / Zoom, AWholeBranch);
    Edited(TPhraseType::BUndoThickness);
}

void TFigureBuilder::ChangeOrder(bool ARaise, bool AWholeBranch, bool AOneStep) {
    if (!CanEditObject())
        return;
    TFigureType& T = Type();
    const bool Moved = ARaise ? T.RaiseObject(SelectedObject, AWholeBranch, AOneStep)
                              : T.LowerObject(SelectedObject, AWholeBranch, AOneStep);
    if (Moved)
        Edited(ARaise ? TPhraseType::MUndoRaise : TPhraseType::MUndoLower);
    // StateChanged is emitted even when nothing moved.
    emit StateChanged();
}

void TFigureBuilder::Delete(bool AWholeBranch, bool AJoint) {
    if (!CanEditObject())
        return;
    TFigureType& T = Type();
    // After a polygon is deleted, the last remaining polygon is selected, or nothing when none is
    // left.
    if (SelectedObject.Kind == TObjectKind::polygon) {
        T.DeletePolygon(SelectedObject.Idx);
        SelectedObject = T.NumPolygons() > 0 ? TObjectRef{uint16_t(T.NumPolygons() - 1), TObjectKind::polygon}
                                             : TObjectRef{};
        Edited(TPhraseType::BUndoDelete);
        emit StateChanged();
        return;
    }
    const uint16_t S = SelectedObject.Idx;
    const TSegment& Seg = T.Segments.at(S);
    // A segment is refused when it is the only one attached to vertex 0 and either its whole
    // branch would go or nothing hangs from its end.
    const bool OnlyRoot = Seg.Anchor == 0 && T.Vertices[0].NumAttachments() == 1;
    if (OnlyRoot && (AWholeBranch || T.Vertices.at(Seg.EndPoint).NumAttachments() == 0))
        return;
    TFigure& F = Figure();
    // When deleting only the joint, the children are kept and reattached at the deleted segment's
    // anchor.
    if (AJoint && !AWholeBranch && T.Vertices.at(Seg.EndPoint).NumAttachments() > 0) {
        // The children start where the deleted segment started; a curve runs on through them.
        const double B = F.FigSegments.at(S).Bend;
        // Bends of 0.001 or less count as straight. For example, a bend of 0.5 at angle 1.0 gives
        // an end angle of 1.5. A child at about 1.5 (within 0.02) with a bend of 0.3 has the same
        // sign and a sum below 2π, so its bend becomes 0.8.
        if (std::abs(B) > 0.001) {
            const double EndAngle = WrapAngle(F.FigSegments[S].Angle + B);
            for (const uint16_t Child : T.Vertices[Seg.EndPoint].SegmentsAnchor) {
                TFigSegment& C = F.FigSegments.at(Child);
                if (std::abs(B + C.Bend) < 2 * Pi && (C.Bend > 0) == (B > 0) &&
                    std::abs(AngleDifference(C.Angle, EndAngle)) < 0.02)
                    C.Bend = B + C.Bend;
            }
        }
        // The end vertex is moved onto the anchor's point, so the children already start there
        // when the segment goes.
        Figures.MoveVertex(0, Seg.EndPoint, F.FigVertices.at(Seg.Anchor).Point, false);
    }
    StoreFigTypeAttributes();
    T.DeleteSegment(S, AWholeBranch);
    Retype();
    // The selection is pulled back to the last segment when the deletion shortened the list below
    // it.
    if (SelectedObject.Idx >= T.NumSegments())
        SelectedObject.Idx = uint16_t(T.NumSegments() - 1);
    Edited(TPhraseType::BUndoDelete);
    emit StateChanged();
}

void TFigureBuilder::SetColor(TColor AColor, uint8_t ATransparency, bool AWholeBranch, bool AGradient,
                              bool ATransChanged) {
    if (!CanEditObject())
        return;
    // A polygon takes its colour and transparency directly; the branch and gradient flags apply
    // only to segments.
    if (SelectedObject.Kind == TObjectKind::polygon) {
        TIdxPolygon& Poly = Type().Polygons.at(SelectedObject.Idx);
        Poly.SetColor(AColor);
        Poly.SetTransparency(ATransparency);
    } else {
        Type().SetSegmentColor(SelectedObject.Idx, AColor, ATransparency, AWholeBranch, AGradient,
                               ATransChanged);
    }
    Edited(TPhraseType::MUndoColor);
    emit StateChanged();
}

void TFigureBuilder::RemoveGradient(bool AWholeBranch) {
    if (!CanEditSegment() || !SelectedSegment().HasGradient())
        return;
    // The gradient is removed by setting the colour NoGradient with both the gradient and
    // transparency-changed flags on.
    Type().SetSegmentColor(SelectedObject.Idx, NoGradient, 0, AWholeBranch, true, true);
    Edited(TPhraseType::MUndoColor);
    emit StateChanged();
}

void TFigureBuilder::ChangeOutline(bool AUp) {
    float& Thickness = Type().OutlineThickness;
    // At a limit the method returns without recording an undo step.
    if (AUp ? Thickness >= 255 : Thickness <= 0)
        return;
    // The step scales with 1/Zoom: at zoom 4, one step up adds 0.25. The result stays within 0 to
    // 255.
    Thickness = std::clamp(Thickness + (AUp ? 1 : -1) / Zoom, 0.0f, 255.0f);
    Edited(TPhraseType::BUndoOutlineWid);
}

void TFigureBuilder::SetOutlineColor(TColor AColor, uint8_t ATransparency) {
    Type().OutlineColor = AColor;
    Type().OutlineTransparency = ATransparency;
    Edited(TPhraseType::BUndoOutlineCol);
}

// Snapshots the pose and every segment's thickness. Each SegmentInputChanged starts again from
// this snapshot, so typed values replace each other instead of adding up.
void TFigureBuilder::BeginSegmentInput(bool AWholeBranch, bool AIsolated, bool AEditMode) {
    FInput.Figure.Assign(Figure());
    FInput.Thickness.clear();
    for (const TSegment& Seg : Type().Segments)
        FInput.Thickness.push_back(Seg.Thickness);
    FInput.WholeBranch = AWholeBranch;
    FInput.Isolated = AIsolated;
    FInput.EditMode = AEditMode;
}

// The snapshot is restored first. Thicknesses are copied back only up to the shorter of the two
// counts.
void TFigureBuilder::SegmentInputChanged(float AThickness, float ALength, double ABend, double AAngle) {
    if (!SegmentSelected())
        return;
    const uint16_t S = SelectedObject.Idx;
    Figure().Assign(FInput.Figure);
    for (std::size_t I = 0; I < FInput.Thickness.size() && I < Type().Segments.size(); ++I)
        Type().Segments[I].Thickness = FInput.Thickness[I];
    // Isolated input moves only this segment; the negated flag asks SetSegmentGeometry to carry
    // along what hangs from it.
    Figures.SetSegmentGeometry(0, S, AAngle, ABend, ALength, !FInput.Isolated, FInput.EditMode);
    Type().SetSegmentThickness(S, AThickness, FInput.WholeBranch);
    Figure().ComputeExtent(false);
    emit Changed();
}

// On a change, one undo step is recorded, marked as thickness or move. On a cancel, the snapshot
// is restored so the typed values leave no trace.
void TFigureBuilder::EndSegmentInput(bool AChanged, bool AThicknessOnly) {
    if (AChanged) {
        StoreFigTypeAttributes();
        Figure().ComputeExtent(false);
        FigChanged = true;
        AssignUndo(AThicknessOnly ? TPhraseType::BUndoThickness : TPhraseType::BUndoMove);
    } else {
        Figure().Assign(FInput.Figure);
        for (std::size_t I = 0; I < FInput.Thickness.size() && I < Type().Segments.size(); ++I)
            Type().Segments[I].Thickness = FInput.Thickness[I];
    }
    emit Changed();
    emit StateChanged();
}
