/*
 * Holds the figure builder's state apart from its window. The type being built sits at entry 0 of
 * a private registry, and one figure poses it. The builder also keeps the selection, the adding
 * mode and a ring of undo snapshots. Edits go through Edited, which folds the pose back into the
 * type, records an undo step and emits Changed. Undo and redo hand a whole snapshot of type,
 * figure and selection to Restore. The index of the registered type being edited follows the
 * session's insert and remove signals.
 */
#include "builder/FigureBuilder.h"

#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/EditSession.h"

#include <algorithm>
#include <cmath>

namespace {

// Copy function for the undo ring: type and figure go through Assign, and the selection is copied
// by value.
void CopyState(TBuilderState& ATarget, const TBuilderState& ASource) {
    ATarget.Type.Assign(ASource.Type);
    ATarget.Figure.Assign(ASource.Figure);
    ATarget.Selected = ASource.Selected;
}

// Status-line digits come from the info bar precision, clamped to 1..4, so a setting of 0 shows 1
// digit and a setting of 7 shows 4.
QString Number(double AValue) {
    return FormatNumber(std::clamp(int(Settings().InfoBarPrecision), 1, 4), AValue);
}

// Text and any kind not listed fall through to the generic segment phrase.
QString KindName(TSegmentKind AKind) {
    switch (AKind) {
    case TSegmentKind::line:
        return Phrase(TPhraseType::BSegLine);
    case TSegmentKind::squareLine:
        return Phrase(TPhraseType::BSegSquareLine);
    case TSegmentKind::image:
        return Phrase(TPhraseType::BSegImage);
    case TSegmentKind::circle:
        return Phrase(TPhraseType::BSegCircWhite);
    case TSegmentKind::circleFill:
        return Phrase(TPhraseType::BSegCircFill);
    case TSegmentKind::circleClear:
        return Phrase(TPhraseType::BSegCircClear);
    case TSegmentKind::text:
        break;
    }
    return Phrase(TPhraseType::BSegSegment);
}

} // namespace

// Initialize runs before the session signals are connected, so the first fresh type and base undo
// snapshot exist from the start.
TFigureBuilder::TFigureBuilder(TEditSession& ASession, QObject* AParent)
    : QObject(AParent), FSession(ASession), FUndo(UndoCapacity, CopyState) {
    Initialize();
    // The type the builder was opened on follows the registry's numbering, and
    // is gone with its project.
    connect(&FSession, &TEditSession::FigureTypeRemoved, this, &TFigureBuilder::TypeRemoved);
    connect(&FSession, &TEditSession::FigureTypeInserted, this, &TFigureBuilder::TypeInserted);
    // A replaced project drops the tie to a registered type, because its old index no longer names
    // the same entry.
    connect(&FSession, &TEditSession::ProjectReplaced, this, [this] { SetFigTypeEdit(0); });
}

TFigureBuilder::~TFigureBuilder() = default;

// Entry 0 of FOwnType is the registry the figure itself is set to, so editing this type edits what
// the figure reaches.
TFigureType& TFigureBuilder::Type() {
    return FOwnType[0];
}

const TFigureType& TFigureBuilder::Type() const {
    return FOwnType[0];
}

QString TFigureBuilder::EditedTypeName() const {
    const TFigureTypeRegistry& Types = FSession.Project().FigureTypes;
    // Empty both when untied (0) and when the stored index is at or past the registry's count.
    return FFigTypeEdit != 0 && FFigTypeEdit < Types.Count() ? Types.Name(FFigTypeEdit) : QString();
}

// A nonzero index starts a correspondence on the type; 0 clears it. Either way StateChanged
// follows.
void TFigureBuilder::SetFigTypeEdit(uint16_t AValue) {
    FFigTypeEdit = AValue;
    if (AValue != 0)
        Type().BeginCorrespondence();
    else
        Type().Correspondence.clear();
    emit StateChanged();
}

// Removing the edited entry drops the tie, and removing a lower entry shifts the index down:
// editing 5, removing 3 gives 4.
void TFigureBuilder::TypeRemoved(uint16_t AType) {
    if (FFigTypeEdit == AType)
        SetFigTypeEdit(0);
    else if (FFigTypeEdit > AType) {
        --FFigTypeEdit;
        emit StateChanged();
    }
}

