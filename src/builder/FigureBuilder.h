#pragma once

// The figure builder without its window: the type being built (registry entry
// 0), the one figure that shows it posed, the selection, the adding modes, the
// commands on the selection, the undo ring and the files and commit. The window
// turns mouse and keys into these calls and draws what they leave.

#include "animation/FiguresUnit.h"
#include "model/app/PhraseType.h"
#include "model/core/SnapshotRing.h"
#include "model/figure/DrawOptions.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureTypeUnit.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class TEditSession;

enum class TBuilderMode { None, Anchor, End, Duplicate, Image, Polygon };

// What a snapshot of the undo ring holds.
struct TBuilderState {
    TFigureType Type;
    TFigure Figure;
    TObjectRef Selected;
};

struct TBuilderStep {
    TPhraseType Phrase = TPhraseType::Undo;
    TObjectRef Selected;
};

class TFigureBuilder : public QObject {
    Q_OBJECT
public:
    static constexpr int UndoCapacity = 40;
    static constexpr uint16_t MaxSegments = 30001;
    static constexpr uint16_t MaxPolygons = 30001;
    static constexpr uint16_t MaxFigureTypes = 0xFFFE;

    explicit TFigureBuilder(TEditSession& ASession, QObject* AParent = nullptr);
    ~TFigureBuilder() override;

    TFigure& Figure() { return Figures.Figures[0]; }
    const TFigure& Figure() const { return Figures.Figures[0]; }
    TFigureType& Type();
    const TFigureType& Type() const;

    // The canvas: where a new figure's origin goes (the page centre), and the
    // zoom that thickness steps and hit tests follow.
    TPointF PageCentre{320, 180};
    // A new page size: the figure and every undo state keep their places
    // relative to the page centre.
    void SetPageSize(int AWidth, int AHeight);
    void MoveUndos(TPointF AOffset);
    float Zoom = 1;
    TDrawOptions Options;

    TObjectRef SelectedObject;
    bool SegmentSelected() const { return SelectedObject.Kind == TObjectKind::segment; }
    void Select(TObjectRef ARef);
    TBuilderMode Mode() const { return FMode; }
    // Leaves any adding mode without effect.
    void LeaveMode();

    bool FigChanged = false;
    QString FiguresPath;
    bool EditMode = false;
    uint16_t FigTypeEdit() const { return FFigTypeEdit; }
    // The name of the registered type the builder was opened on; empty for none.
    QString EditedTypeName() const;
    void SetFigTypeEdit(uint16_t AValue);

    // A fresh type: one black line 48 long and 6 thick, straight up from the page centre.
    void Initialize();
    // The pose becomes the type's default pose, at scale 1.
    void StoreFigTypeAttributes();
    // After a change of the structure: the default pose, with the origin at AOrigin.
    void Retype(TPointF AOrigin);
    void Retype() { Retype(Figure().FigVertices[0].Point); }

    // The pointer, in page coordinates. AHandle is what the hit test found there
    // (-2 none, -1 origin, else the segment whose end it is).
    int16_t HandleAt(TPointF APos) const;
    void Press(TPointF APos, bool ABend, bool ACtrl);
    // One drag step to APos; AJoint repositions the joint (edit mode or R).
    void DragTo(TPointF APos, bool AJoint, bool ACtrl, TRotateKeys AKeys, bool ASnap);
    void Release(TPointF APos);
    // Ends a drag where it is, as a release would.
    void EndDrag();
    bool Dragging() const { return FHandle != -2 && FMouseDown; }

    // An arrow key on the handle AHandle: ADir is the arrow's unit direction (summed
    // for a diagonal). AAim turns the segment that way; AStraight moves the end
    // straight along the arrow instead of round the segment's start; AJoint moves
    // the joint itself. False when nothing could move.
    bool ArrowMove(int16_t AHandle, TPointF ADir, float AStep, bool AAim, bool AStraight, bool AJoint,
                   TRotateKeys AKeys);

    // Adding a line or circle: the first call arms it, the same kind again cancels.
    void StartSegment(TSegmentKind AKind);
    // D: arms duplicating the selected segment (AWholeBranch, AFlip), or cancels.
    void StartDuplicate(bool AWholeBranch, bool AFlip);
    // Load Sprite Image: the picture to hang on the next handle clicked.
    void StartImage(const TSprite& ASprite);
    // P: starts a polygon, or finishes the one being built.
    void TogglePolygon();
    // Ctrl-click in polygon mode adds the skeleton path to the vertex.
    void PolygonHandle(uint16_t AVertex, bool APath);
    bool UndoPolygonHandle();
    const std::vector<bool>& PolyVertexSel() const { return FPolyVertexSel; }
    // The vertex a new segment starts at, and the duplicate or image being placed.
    uint16_t SegmentAnchor() const { return FSegmentAnchor; }
    TSegmentKind NewSegmentKind() const { return FSegmentKind; }
    bool WholeBranch() const { return FWholeBranch; }
    bool FlipDuplicated() const { return FFlipDuplicated; }
    const TSprite* AddingSprite() const { return FSprite.get(); }

