/*
 * Joins the zoomable image widget, the edit session and the canvas renderer. The constructor gives
 * TCanvasInteraction a host whose callbacks lead back into this class and the session, and it
 * wires up the image's mouse, paint, zoom and resize signals and the session's change signals.
 * Redraw rebuilds the ghost and then the figures. DrawFigures refreshes the draw options, onions,
 * in-between ghosts and motion path before the renderer paints, and ReDrawFigure asks for a
 * partial repaint. While FFrozen holds, the drawing entry points return at once and a mouse
 * release asks playback to stop. The class also opens dropped files and copies a handle's position
 * or a camera setting from a neighbouring frame.
 */
#include "editor/canvas/EditCanvas.h"

#include "animation/FrameListOps.h"
#include "editor/canvas/MotionOverlay.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "model/app/KeyState.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeUnit.h"
#include "session/EditSession.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>

TEditCanvas::TEditCanvas(TZoomImage& AImage, TEditSession& ASession, QObject* AParent)
    : QObject(AParent), Image(AImage), Renderer(ASession.Project()), FSession(ASession) {
    TCanvasHost Host;
    Host.DrawFigures = [this] { DrawFigures(); };
    Host.Repaint = [this] { Image.Surface()->update(); };
    Host.ReDrawFigure = [this](uint16_t AFig, const TRect& AOld) { ReDrawFigure(AFig, AOld); };
    Host.SelectionChanged = [this] { emit SelectionChanged(); };
    Host.SegmentStatus = [this](int16_t ASeg) { emit SegmentChanged(ASeg); };
    Host.FigureStatus = [this] { emit FigureChanged(); };
    Host.FrameStatus = [this] { emit FrameStatusChanged(); };
    Host.AssignUndo = [this](TPhraseType APhrase) { FSession.AssignUndo(APhrase); };
    Host.CameraMoved = [this] { UpdateCanvasDim(true); };
    Host.ApplyDragToSelectedFrames = [this](bool AOriginMoved, bool ACameraMoved) {
        FSession.Figures().ApplyDragToSelectedFrames(AOriginMoved, ACameraMoved);
    };
    Host.Playing = [this] { return FFrozen; };
    Host.TryJoinToHandle = [this](THandleRef AHandle) {
        // The R key and edit mode are read at each press, so joining moves the origin only while
        // one of them holds.
        const bool MoveOrigin = KeyState().IsKeyDown(Qt::Key_R) || (Interaction->Tools & ttEditMode);
        return FSession.Figures().TryJoinToHandle(AHandle, MoveOrigin);
    };
    Host.PathHandleClicked = [this](THandleRef AHandle) { ToggleMotionPath(AHandle); };
    Interaction = new TCanvasInteraction(FSession.EditFrame(), FSession.Project().Doc, Image.View(),
                                         Renderer.Options, std::move(Host), this);
    ConnectImage();
    // The canvas shows the session's edit frame, in whichever window it sits.
    connect(&FSession, &TEditSession::EditFrameChanged, this, [this] {
        // The canvas dimension depends on the new frame's camera, so it is settled before the
        // redraw.
        UpdateCanvasDim(false);
        Redraw();
    });
    connect(&FSession, &TEditSession::OneFigureChanged, this, &TEditCanvas::ReDrawFigure);
    // The path goes by the stored frames; another project has other figures.
    const auto PathStale = [this] { FPathStale = true; };
    connect(&FSession, &TEditSession::FramesChanged, this, PathStale);
    connect(&FSession, &TEditSession::TweensChanged, this, PathStale);
    connect(&FSession, &TEditSession::EditFrameChanged, this, PathStale);
    connect(&FSession, &TEditSession::FigureTypesChanged, this, PathStale);
    connect(&FSession, &TEditSession::ProjectReplaced, this, [this] {
        // After a project is replaced, the shown path is dropped, not recomputed: its figure ID
        // belongs to the old project.
        FPathFigureID = -1;
        Renderer.Path.clear();
    });
}

