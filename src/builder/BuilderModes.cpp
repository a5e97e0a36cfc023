// The builder's pointer and arrow keys, and its adding modes: a line or circle,
// a duplicate, a picture and a polygon.

#include "builder/FigureBuilder.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"

#include <cmath>

// Returns -2 for no handle, -1 for the whole figure, or a segment index from 0 up, as Press and
// DragTo use them.
int16_t TFigureBuilder::HandleAt(TPointF APos) const {
    return Figure().HandleAtPosition(APos, true, true, Zoom, Options);
}

// In End mode, a press ends the new segment at the pointer. In the other adding modes, a press on
// a handle hands its vertex to that mode, and a press on empty space does nothing.
void TFigureBuilder::Press(TPointF APos, bool ABend, bool ACtrl) {
    FMouseDown = true;
    FEndedMode = false;
    FPressPos = APos;
    if (FMode == TBuilderMode::End) {
        CompleteSegment(APos);
        return;
    }
    const int16_t Handle = HandleAt(APos);
    FHandle = Handle;
    if (FMode != TBuilderMode::None) {
        if (Handle == -2)
            return;
        const uint16_t Vertex = VertexOfHandle(Handle);
        // Set to -2 so the drag that follows this press moves nothing.
        FHandle = -2;
        switch (FMode) {
        case TBuilderMode::Duplicate:
            CompleteDuplicate(Vertex);
            break;
        case TBuilderMode::Anchor:
            FSegmentAnchor = Vertex;
            FMode = TBuilderMode::End;
            emit StateChanged();
            break;
        case TBuilderMode::Image:
            CompleteImage(Vertex);
            break;
        case TBuilderMode::Polygon:
            PolygonHandle(Vertex, ACtrl);
            break;
        default:
            break;
        }
        return;
    }
    FFirstMove = true;
    FMovedFig = false;
    FMoveLock = 0;
    // Bending needs both a handle under the pointer and the bend key.
    FBending = Handle != -2 && ABend;
    FStartDrag = APos;
    if (Handle >= 0) {
        // Records whether the segment was bent when grabbed; only then does snapping apply to the
        // rotation.
        FSnapBend = std::abs(Figure().FigSegments.at(std::size_t(Handle)).Bend) > 0;
        Select({uint16_t(Handle), TObjectKind::segment});
    }
}

void TFigureBuilder::DragTo(TPointF APos, bool AJoint, bool ACtrl, TRotateKeys AKeys, bool ASnap) {
    // Does nothing without a press, with a handle of -2, in an adding mode, or when the pointer
    // has not moved.
    if (!FMouseDown || FHandle == -2 || FMode != TBuilderMode::None || APos == FStartDrag)
        return;
    FMovedFig = true;
    TFigure& F = Figure();
    if (AJoint) {
        Figures.MoveVertex(0, VertexOfHandle(FHandle), APos, FBending);
    } else if (FHandle == -1) {
        TPointF Offset = APos - FStartDrag;
        if (FFirstMove && ACtrl)
            FMoveLock = std::abs(Offset.X) >= std::abs(Offset.Y) ? 1 : 2;
        if (FMoveLock == 1)
            Offset.Y = 0;
        else if (FMoveLock == 2)
            Offset.X = 0;
        F.Move(Offset);
    } else {
        // The type's bend is cleared before rotating; while bending, rkBend is added to the keys.
        Type().Segments.at(std::size_t(FHandle)).Bend = 0;
        if (FBending)
            AKeys |= rkBend;
        Figures.RotateFigureSegment(0, uint16_t(FHandle), APos, false, ASnap && FSnapBend, Zoom, AKeys);
    }
    StoreFigTypeAttributes();
    F.ComputeExtent(false);
    FigChanged = true;
    // The drag start advances each time, so every offset is measured from the last position.
    FStartDrag = APos;
    FFirstMove = false;
    emit Changed();
}