    // Commands on the selection; each records its undo step when it changed anything.
    void ToggleKind();
    void ToggleCircleFill(bool AWholeBranch);
    void ToggleLineCap(bool AWholeBranch);
    void ToggleStatic(bool AWholeBranch);
    void Split(bool AWholeBranch);
    void NominateOrigin();
    void Flip(bool AWholeBranch, bool AVertical);
    // ASteps of 1 (5 with Ctrl) at the canvas zoom.
    void ChangeThickness(float ASteps, bool AWholeBranch);
    void ChangeOrder(bool ARaise, bool AWholeBranch, bool AOneStep);
    void Delete(bool AWholeBranch, bool AJoint);
    // A colour from the dialog; ATransparency is 255 less its alpha.
    void SetColor(TColor AColor, uint8_t ATransparency, bool AWholeBranch, bool AGradient,
                  bool ATransChanged);
    void RemoveGradient(bool AWholeBranch);
    void ChangeOutline(bool AUp);
    void SetOutlineColor(TColor AColor, uint8_t ATransparency);

    // Typed values for the selected segment: the pose and thicknesses are kept
    // when it starts, every change starts again from them, and the end keeps the
    // result as one undo step or goes back.
    void BeginSegmentInput(bool AWholeBranch, bool AIsolated, bool AEditMode);
    void SegmentInputChanged(float AThickness, float ALength, double ABend, double AAngle);
    void EndSegmentInput(bool AChanged, bool AThicknessOnly);
    // The private frame that holds the one figure.
    TFigures& Frame() { return Figures; }

    // What Zoom Selected shows: the selected polygon's vertices, or the selected
    // segment (with ABranch, its whole branch).
    TRectF SelectionRect(bool ABranch) const;

    // The status line and the window caption.
    QString StatusText() const;
    QString CaptionText() const;
    // The buttons: everything for a segment, these for a polygon, none while adding.
    bool CanEditSegment() const { return FMode == TBuilderMode::None && SegmentSelected(); }
    bool CanEditObject() const { return FMode == TBuilderMode::None; }

    // Undo.
    void InitUndo();
    void AssignUndo(TPhraseType APhrase);
    bool CanUndo() const {
        return FMode == TBuilderMode::Polygon ? !FPolyUndoCount.empty() : FUndo.CanUndo();
    }
    bool CanRedo() const { return FMode == TBuilderMode::None && FUndo.CanRedo(); }
    int UndoableSteps() const { return FUndo.UndoableSteps(); }
    QString UndoCaption() const;
    QString RedoCaption() const;
    void Undo();
    void Redo();

    // Files and commit (BuilderFiles.cpp). Each asks what it must through the asker.
    void New();
    void Open();
    bool OpenFigure(const QString& APath);
    void Save();
    void SaveAs();
    bool SaveFigureTypeAs(const QString& APath, int AStkVer);
    // Registers the type and adds a figure of it at APos of the edit frame.
    bool AddToAnimation(TPointF APos);
    // Writes the type over the one it was opened on, re-posing every figure of it.
    bool ModifyFigureType();
    // Opens the builder on registered type AType; false when the user kept the builder's work.
    bool EditType(uint16_t AType);
    // The same for a type of no registry entry, such as joined figures merged into one.
    bool EditUnregisteredType(const TFigureType& AType);

signals:
    // The figure or type changed: draw again (and show the new pose in the status line).
    void Changed();
    // The selection, the mode or the undo state changed: buttons and status.
    void StateChanged();
    // Added to the animation or committed: the builder's work is done.
    void Finished();

private:
    void TypeRemoved(uint16_t AType);
    void TypeInserted(uint16_t AType);
    // Takes a copy of AType to build on, tied to registry entry AIndex (0 for none).
    bool Load(const TFigureType& AType, uint16_t AIndex);
    bool Registering(QString& AName) const;
    // Appends a copy of the type to the registry; the correspondence stays for the commit.
    uint16_t RegisterType(const QString& AName);
    void CompleteSegment(TPointF APos);
    void CompleteDuplicate(uint16_t AVertex);
    void CompleteImage(uint16_t AVertex);
    void FinishPolygon();
    void Edited(TPhraseType APhrase);
    // An undone or redone state becomes the builder's.
    void Restore(const TBuilderState& AState);
    TSegment& SelectedSegment();
    uint16_t VertexOfHandle(int16_t AHandle) const;
    // The segment ending at AVertex, or segment 0 at the origin.
    uint16_t ParentSegment(uint16_t AVertex) const;

    TEditSession& FSession;
    // The type being built lives in a registry of its own, at entry 0, so that
    // its figure reaches it as every figure reaches its type.
    TFigureTypeRegistry FOwnType;
    TFigures Figures;
    TBuilderMode FMode = TBuilderMode::None;
    uint16_t FFigTypeEdit = 0;
    TSegmentKind FSegmentKind = TSegmentKind::line;
    uint16_t FSegmentAnchor = 0;
    bool FWholeBranch = false;
    bool FFlipDuplicated = false;
    std::unique_ptr<TSprite> FSprite;
    std::vector<bool> FPolyVertexSel;
    std::vector<uint16_t> FPolyUndoCount;
    int16_t FHandle = -2;
    bool FMouseDown = false;
    bool FFirstMove = false;
    bool FMovedFig = false;
    bool FBending = false;
    bool FSnapBend = false;
    bool FEndedMode = false;
    int FMoveLock = 0; // 0 none, 1 horizontal, 2 vertical
    TPointF FPressPos;
    TPointF FStartDrag;
    TSnapshotRing<TBuilderState, TBuilderStep> FUndo;
    struct TSegmentInput {
        TFigure Figure;
        std::vector<float> Thickness;
        bool WholeBranch = false;
        bool Isolated = false;
        bool EditMode = false;
    } FInput;
};