// An insertion at or before the edited entry shifts it up: editing 5, inserting at 5 gives 6.
void TFigureBuilder::TypeInserted(uint16_t AType) {
    if (FFigTypeEdit >= AType) {
        ++FFigTypeEdit;
        emit StateChanged();
    }
}

void TFigureBuilder::Initialize() {
    FMode = TBuilderMode::None;
    FSprite.reset();
    FPolyVertexSel.clear();
    FPolyUndoCount.clear();
    // -2 is the no-handle value, as in HandleAt.
    FHandle = -2;
    FMouseDown = false;
    FiguresPath.clear();
    TFigureType& T = Type();
    T.Assign(TFigureType());
    // The angle -Pi/2 points the line toward smaller y, which is up on the page.
    T.AddSegment(0, 48, 6, -Pi / 2, TSegmentKind::line, false, 0, 0, 0);
    T.SetDrawOrder(TObjectKind::segment, -1);
    Figures.SetNumFigures(0);
    Figures.SetNumFigures(1);
    // The figure is tied to entry 0 before Retype poses it with its origin at the page centre.
    Figure().SetFigType(FOwnType, 0);
    Retype(PageCentre);
    SelectedObject = {};
    SetFigTypeEdit(0);
    // The base snapshot is taken only after the fresh type, figure and selection are in place, and
    // FigChanged is cleared after that.
    InitUndo();
    FigChanged = false;
    emit Changed();
}

// Folds the pose into the type. With scale 2, a pose length of 30 and a thickness of 6 become Len
// 60 and Thickness 12. The loop reads one FigSegments entry per type segment.
void TFigureBuilder::StoreFigTypeAttributes() {
    TFigure& F = Figure();
    TFigureType& T = Type();
    const float Scale = F.Scale();
    for (uint16_t I = 0; I < T.NumSegments(); ++I) {
        TSegment& Seg = T.Segments[I];
        const TFigSegment& Pose = F.FigSegments.at(I);
        Seg.Angle = Pose.Angle;
        Seg.Len = Pose.Length * Scale;
        Seg.Thickness *= Scale;
        Seg.Bend = Pose.Bend;
    }
    // Resetting the scale keeps the next call from scaling the stored lengths and thicknesses a
    // second time.
    if (Scale != 1)
        F.SetScale(1);
    F.NumSegVarLen = 0;
    F.NumSegVarBend = 0;
}

// Re-tying to entry 0 makes the figure follow structural changes before its points are rebuilt
// from the angles.
void TFigureBuilder::Retype(TPointF AOrigin) {
    TFigure& F = Figure();
    F.SetFigType(FOwnType, 0);
    F.CalcPointsFromAngles(AOrigin);
    F.ComputeExtent(false);
}

// Example: 800 by 600 gives centre (400,300), so from (320,180) the offset is (80,120). An
// unchanged centre returns without emitting anything.
void TFigureBuilder::SetPageSize(int AWidth, int AHeight) {
    const TPointF Centre{AWidth / 2.0f, AHeight / 2.0f};
    const TPointF Offset = Centre - PageCentre;
    if (Offset.X == 0 && Offset.Y == 0)
        return;
    PageCentre = Centre;
    Figure().Move(Offset);
    MoveUndos(Offset);
    emit Changed();
}

// Stored snapshots are shifted as well, so an undo after a resize does not jump the figure back to
// the old page position.
void TFigureBuilder::MoveUndos(TPointF AOffset) {
    FUndo.ForEachStored([AOffset](TBuilderState& AState) { AState.Figure.Move(AOffset); });
}

// The index is checked against the count for its kind. An out-of-range reference becomes a default
// TObjectRef.
void TFigureBuilder::Select(TObjectRef ARef) {
    const uint16_t Count = ARef.Kind == TObjectKind::segment ? Type().NumSegments() : Type().NumPolygons();
    SelectedObject = ARef.Idx < Count ? ARef : TObjectRef{};
    emit StateChanged();
}

