/*
 * Builds a project's Lottie composition by playing its frames once, recording figure, camera and
 * background tracks frame by frame, and then turning the tracks into layers. The played-frame
 * starts inside the chosen range become the breaks that all the tracks share. The camera is two
 * null layers: the inner one's index is handed to the figure and background layers, and it is
 * parented to the outer one. A sticker wraps every layer in an asset composition centred in its
 * square. The timing, content and size checks for stickers are separate functions.
 */
#include "export/lottie/LottieWriter.h"

#include "animation/Player.h"
#include "export/ExportFrames.h"
#include "export/lottie/LottieBackgrounds.h"
#include "export/lottie/LottieFigures.h"
#include "export/lottie/LottieGroups.h"
#include "export/lottie/LottieShapes.h"
#include "model/core/Common.h"
#include "model/core/Compression.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <algorithm>
#include <cmath>

using namespace JsonText;

namespace {

// The camera of each played frame, as two nulls that every figure follows:
// the outer turns and scales about the picture's centre (Turn and Scale), the
// inner moves the animation's point at the centre there (X and Y).
class TCameraTracks : public TPlaceTracks {
public:
    // AZoom: the picture's pixels to one of the animation.
    TCameraTracks(const std::vector<int64_t>& ABreaks, double AZoom) : TPlaceTracks(ABreaks), FZoom(AZoom) {}
    void Frame(const TCamera& ACamera, QSizeF AArea, int64_t AFrame) {
        // The inner null moves by minus the camera's point at the area's centre. For example, a
        // camera at (0,0) over an 800 by 600 area moves by (-400,-300). The angle is negated
        // because turning the camera turns the picture the other way.
        Set(AFrame, {-(ACamera.Pos.X + AArea.width() / 2), -(ACamera.Pos.Y + AArea.height() / 2)},
            -Degrees(ACamera.Angle));
        // Clamping to CameraMinScale keeps a zero camera scale from dividing by zero. Example:
        // FZoom 0.5 with a camera scale of 2 gives 25 percent.
        const double Zoom = 100 * FZoom / std::max(ACamera.Scale, CameraMinScale);
        Scale.Set(AFrame, {{Zoom, Zoom}});
    }

private:
    double FZoom;
};

} // namespace

QByteArray LottieJson(const TProject& AProject, const TLottieOptions& AOptions) {
    const TDocument& Doc = AProject.Doc;
    // A height of 0 or less means the animation's own height.
    const int Height = AOptions.Height > 0 ? AOptions.Height : Doc.AnimHeight;
    const TExportSize Size =
        AOptions.Sticker ? TExportSize{StickerSide, StickerSide} : ExportSize(Doc, Height);
    // A sticker fits the longest side to 512, so 1920 by 1080 gives 512/1920, about 0.267. Other
    // exports scale by height. The max with 1 keeps an empty size from dividing by zero.
    const double Scale = AOptions.Sticker ? double(StickerSide) / std::max({Doc.AnimWidth, Doc.AnimHeight, 1})
                                          : double(Height) / std::max(Doc.AnimHeight, 1);
    TPlayer Player(Doc.Frames);
    Player.SetForceLinear(Doc.TweenLinear);
    const int64_t Total = Player.TotalFrameCount(-1);
    // First is kept within 0..Total-1, and with no frames it is 0. A negative Last means the final
    // frame.
    const int64_t First = std::clamp<int64_t>(AOptions.First, 0, std::max<int64_t>(Total - 1, 0));
    const int64_t Last = AOptions.Last < 0 ? Total - 1 : std::min(AOptions.Last, Total - 1);
    std::vector<int64_t> Breaks;
    // Example: starts 0, 10 and 20, with First 5 and Last 15, give the single break 5.
    for (const int64_t Start : PlayedFrameStarts(Doc.Frames))
        if (Start > First && Start <= Last)
            Breaks.push_back(Start - First);
    TLottieFigures Figures(AProject, Breaks);
    TCameraTracks Camera(Breaks, Scale);
    TLottieBackgrounds Backgrounds(AProject, Breaks, QTransform::fromScale(Scale, Scale));
    int64_t Frames = 0;
    // The player steps in order from the start, so ticks before First are played but not recorded.
    // Frames ends as the number recorded, which is fewer than asked when the player runs out.
    for (int64_t Tick = 0; Tick <= Last; ++Tick) {
        const bool More = Player.NextFrame();
        if (!Player.Frame)
            break;
        if (Tick >= First) {
            const TFigures& Played = *Player.Frame;
            Frames = Tick - First + 1;
            Figures.Frame(Played, Frames - 1);
            Camera.Frame(Played.Camera, Doc.Area(), Frames - 1);
            if (!AOptions.Sticker)
                Backgrounds.Frame(Played, Frames - 1);
        }
        // More is false on the last frame, which has already been recorded above.
        if (!More)
            break;
    }
    // The animation's picture, which a sticker shows in the middle of its square.
    const int PictureWidth = int(std::lround(Doc.AnimWidth * Scale));
    const int PictureHeight = int(std::lround(Doc.AnimHeight * Scale));
    // Indices 1 and 2 belong to the two camera layers, and Index goes on to the layers made after
    // them.
    int Index = 1;
    const int Turning = Index++, Moving = Index++;
    TLottieAssets Assets;
    std::vector<TJson> Layers = Figures.Layers(Frames, Moving, Index, Assets);
    // The inner camera layer is parented to the outer one and carries the X and Y tracks.
    Layers.push_back(LayerJson({Moving,
                                Turning,
                                QStringLiteral("camera position"),
                                LayerTransform(Static("100"), SplitPosition(Camera.X, Camera.Y, Frames)),
                                {}},
                               Frames));
    // The outer camera layer has no parent, sits at the picture's centre, and carries the turn and
    // scale tracks.
    Layers.push_back(LayerJson({Turning,
                                0,
                                QStringLiteral("camera"),
                                LayerTransform(Static("100"),
                                               Static(Array({Number(Doc.AnimWidth * Scale / 2),
                                                             Number(Doc.AnimHeight * Scale / 2)})),
                                               Camera.Turn.Json(Frames), Camera.Scale.Json(Frames)),
                                {}},
                               Frames));
    std::vector<TJson> Compositions;
    // For a sticker, the layers move into the asset "animation", and one layer of the picture's
    // size shows it centred. For example, 1920 by 1080 becomes 512 by 288, placed at (0,112). No
    // background layers are added.
    if (AOptions.Sticker) {
        // A layer the size of the picture shows nothing outside it, as every export shows the area only.
        Compositions = {Object({{"id", String("animation")}, {"layers", Array(Layers)}})};
        TLayer Picture(
            1, 0, QStringLiteral("animation"),
            LayerTransform(Static("100"), Static(Array({Number((Size.Width - PictureWidth) / 2),
                                                        Number((Size.Height - PictureHeight) / 2)}))));
        Picture.Asset = QStringLiteral("animation");
        Picture.Width = PictureWidth;
        Picture.Height = PictureHeight;
        Layers = {LayerJson(Picture, Frames)};
    } else {
        for (TJson& Layer : Backgrounds.Layers(Frames, Size, Moving, Index, Assets))
            Layers.push_back(std::move(Layer));
    }
    // Chat apps know a sticker by its first member.
    TMembers Root;
    // "tgs" is pushed before any other member so that it comes first.
    if (AOptions.Sticker)
        Root.push_back({"tgs", "1"});
    Root.insert(
        Root.end(),
        {{"v", String("5.7.0")},
         {"fr", Number(Doc.FrameRate)},
         {"ip", "0"},
         {"op", Number(double(Frames))},
         {"w", Number(Size.Width)},
         {"h", Number(Size.Height)},
         {"nm", String(QStringLiteral("Movra"))},
         {"ddd", "0"},
         {"meta", AOptions.Loop ? Object({{"g", String(QStringLiteral("Movra"))}})
                                : Object({{"g", String(QStringLiteral("Movra"))}, {"loop", "false"}})},
         {"assets", Assets.Json(Compositions)},
         {"layers", Array(Layers)}});
    return Object(Root);
}