void TEditCanvas::ConnectImage() {
    Image.PaintSurface = [this](QPainter& APainter) { Paint(APainter); };
    connect(&Image, &TZoomImage::ImMousePress, this, [this](QMouseEvent* AEvent) {
        // Positions are rounded to whole canvas pixels with toPoint.
        Interaction->MouseDown(AEvent->button(), AEvent->modifiers(), AEvent->position().toPoint());
    });
    connect(&Image, &TZoomImage::ImMouseMove, this, [this](QMouseEvent* AEvent) {
        Interaction->MouseMove(AEvent->modifiers(), AEvent->position().toPoint());
    });
    connect(&Image, &TZoomImage::ImMouseRelease, this, [this](QMouseEvent* AEvent) {
        // The press did nothing while frozen; the click stops playback.
        if (FFrozen) {
            emit StopRequested();
            return;
        }
        // Middle-button releases are not passed on to the interaction.
        if (AEvent->button() != Qt::MiddleButton)
            Interaction->MouseUp(AEvent->button(), AEvent->modifiers(), AEvent->position().toPoint());
    });
    connect(&Image, &TZoomImage::ImChange, this, [this] {
        if (!FFrozen)
            Redraw();
        emit ZoomChanged();
    });
    connect(&Image, &TZoomImage::SurfaceResized, this, &TEditCanvas::SurfaceResized);
    Image.Surface()->setAcceptDrops(true);
    // The filter tracks enter and leave and takes drag and drop for the surface.
    Image.Surface()->installEventFilter(this);
}

void TEditCanvas::Paint(QPainter& APainter) {
    // Where the canvas was cleared to transparent, this fill is what shows through.
    APainter.fillRect(Image.Surface()->rect(), QColor::fromRgba(Settings().OutsideColor));
    APainter.drawImage(0, 0, Renderer.Canvas());
    // The rubber band is drawn at paint time over the canvas image, so moving it needs only an
    // update, not a redraw.
    if (Interaction->SelectBoxShown()) {
        APainter.setPen(QPen(QColor(0, 64, 176), 1, Qt::DashLine));
        APainter.setBrush(QColor::fromRgba(0x200040B0));
        APainter.drawRect(Interaction->SelectBox());
    }
}

void TEditCanvas::SurfaceResized() {
    Renderer.SetSize(Image.SurfaceSize());
    // SetSize may discard the pictures, so a full redraw follows.
    Redraw();
}

void TEditCanvas::ApplyAnimationSize() {
    Image.View().SetPageSize(FSession.Project().Doc.AnimWidth, FSession.Project().Doc.AnimHeight);
    UpdateCanvasDim(false);
    SurfaceResized();
}

// The dimension follows the rectangle the edit frame's camera views. If it is unchanged, nothing
// is redrawn. Otherwise the ghost is rebuilt, and the figures only when ARedraw; callers that
// redraw anyway pass false.
void TEditCanvas::UpdateCanvasDim(bool ARedraw) {
    const TDocument& Doc = FSession.Project().Doc;
    const int Dim =
        CanvasDimFor(FSession.EditFrame().Camera.ViewRect(Doc.Area()), Doc.AnimWidth, Doc.AnimHeight);
    if (Dim == Image.View().CanvasDim())
        return;
    Image.View().SetCanvasDim(Dim);
    Image.SyncScrollBars();
    DrawGhostEdit();
    if (ARedraw)
        DrawFigures();
}

void TEditCanvas::SyncDrawOptions() {
    // The settings are copied before each draw, so changes to them show on the next redraw without
    // a notice.
    const TSettings& S = Settings();
    TDrawOptions& O = Renderer.Options;
    O.ShowHandles = S.ShowHandles;
    O.ShrinkHandlesClose = S.ShrinkHandlesClose;
    O.OutlineHandles = S.OutlineHandles;
    O.HandleMinRadius = S.HandleMinRadius;
    O.HandleMaxRadius = S.HandleMaxRadius;
    O.HandleColOrigin = S.HandleColOrigin;
    O.HandleColSeg = S.HandleColSeg;
    O.HandleColOriginU = S.HandleColOriginU;
    O.HandleColSegU = S.HandleColSegU;
    O.ShowIDs = S.ShowIDs;
    O.ShowFigBoxes = S.ShowFigBoxes;
    O.OutsideColor = S.OutsideColor;
    Renderer.ShowCamera = S.ShowCamera;
    Image.WheelZooms = S.MouseWheelZoom;
}