void TFigureBuilder::LeaveMode() {
    if (FMode == TBuilderMode::None)
        return;
    if (FMode == TBuilderMode::Polygon) {
        // The polygon being built goes; it was never an undo step.
        Type().DeletePolygon(uint16_t(Type().NumPolygons() - 1));
        Select({});
    }
    FMode = TBuilderMode::None;
    FSprite.reset();
    FPolyUndoCount.clear();
    emit Changed();
    emit StateChanged();
}

TSegment& TFigureBuilder::SelectedSegment() {
    return Type().Segments.at(SelectedObject.Idx);
}

// Both -1 (origin) and -2 (none) map to vertex 0.
uint16_t TFigureBuilder::VertexOfHandle(int16_t AHandle) const {
    return AHandle < 0 ? 0 : Type().Segments.at(std::size_t(AHandle)).EndPoint;
}

// A negative SegmentsEndPoint marks the origin, which maps to segment 0.
uint16_t TFigureBuilder::ParentSegment(uint16_t AVertex) const {
    const int16_t Seg = Type().Vertices.at(AVertex).SegmentsEndPoint;
    return Seg < 0 ? 0 : uint16_t(Seg);
}

void TFigureBuilder::Edited(TPhraseType APhrase) {
    // The pose is stored first, so the extent and the undo snapshot both see the type at scale 1
    // with the new pose.
    StoreFigTypeAttributes();
    Figure().ComputeExtent(false);
    FigChanged = true;
    AssignUndo(APhrase);
    emit Changed();
}

QString TFigureBuilder::StatusText() const {
    switch (FMode) {
    case TBuilderMode::Anchor:
    case TBuilderMode::Duplicate:
    case TBuilderMode::Image:
        return Phrase(TPhraseType::BSelectHandle);
    case TBuilderMode::End:
        return Phrase(TPhraseType::BClickToAdd);
    case TBuilderMode::Polygon:
        return Phrase(TPhraseType::BPolySelect);
    case TBuilderMode::None:
        break;
    }
    // With no adding mode, the line describes the selected polygon or segment. Draw order is shown
    // 1-based, so DrawOrderIdx 0 shows as 1.
    const TFigureType& T = Type();
    if (SelectedObject.Kind == TObjectKind::polygon) {
        const TIdxPolygon& Poly = T.Polygons.at(SelectedObject.Idx);
        return Phrase(TPhraseType::BPolygon) + ": " + QString::number(Poly.NumVertices()) + ' ' +
               Phrase(TPhraseType::BVertices) + ", " + Phrase(TPhraseType::BZOrder) + ' ' +
               QString::number(Poly.DrawOrderIdx + 1);
    }
    // Any selection that is not a polygon is read as a segment index.
    const TSegment& Seg = T.Segments.at(SelectedObject.Idx);
    const TFigSegment& Pose = Figure().FigSegments.at(SelectedObject.Idx);
    return KindName(Seg.Kind) + ": " + Phrase(TPhraseType::BSegThickness) + ' ' + Number(Seg.Thickness) +
           ", " + Phrase(TPhraseType::BSegLength) + ' ' + Number(Seg.Len) + ", " +
           Phrase(TPhraseType::BSegAngle) + ' ' + Number(WrapAngle(Pose.Angle) * 180 / Pi) + ", " +
           Phrase(TPhraseType::BSegBend) + ' ' + Number(Pose.Bend * 180 / Pi) + ", " +
           Phrase(Seg.Static ? TPhraseType::BSegStatic : TPhraseType::BSegDynamic) + ", " +
           Phrase(TPhraseType::BZOrder) + ' ' + QString::number(Seg.DrawOrderIdx + 1);
}

// For a polygon, the box covers its posed vertices, and a polygon with no vertices gives an empty
// rect. For a segment, the box is its extent, and with ABranch each queued segment's extent widens
// it corner by corner.
TRectF TFigureBuilder::SelectionRect(bool ABranch) const {
    const TFigure& F = Figure();
    if (!SegmentSelected()) {
        const TIdxPolygon& Poly = Type().Polygons.at(SelectedObject.Idx);
        if (Poly.VertexIdx.empty())
            return {};
        const TPointF First = F.FigVertices.at(Poly.VertexIdx.front()).Point;
        TRectF R{First.X, First.Y, First.X, First.Y};
        for (const uint16_t V : Poly.VertexIdx)
            IncludePointInRect(R, F.FigVertices.at(V).Point);
        return R;
    }
    TRectF R = F.SegmentExtent(SelectedObject.Idx);
    if (ABranch)
        for (const uint16_t S : Type().AddSegmentToQueue(SelectedObject.Idx, true, false, false).Segments) {
            const TRectF E = F.SegmentExtent(S);
            R = {std::min(R.Left, E.Left), std::min(R.Top, E.Top), std::max(R.Right, E.Right),
                 std::max(R.Bottom, E.Bottom)};
        }
    return R;
}