void TFigureBuilder::Release(TPointF APos) {
    FMouseDown = false;
    // A click with no drag and no handle selects what lies under the pointer. FEndedMode keeps the
    // click that finished a mode from also selecting.
    if (FHandle == -2 && FMode == TBuilderMode::None && !FEndedMode && APos == FPressPos) {
        TObjectRef Ref;
        if (Figure().AtPosition(APos, Ref))
            Select(Ref);
    }
    EndDrag();
}

void TFigureBuilder::EndDrag() {
    FMouseDown = false;
    FHandle = -2;
    // An undo step is recorded only when the figure moved.
    if (FMovedFig) {
        FMovedFig = false;
        AssignUndo(TPhraseType::BUndoMove);
    }
}

bool TFigureBuilder::ArrowMove(int16_t AHandle, TPointF ADir, float AStep, bool AAim, bool AStraight,
                               bool AJoint, TRotateKeys AKeys) {
    if (AHandle == -2 || FMode != TBuilderMode::None)
        return false;
    TFigure& F = Figure();
    const uint16_t Vertex = VertexOfHandle(AHandle);
    if (AJoint) {
        TPointF Target = F.FigVertices.at(Vertex).Point + ADir * AStep;
        // With aim on, the target is where the segment points when rotated toward Start + ADir.
        if (AAim && AHandle >= 0) {
            const TPointF Start = F.FigVertices.at(Type().Segments.at(std::size_t(AHandle)).Anchor).Point;
            Target = Figures.RotateSingleSegmentPos(0, uint16_t(AHandle), Start + ADir, false);
        }
        Figures.MoveVertex(0, Vertex, Target, false);
    } else {
        if (AHandle < 0)
            return false;
        const TSegment& Seg = Type().Segments.at(std::size_t(AHandle));
        const TPointF Start = F.FigVertices.at(Seg.Anchor).Point;
        const TPointF End = F.FigVertices.at(Seg.EndPoint).Point;
        const TPointF Along = End - Start;
        const double Length = std::hypot(Along.X, Along.Y);
        TPointF Target = End + ADir * AStep;
        if (AAim) {
            const double Norm = std::hypot(ADir.X, ADir.Y);
            if (Norm == 0)
                return false;
            // Aiming keeps the length. For example, with a length of 10 and ADir (0, 2), the norm
            // is 2 and the end goes to Start + (0, 10).
            Target = Start + ADir * float(Length / Norm);
        } else if (!AStraight && Length > 0) {
            // Round the start vertex, in the sense the arrow points.
            TPointF Tangent{float(-Along.Y / Length), float(Along.X / Length)};
            if (Tangent.X * ADir.X + Tangent.Y * ADir.Y < 0)
                Tangent = Tangent * -1.0f;
            Target = End + Tangent * AStep;
        }
        Figures.RotateFigureSegment(0, uint16_t(AHandle), Target, false, false, Zoom, AKeys);
    }
    StoreFigTypeAttributes();
    F.ComputeExtent(false);
    FigChanged = true;
    emit Changed();
    return true;
}

// Adding a line or circle.

void TFigureBuilder::StartSegment(TSegmentKind AKind) {
    // Choosing the kind already being added cancels; choosing another kind restarts adding with
    // that kind.
    if (FMode == TBuilderMode::Anchor || FMode == TBuilderMode::End) {
        const bool Same = FSegmentKind == AKind;
        FMode = TBuilderMode::None;
        emit StateChanged();
        emit Changed();
        if (Same)
            return;
    }
    FSegmentKind = AKind;
    // FSegmentKind is already set when the limit stops the method.
    if (Type().NumSegments() >= MaxSegments) {
        Asker().Inform(Phrase(TPhraseType::BNoMoreSeg));
        return;
    }
    LeaveMode();
    FMode = TBuilderMode::Anchor;
    emit StateChanged();
}