QString StickerTimingProblem(int AFrameRate, int64_t AFrames) {
    if (AFrameRate != 30 && AFrameRate != 60)
        return QStringLiteral("a sticker plays at 30 or 60 frames a second; this animation plays at %1")
            .arg(AFrameRate);
    // Example: 90 frames at 30 last 3 seconds and are allowed, while 91 frames last 3.03 seconds
    // and are refused.
    const double Seconds = double(AFrames) / AFrameRate;
    if (Seconds > StickerMaxSeconds)
        return QStringLiteral("a sticker lasts at most %1 seconds; this one lasts %2 seconds (%3 frames)")
            .arg(StickerMaxSeconds)
            .arg(Seconds, 0, 'f', 2)
            .arg(AFrames);
    return {};
}

QString StickerContentProblem(const TProject& AProject) {
    const TFigureTypeRegistry& Types = AProject.FigureTypes;
    // Checked lets each figure type be inspected once, however many frames use it. Type indices
    // beyond the registry are skipped.
    std::vector<bool> Checked(Types.Count(), false);
    for (const auto& Frame : AProject.Doc.Frames)
        for (const TFigure& Figure : Frame->Figures) {
            const uint16_t Index = Figure.FigType();
            if (Index >= Checked.size() || Checked[Index])
                continue;
            Checked[Index] = true;
            const QString Name = Types.Names().value(Index);
            for (const TSegment& T : Types[Index].Segments) {
                // The first offending segment found decides the message.
                if (T.Kind == TSegmentKind::image)
                    return QStringLiteral("a sticker may not hold pictures; the figure type \"%1\" has one")
                        .arg(Name);
                // A filled circle's or a text's gradient is a gradient fill, which stickers may hold.
                if (T.HasGradient() && T.Kind != TSegmentKind::circleFill && T.Kind != TSegmentKind::text)
                    return QStringLiteral(
                               "a sticker may not hold lines in a gradient; the figure type \"%1\" has one")
                        .arg(Name);
            }
        }
    return {};
}

QByteArray StickerFile(const QByteArray& AJson, QString& AProblem) {
    // Chat stickers are stored gzipped.
    QByteArray File = DeflateWhole(AJson.constData(), std::size_t(AJson.size()), 9, TDeflateWrap::Gzip);
    // The size is rounded up to whole KB, so 65537 bytes is reported as 65 KB. The file is
    // returned even when it is too large.
    if (File.size() > StickerMaxBytes)
        AProblem = QStringLiteral("a sticker file holds at most 64 KB; this one would be %1 KB")
                       .arg((File.size() + 1023) / 1024);
    return File;
}