QString TFigureBuilder::CaptionText() const {
    QString Text = Phrase(TPhraseType::BFormCap) + "   " +
                   QString::number(Type().NumSegments() + Type().NumPolygons()) + ' ' +
                   Phrase(TPhraseType::BObjects);
    if (EditMode)
        Text += "   " + Phrase(TPhraseType::BEditMode);
    return Text;
}

// Starts a history whose only snapshot is the current state, labelled with the plain Undo phrase.
void TFigureBuilder::InitUndo() {
    TBuilderState Base;
    Base.Type.Assign(Type());
    Base.Figure.Assign(Figure());
    Base.Selected = SelectedObject;
    FUndo.Reset(Base, {TPhraseType::Undo, SelectedObject});
    emit StateChanged();
}

// Three thickness presses on segment 2 merge into one step. Thickness on segment 2 and then on
// segment 3 gives two steps. Outline-width steps merge whatever is selected.
void TFigureBuilder::AssignUndo(TPhraseType APhrase) {
    TBuilderState State;
    State.Type.Assign(Type());
    State.Figure.Assign(Figure());
    State.Selected = SelectedObject;
    const TBuilderStep Step{APhrase, SelectedObject};
    const TBuilderStep& Newest = FUndo.UndoLabel();
    // A run of thickness presses on one segment, or of outline steps, is one step.
    const bool Merge = FUndo.CanUndo() && Newest.Phrase == APhrase &&
                       ((APhrase == TPhraseType::BUndoThickness && SegmentSelected() &&
                         ObjectRefsEqual(Newest.Selected, SelectedObject)) ||
                        APhrase == TPhraseType::BUndoOutlineWid);
    if (Merge)
        FUndo.ReplaceNewest(State, Step);
    else
        FUndo.Push(State, Step);
    emit StateChanged();
}

QString TFigureBuilder::UndoCaption() const {
    // In polygon mode, the undoable steps are the handles added so far, counted by FPolyUndoCount
    // rather than by the ring.
    if (FMode == TBuilderMode::Polygon)
        return FPolyUndoCount.empty()
                   ? Phrase(TPhraseType::Undo)
                   : Phrase(TPhraseType::Undo) + ' ' + Phrase(TPhraseType::BUndoPolyHandle);
    if (!FUndo.CanUndo())
        return Phrase(TPhraseType::Undo);
    return Phrase(TPhraseType::Undo) + ' ' + Phrase(FUndo.UndoLabel().Phrase);
}

QString TFigureBuilder::RedoCaption() const {
    if (!CanRedo())
        return Phrase(TPhraseType::Redo);
    return Phrase(TPhraseType::Redo) + ' ' + Phrase(FUndo.RedoLabel().Phrase);
}

void TFigureBuilder::Undo() {
    // In polygon mode, Undo removes the last handle. Other adding modes ignore it.
    if (FMode == TBuilderMode::Polygon) {
        UndoPolygonHandle();
        return;
    }
    if (FMode != TBuilderMode::None)
        return;
    TBuilderState State;
    if (FUndo.Undo(State))
        Restore(State);
}

void TFigureBuilder::Redo() {
    // Redo works only outside every adding mode, matching CanRedo.
    if (FMode != TBuilderMode::None)
        return;
    TBuilderState State;
    if (FUndo.Redo(State))
        Restore(State);
}

void TFigureBuilder::Restore(const TBuilderState& AState) {
    Type().Assign(AState.Type);
    Figure().Assign(AState.Figure);
    SelectedObject = AState.Selected;
    // FigChanged is set even when the restored state is the initial one.
    FigChanged = true;
    emit Changed();
    emit StateChanged();
}
