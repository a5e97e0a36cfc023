#pragma once

// The editor's canvas: the session's edit frame shown through the zoomable view,
// with the frame before as ghosts, onion skins, and the pointer interaction.
// While playback shows its frames here the canvas is frozen: nothing redraws or
// edits the edit frame, and a click asks for playback to stop.

#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasRenderer.h"

#include <QObject>
#include <QStringList>

class TEditSession;
struct TCamera;
class TZoomImage;

class TEditCanvas : public QObject {
    Q_OBJECT
public:
    TEditCanvas(TZoomImage& AImage, TEditSession& ASession, QObject* AParent = nullptr);

    TZoomImage& Image;
    TCanvasRenderer Renderer;
    TCanvasInteraction* Interaction;

    bool Frozen() const { return FFrozen; }
    // The mouse pointer is over the canvas: the arrow keys act there.
    bool MouseOver() const { return FMouseOver; }
    void SetFrozen(bool AValue) { FFrozen = AValue; }

    // The ghost layer (background, frame before, camera) and then the figures.
    void DrawGhostEdit();
    void DrawFigures();
    void ReDrawFigure(uint16_t AFig, const TRect& AOldExtent);
    // Both layers again, as after a zoom or a new edit frame.
    void Redraw();
    // The view takes the document's animation size.
    void ApplyAnimationSize();
    // L: the handle under the mouse goes where the same handle is in the frame
    // before (ANext: after). Outside edit mode the selected figures move with it.
    // A camera handle takes the camera's position, angle or scale from there.
    void CopyHandleFromAdjacentFrame(bool ANext);
    // The view widens to take in a camera outside the animation area.
    void UpdateCanvasDim(bool ARedraw);
    // Shows the path of the handle's vertex through the animation, or clears it
    // when it is the one shown.
    void ToggleMotionPath(THandleRef AHandle);
    // The figure ID and vertex whose path is shown; ID -1 for none.
    std::pair<int32_t, uint16_t> MotionPathVertex() const { return {FPathFigureID, FPathVertex}; }

signals:
    void ZoomChanged();
    void SelectionChanged();
    void FigureChanged();
    void FrameStatusChanged();
    void SegmentChanged(int16_t ASeg);
    // A click while frozen.
    void StopRequested();
    // Figure type files dropped at a page point.
    void FigureFilesDropped(const QStringList& AFiles, TPointF APos);
    // An animation file dropped on the canvas, to open in place of the project.
    void AnimationFileDropped(const QString& APath);
    // Another local file dropped on the canvas, with no animation or figure type file.
    void OtherFileDropped(const QString& APath);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CopyCameraHandle(const TCamera& AFrom);
    void ConnectImage();
    void Paint(QPainter& APainter);
    void SurfaceResized();
    // The canvas draws as the settings say.
    void SyncDrawOptions();
    void UpdateOnions();
    void UpdateGhosts();
    void UpdateMotionPath();

    TEditSession& FSession;
    bool FFrozen = false;
    bool FMouseOver = false;
    int32_t FPathFigureID = -1;
    uint16_t FPathVertex = 0;
    // The frames changed since the path was worked out.
    bool FPathStale = false;
};