void TEditCanvas::Redraw() {
    DrawGhostEdit();
    DrawFigures();
}

void TEditCanvas::DrawGhostEdit() {
    if (FFrozen)
        return;
    SyncDrawOptions();
    Renderer.SetView(Image.View().Transform());
    const TFrameSequence& Frames = FSession.Project().Doc.Frames;
    const int Editing = FSession.EditingFrame();
    const TFigures* Before = nullptr;
    // EditingFrame -1 means a new frame after the last, so its ghost is the last stored frame.
    // Editing frame k > 0 uses frame k-1 (editing 3 gives Frames[2]). Frame 0 or an index out of
    // range shows the background alone.
    if (Editing == -1 && !Frames.empty())
        Before = Frames.back().get();
    else if (Editing > 0 && Editing <= int(Frames.size()))
        Before = Frames[Editing - 1].get();
    Renderer.DrawGhost(FSession.EditFrame(), Before);
}

void TEditCanvas::DrawFigures() {
    if (FFrozen)
        return;
    SyncDrawOptions();
    Renderer.SetView(Image.View().Transform());
    // Onions, ghosts and path are prepared before the renderer draws, since it reads them.
    UpdateOnions();
    UpdateGhosts();
    UpdateMotionPath();
    Renderer.DrawFigures(FSession.EditFrame());
    Image.Surface()->update();
}

void TEditCanvas::ReDrawFigure(uint16_t AFig, const TRect& AOldExtent) {
    if (FFrozen)
        return;
    // The ghosts follow the pose live.
    if (Interaction->Tools & ttGhosts) {
        DrawFigures();
        return;
    }
    Renderer.SetView(Image.View().Transform());
    Renderer.ReDrawFigure(FSession.EditFrame(), AFig, AOldExtent);
    Image.Surface()->update();
}

void TEditCanvas::UpdateOnions() {
    Renderer.Onions.clear();
    Renderer.OnionFigure = -1;
    const TFigures& EditFrame = FSession.EditFrame();
    const int N = Settings().NumOnion;
    // Onions are shown only when NumOnion is positive and exactly one figure is selected.
    if (N <= 0 || EditFrame.NumSelected() != 1)
        return;
    const int Editing = FSession.EditingFrame();
    const TOnions Found = FindOnions(FSession.Project().Doc, EditFrame, Editing, N, Settings().OnionAhead);
    const TDocument& Doc = FSession.Project().Doc;
    // A new frame sits after the last stored one, so frames before it count back from NumFrames.
    const int Base = Editing < 0 ? Doc.NumFrames() : Editing;
    const TSettings& S = Settings();
    const auto Add = [&](int AFrame, int AIndex, int AK, TColor ATint) {
        // Missing matches (index below 0) and frames outside the sequence are skipped.
        if (AFrame < 0 || AFrame >= Doc.NumFrames() || AIndex < 0)
            return;
        const TFigure& Figure = Doc.Frames[AFrame]->Figures.at(AIndex);
        if (S.OnionTinted)
            Renderer.Onions.push_back({&Figure, 0, OnionTint(ATint, AK, S.OnionFades)});
        else
            Renderer.Onions.push_back({&Figure, OnionGreyTrans(AK, N, Figure.Transparency())});
    };
    // Farthest first, so that the nearest lies on top.
    for (int I = std::min(N, TOnions::MaxOnions); I >= 1; --I)
        Add(Base - I, Found.Prev[I - 1], I, S.OnionColourBefore);
    if (S.OnionAhead && Editing >= 0)
        for (int J = std::min(N, TOnions::MaxOnions); J >= 1; --J)
            Add(Editing + J, Found.Next[J - 1], J, S.OnionColourAfter);
    // Set last, so draw order places the onions just under the selected figure.
    Renderer.OnionFigure = EditFrame.EditSelected[0];
}