void TFigureBuilder::CompleteSegment(TPointF APos) {
    TFigureType& T = Type();
    TFigure& F = Figure();
    const TPointF Start = F.FigVertices.at(FSegmentAnchor).Point;
    // Length and angle are measured from the anchor vertex to the pointer. Thickness, colour and
    // transparency come from the segment returned by ParentSegment.
    const float Len = float(std::hypot(APos.X - Start.X, APos.Y - Start.Y));
    const double Angle = LineAngle(Start, APos);
    const TSegment& Parent = T.Segments.at(ParentSegment(FSegmentAnchor));
    T.AddSegment(FSegmentAnchor, Len, Parent.Thickness, Angle, FSegmentKind, false, 0, Parent.Color,
                 Parent.Transparency);
    // The new vertex and pose entry are appended directly to match the added segment, with no
    // Retype.
    F.FigVertices.push_back({APos, {}});
    F.FigSegments.push_back({Angle, 0, Len});
    FMode = TBuilderMode::None;
    FEndedMode = true;
    SelectedObject = {uint16_t(T.NumSegments() - 1), TObjectKind::segment};
    Edited(TPhraseType::BUndoAdd);
}

// Duplicating and image segments.

void TFigureBuilder::StartDuplicate(bool AWholeBranch, bool AFlip) {
    // A second call while duplicating leaves the mode.
    if (FMode == TBuilderMode::Duplicate) {
        LeaveMode();
        return;
    }
    if (!CanEditSegment())
        return;
    if (Type().NumSegments() >= MaxSegments) {
        Asker().Inform(Phrase(TPhraseType::BNoMoreSeg));
        return;
    }
    FWholeBranch = AWholeBranch;
    FFlipDuplicated = AFlip;
    StoreFigTypeAttributes();
    // The pose is stored first, and the kind is taken from the selected segment.
    FSegmentKind = SelectedSegment().Kind;
    FMode = TBuilderMode::Duplicate;
    emit StateChanged();
}

void TFigureBuilder::CompleteDuplicate(uint16_t AVertex) {
    Type().DuplicateSegment(SelectedObject.Idx, AVertex, FWholeBranch, FFlipDuplicated);
    Retype();
    FMode = TBuilderMode::None;
    FEndedMode = true;
    SelectedObject = {uint16_t(Type().NumSegments() - 1), TObjectKind::segment};
    Edited(TPhraseType::BUndoDuplicate);
    emit StateChanged();
}

void TFigureBuilder::StartImage(const TSprite& ASprite) {
    if (Type().NumSegments() >= MaxSegments) {
        Asker().Inform(Phrase(TPhraseType::BNoMoreSeg));
        return;
    }
    LeaveMode();
    StoreFigTypeAttributes();
    FSprite = std::make_unique<TSprite>();
    FSprite->Assign(ASprite);
    FMode = TBuilderMode::Image;
    emit StateChanged();
}

void TFigureBuilder::CompleteImage(uint16_t AVertex) {
    TFigureType& T = Type();
    int Existing = -1;
    // Searches from the newest image for one equal to the sprite and reuses it; otherwise a new
    // image is appended.
    for (int I = int(T.SegImages.size()) - 1; I >= 0 && Existing < 0; --I)
        if (T.SegImages[std::size_t(I)].IsEqual(*FSprite))
            Existing = I;
    if (Existing < 0) {
        T.SetNumImages(int(T.SegImages.size()) + 1);
        T.SegImages.back().Assign(*FSprite);
        Existing = int(T.SegImages.size()) - 1;
    }
    T.AddSegment(AVertex, FSprite->Length(), Settings().HandleMaxSize, FSprite->AngleOffset(),
                 TSegmentKind::image, false, uint16_t(Existing), 0, 0);
    Retype();
    // The sprite is released once its image is in the type.
    FSprite.reset();
    FMode = TBuilderMode::None;
    FEndedMode = true;
    SelectedObject = {uint16_t(T.NumSegments() - 1), TObjectKind::segment};
    Edited(TPhraseType::BUndoAdd);
    emit StateChanged();
}

// Polygons.

