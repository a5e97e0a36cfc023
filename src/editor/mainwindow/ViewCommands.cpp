/*
 * Builds the View and Camera menu commands against the zoom image, canvas, status bar and the
 * session's camera. Zoom commands act on the view only; the checkable ones flip a Settings flag
 * and redraw, and SyncFromSettings sets their check marks, which needs Contribute to have filled
 * the action pointers first. Camera commands that change the frame go through CameraCommand, which
 * calls EndDragAndStop, runs the change and refreshes the canvas and status.
 */
#include "editor/mainwindow/ViewCommands.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ZoomImageUnit.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "model/app/KeyState.h"
#include "model/app/Settings.h"
#include "session/EditSession.h"

#include <QAction>

TViewCommands::TViewCommands(const TMainParts& AParts) : QObject(&AParts.Window), FParts(AParts) {}

void TViewCommands::ZoomToSelected() {
    TFigures& Frame = FParts.Session.EditFrame();
    // With nothing selected the view stays as it is.
    if (Frame.NumSelected() > 0)
        FParts.EditImage.ZoomToRect(Frame.SelectedRectMinimal(), 5);
}

void TViewCommands::Contribute(TActionTable& ATable) {
    using P = TPhraseType;
    TZoomImage& Image = FParts.EditImage;
    // Add turns the literal name into a QString; ZoomTo below makes one closure per fixed scale,
    // capturing the scale by value and the image by reference.
    const auto Add = [&ATable](const char* AName, TActionEntry AEntry) {
        ATable.Contribute(QString::fromLatin1(AName), std::move(AEntry));
    };
    const auto ZoomTo = [&Image](float AScale) { return [&Image, AScale] { Image.ZoomToScale(AScale); }; };
    // Whether Shift is held is passed to ZoomStep along with the step's direction.
    Add("view.zoomin", {{P::MVZoomIn, "\t+"}, {}, [&Image] { Image.ZoomStep(1, KeyState().IsShiftDown()); }});
    Add("view.zoomout",
        {{P::MVZoomOut, "\t-"}, {}, [&Image] { Image.ZoomStep(-1, KeyState().IsShiftDown()); }});
    Add("view.zoom100", {P::MVZoom100, QKeySequence(Qt::Key_F1), ZoomTo(1)});
    Add("view.zoom200", {P::MVZoom200, QKeySequence(Qt::Key_F2), ZoomTo(2)});
    Add("view.zoom50", {P::MVZoom50, QKeySequence(Qt::Key_F5), ZoomTo(0.5f)});
    Add("view.zoomselected", {P::MVZoomSelected, QKeySequence(Qt::Key_F3), [this] { ZoomToSelected(); }});
    Add("view.zoomanimation",
        {P::MVZoomAnimation, QKeySequence(Qt::Key_F4), [this] {
             const TDocument& Doc = FParts.Session.Project().Doc;
             // The rectangle runs from the origin to the animation's width and height, e.g. 0,0 to
             // 640,480 for a 640×480 animation.
             FParts.EditImage.ZoomToRect({0, 0, float(Doc.AnimWidth), float(Doc.AnimHeight)}, 5);
         }});
    Add("view.zoomcamera",
        {P::MVZoomCamera, QKeySequence(Qt::Key_F6), [this] {
             FParts.EditImage.ZoomToRect(
                 FParts.Session.EditFrame().Camera.ViewRect(FParts.Session.Project().Doc.Area()), 0);
         }});
    Add("view.fitzoom", {P::MVFitZoomPlay,
                         {},
                         [] { Settings().PlayFitZoom = !Settings().PlayFitZoom; },
                         afCheckable,
                         &FFitZoom});
    Add("view.handles", {P::MVShowHandles, QKeySequence(Qt::CTRL | Qt::Key_H),
                         [this] {
                             Settings().ShowHandles = !Settings().ShowHandles;
                             FParts.Canvas.DrawFigures();
                         },
                         afCheckable, &FShowHandles});
    Add("view.camera", {P::MVShowCamera, QKeySequence(Qt::CTRL | Qt::Key_K),
                        [this] {
                            // The camera shows both in the status bar's frame display and across
                            // the canvas, so both are refreshed, not only the figures.
                            Settings().ShowCamera = !Settings().ShowCamera;
                            FParts.Status.ShowFrame();
                            FParts.Canvas.Redraw();
                        },
                        afCheckable, &FShowCamera});
    ContributeCamera(ATable);
}

std::function<void()> TViewCommands::CameraCommand(std::function<void()> ACommand) const {
    // The wrapped command runs between EndDragAndStop and the refresh, so UpdateCanvasDim and the
    // status bar see the camera as changed.
    return [this, ACommand] {
        FParts.EndDragAndStop();
        ACommand();
        FParts.Canvas.UpdateCanvasDim(true);
        FParts.Status.ShowFrame();
    };
}

void TViewCommands::ContributeCamera(TActionTable& ATable) {
    using P = TPhraseType;
    TEditSession& Session = FParts.Session;
    const auto Add = [&ATable](const char* AName, TActionEntry AEntry) {
        ATable.Contribute(QString::fromLatin1(AName), std::move(AEntry));
    };
    Add("camera.reset", {P::MVResetCamera, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K),
                         CameraCommand([&Session] { Session.Camera().ResetCamera(); }), afEdits});
    Add("camera.centre",
        {P::MVCenterCamFigs, QKeySequence(Qt::Key_F8),
         CameraCommand([&Session] { Session.Camera().CenterCameraOverSelected(); }), afEdits});
    Add("camera.apply", {P::MVApplyCamera, QKeySequence(Qt::Key_F9),
                         CameraCommand([&Session] { Session.Camera().ApplyCameraToFigures(); }), afEdits});
    // Copying leaves the frame unchanged, so it skips CameraCommand and its refresh.
    Add("camera.copy", {P::MVCopyCamera, QKeySequence(Qt::Key_F11),
                        [&Session] { Session.Clipboard().CopyCamera(); }, afEdits});
    Add("camera.paste", {P::MVPasteCamera, QKeySequence(Qt::Key_F12),
                         CameraCommand([&Session] { Session.Clipboard().PasteCamera(); }), afEdits});
    Add("camera.align",
        {P::MVAlignCamera, QKeySequence(Qt::Key_F10), CameraCommand([this] {
             // The surface size in pixels is divided by the zoom scale to get page units: an
             // 800×600 surface at scale 2 gives 400×300, centred on the view centre.
             const float Scale = FParts.EditImage.View().Scale();
             const QSize View = FParts.EditImage.Surface()->size();
             FParts.Session.Camera().AlignCameraWithCanvas(FParts.EditImage.CentrePage(),
                                                           {View.width() / Scale, View.height() / Scale});
         }),
         afEdits});
}

void TViewCommands::SyncFromSettings() {
    // Each pointer is dereferenced without a check, so Contribute must run first.
    FShowHandles->setChecked(Settings().ShowHandles);
    FFitZoom->setChecked(Settings().PlayFitZoom);
    FShowCamera->setChecked(Settings().ShowCamera);
}