void TEditCanvas::UpdateGhosts() {
    Renderer.Ghosts.clear();
    if (!(Interaction->Tools & ttGhosts))
        return;
    // A copy of the edit frame, only while the ghosts are shown: every redraw comes here.
    if (const std::unique_ptr<TFigures> Key = FSession.EditFrameAsStored())
        Renderer.Ghosts = InBetweenGhosts(FSession.Project().Doc, *Key, FSession.EditingFrame());
}

void TEditCanvas::ToggleMotionPath(THandleRef AHandle) {
    const TFigures& Frame = FSession.EditFrame();
    // Handles below -1 and figure indices out of range are ignored. Handle -1 is the origin and
    // maps to vertex 0; any other handle maps to its segment's end point.
    if (AHandle.Figure >= Frame.NumFigures() || AHandle.Handle < -1)
        return;
    const TFigure& Figure = Frame.Figures[AHandle.Figure];
    const uint16_t Vertex = AHandle.Handle == -1 ? 0 : Figure.Type().Segments.at(AHandle.Handle).EndPoint;
    // The path is tracked by figure ID, not index. Clicking the vertex already shown hides its
    // path; any other vertex shows its own.
    const bool Shown = FPathFigureID == Figure.ID && FPathVertex == Vertex;
    FPathFigureID = Shown ? -1 : Figure.ID;
    FPathVertex = Vertex;
    FPathStale = true;
    DrawFigures();
}

void TEditCanvas::UpdateMotionPath() {
    const TDocument& Doc = FSession.Project().Doc;
    if (FPathFigureID < 0) {
        Renderer.Path.clear();
    } else if (FPathStale) {
        // The path is recomputed only when stale. PathToPage is refreshed on every draw, because
        // the camera can move without making the path stale.
        Renderer.Path = MotionPath(Doc, FPathFigureID, FPathVertex);
    }
    FPathStale = false;
    Renderer.PathToPage = FSession.EditFrame().Camera.Transform(Doc.Area());
}

bool TEditCanvas::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave)
        FMouseOver = AEvent->type() == QEvent::Enter;
    // Files dropped on the canvas are opened just after the drop, not inside it:
    // an animation in place of the project, figure type files into it, and any
    // other file to whoever takes it (a sound).
    if (AEvent->type() == QEvent::DragEnter) {
        static_cast<QDragEnterEvent*>(AEvent)->acceptProposedAction();
        return true;
    }
    if (AEvent->type() == QEvent::Drop) {
        auto* Drop = static_cast<QDropEvent*>(AEvent);
        QStringList Files;
        QString Animation;
        QString Other;
        // Every .stk file is collected, but only the first .mvx file and the first other file are
        // kept.
        for (const QUrl& Url : Drop->mimeData()->urls()) {
            if (!Url.isLocalFile())
                continue;
            const QString Path = Url.toLocalFile();
            if (Path.endsWith(QLatin1String(".stk"), Qt::CaseInsensitive))
                Files << Path;
            else if (Animation.isEmpty() && Path.endsWith(QLatin1String(".mvx"), Qt::CaseInsensitive))
                Animation = Path;
            else if (Other.isEmpty())
                Other = Path;
        }
        // An animation beats everything else. Another file is opened only when no figure type
        // files came. Figure files carry the drop point, converted to page coordinates at the time
        // of the drop.
        if (!Animation.isEmpty())
            QTimer::singleShot(50, this, [this, Animation] { emit AnimationFileDropped(Animation); });
        else if (Files.isEmpty() && !Other.isEmpty())
            QTimer::singleShot(50, this, [this, Other] { emit OtherFileDropped(Other); });
        else if (!Files.isEmpty()) {
            const QPointF At = Drop->position();
            const TPointF Page = Image.View().ImageToPage({float(At.x()), float(At.y())});
            QTimer::singleShot(50, this, [this, Files, Page] { emit FigureFilesDropped(Files, Page); });
        }
        // The drop is accepted even when no file matched.
        Drop->acceptProposedAction();
        return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}