void TFigureBuilder::TogglePolygon() {
    if (FMode == TBuilderMode::Polygon) {
        FinishPolygon();
        return;
    }
    TFigureType& T = Type();
    // A polygon needs at least two segments. A new empty polygon is appended now, and there is one
    // selection flag per vertex (NumSegments + 1).
    if (T.NumSegments() < 2)
        return;
    if (T.NumPolygons() >= MaxPolygons) {
        Asker().Inform(Phrase(TPhraseType::BNoMorePoly));
        return;
    }
    LeaveMode();
    T.SetNumPolygons(uint16_t(T.NumPolygons() + 1));
    FPolyVertexSel.assign(std::size_t(T.NumSegments()) + 1, false);
    FPolyUndoCount.clear();
    FMode = TBuilderMode::Polygon;
    emit StateChanged();
    emit Changed();
}

void TFigureBuilder::PolygonHandle(uint16_t AVertex, bool APath) {
    TFigureType& T = Type();
    TIdxPolygon& Poly = T.Polygons.back();
    // Clicking the first vertex again closes the polygon.
    if (Poly.NumVertices() > 0 && Poly.VertexIdx.front() == AVertex) {
        FinishPolygon();
        return;
    }
    uint16_t Added = 0;
    // With the path flag set, the vertices between the last vertex and the clicked one are added
    // first; both ends of the path are left out.
    if (APath && Poly.NumVertices() > 0) {
        const TArrayOfWord Path = T.VertexPath(Poly.LastVertex(), AVertex);
        for (std::size_t I = 1; I + 1 < Path.size(); ++I) {
            if (Poly.AddVertex(Path[I])) {
                FPolyVertexSel.at(Path[I]) = true;
                ++Added;
            }
        }
    }
    if (Poly.AddVertex(AVertex)) {
        FPolyVertexSel.at(AVertex) = true;
        ++Added;
    }
    // Each click's count is kept, so UndoPolygonHandle removes one click's vertices together.
    FPolyUndoCount.push_back(Added);
    // The polygon takes its colour and transparency from the first vertex's segment.
    if (Poly.NumVertices() == 1) {
        const TSegment& Seg = T.Segments.at(ParentSegment(AVertex));
        Poly.SetColor(Seg.Color);
        Poly.SetTransparency(Seg.Transparency);
    }
    emit StateChanged();
    emit Changed();
}

bool TFigureBuilder::UndoPolygonHandle() {
    if (FMode != TBuilderMode::Polygon || FPolyUndoCount.empty())
        return false;
    TIdxPolygon& Poly = Type().Polygons.back();
    for (uint16_t I = 0; I < FPolyUndoCount.back() && !Poly.VertexIdx.empty(); ++I) {
        FPolyVertexSel.at(Poly.VertexIdx.back()) = false;
        Poly.VertexIdx.pop_back();
    }
    FPolyUndoCount.pop_back();
    emit StateChanged();
    emit Changed();
    return true;
}

void TFigureBuilder::FinishPolygon() {
    TFigureType& T = Type();
    const uint16_t New = uint16_t(T.NumPolygons() - 1);
    const TIdxPolygon& Poly = T.Polygons[New];
    // A polygon with fewer than three vertices, or one matching an earlier polygon, is discarded
    // by cutting the polygon count back.
    bool Keep = Poly.NumVertices() >= 3;
    for (uint16_t I = 0; I < New && Keep; ++I) {
        if (T.Polygons[I].VerticesEqual(Poly)) {
            Asker().Inform(Phrase(TPhraseType::BPolyExists));
            Keep = false;
        }
    }
    FMode = TBuilderMode::None;
    FPolyUndoCount.clear();
    FEndedMode = true;
    if (!Keep) {
        T.SetNumPolygons(New);
        SelectedObject = {};
        emit StateChanged();
        emit Changed();
        return;
    }
    SelectedObject = {New, TObjectKind::polygon};
    Edited(TPhraseType::BUndoAdd);
    emit StateChanged();
}