void TEditCanvas::CopyHandleFromAdjacentFrame(bool ANext) {
    const TDocument& Doc = FSession.Project().Doc;
    const int Editing = FSession.EditingFrame();
    // From a new frame (-1), the previous frame is the last stored one and there is no next frame.
    // Example: editing 2 with ANext gives target 3.
    const int Target = Editing < 0 ? (ANext ? -1 : Doc.NumFrames() - 1) : Editing + (ANext ? 1 : -1);
    if (Target < 0 || Target >= Doc.NumFrames())
        return;
    TFigures& Frame = FSession.EditFrame();
    const THandleRef Handle =
        Frame.HandleAtPosition(Interaction->MousePage(), Image.View().Scale(), Renderer.Options);
    const TFigures& There = *Doc.Frames[Target];
    // Handles below -1 are camera handles or none at all. A camera setting is copied only while
    // the camera is shown.
    if (Handle.Handle < -1) {
        if (Settings().ShowCamera)
            CopyCameraHandle(There.Camera);
        return;
    }
    // Handle.Figure is passed as a hint for where to search in the other frame. A figure absent
    // there does nothing.
    const int Same = There.FindID(Frame.Figures[Handle.Figure].ID, Handle.Figure, 0, There.NumFigures() - 1);
    if (Same < 0)
        return;
    const TFigure& Figure = Frame.Figures[Handle.Figure];
    const uint16_t Vertex = Handle.Handle == -1 ? 0 : Figure.Type().Segments.at(Handle.Handle).EndPoint;
    const TPointF Here = Figure.FigVertices.at(Vertex).Point;
    const TPointF D = There.Figures[Same].FigVertices.at(Vertex).Point - Here;
    // A zero offset returns before an undo entry is made.
    if (D.X == 0 && D.Y == 0)
        return;
    // With R held or in edit mode, only the vertex moves. Otherwise the selection moves by D, and
    // the figure under the mouse moves too when it was not part of the selection, so it always
    // moves exactly once.
    if (KeyState().IsKeyDown(Qt::Key_R) || (Interaction->Tools & ttEditMode)) {
        Frame.MoveVertex(Handle.Figure, Vertex, Here + D, false);
    } else {
        const bool Selected = Frame.Figures[Handle.Figure].Selected >= 0;
        Frame.MoveSelected(D, true);
        if (!Selected)
            Frame.MoveFigure(Handle.Figure, D, true);
    }
    FSession.AssignUndo(TPhraseType::BUndoMove);
    // Later handle keys act on this handle.
    Interaction->SetLastDragged(Handle);
    DrawFigures();
    emit FigureChanged();
}

// L over a camera handle: the camera takes the other frame's position, angle
// or scale, as the handle says.
void TEditCanvas::CopyCameraHandle(const TCamera& AFrom) {
    TCamera& Camera = FSession.EditFrame().Camera;
    // Old is kept so that a copy that changes nothing leaves no undo entry and causes no redraw.
    const TCamera Old = Camera;
    switch (Camera.HandleAtPosition(Interaction->MousePage(), Image.View().Scale(),
                                    FSession.Project().Doc.Area())) {
    case TCameraHandle::none:
        return;
    case TCameraHandle::mov:
        Camera.Pos = AFrom.Pos;
        break;
    case TCameraHandle::rot:
        Camera.Angle = AFrom.Angle;
        break;
    // Both scale handles copy the scale.
    case TCameraHandle::sc1:
    case TCameraHandle::sc2:
        Camera.Scale = AFrom.Scale;
        break;
    }
    if (Camera.IsEqual(Old))
        return;
    UpdateCanvasDim(true);
    emit FrameStatusChanged();
    FSession.AssignUndo(TPhraseType::MUndoCamMove);
    Interaction->SetLastDragged({0, -3});
}
