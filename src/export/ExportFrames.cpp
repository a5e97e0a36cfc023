/*
 * Turns a project into export images: ExportSize and ExportSizeProblem fix and check the output
 * size, ReadNumberBox reads the size boxes, and TExportFrames steps a TPlayer through the played
 * frames, drawing each with a TFrameRenderer scaled to the height. Next and Skip share the player,
 * so Next continues after skipped frames.
 */
#include "export/ExportFrames.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

TExportSize ExportSize(const TDocument& Doc, int AHeight, bool ARound) {
    // The divisor is at least 1. Example: 640 by 480 at height 240 gives 320; 1000 by 600 at
    // height 100 gives 166.7, cut to 166 or rounded to 167.
    const double Width = Doc.AnimWidth * (double(AHeight) / std::max(Doc.AnimHeight, 1));
    return {int(ARound ? std::lround(Width) : Width), AHeight};
}

QString ExportSizeProblem(TExportSize ASize, TSmoothing ASmoothing) {
    const int Limit = ASmoothing == TSmoothing::Sprites ? 4000 : 8000;
    // The limit is tested first, so a size too large on one side and zero on the other is reported
    // as too large.
    if (std::max(ASize.Width, ASize.Height) > Limit)
        return QStringLiteral("Image Height is too large");
    if (ASize.Width < 1 || ASize.Height < 1)
        return QStringLiteral("Image Height is too small");
    return {};
}

int ReadNumberBox(const QString& AText, int ADefault, int AMin, int AMax) {
    QString Digits = AText.trimmed();
    // Commas and periods both go, so 1,200 reads as 1200 and 1.5 as 15; anything else that is not
    // a whole number gives the default.
    Digits.remove(QRegularExpression(QStringLiteral("[,.]")));
    if (Digits.isEmpty())
        return ADefault;
    bool Ok = false;
    const qlonglong Value = Digits.toLongLong(&Ok);
    if (!Ok)
        return ADefault;
    return int(std::clamp<qlonglong>(Value, AMin, AMax));
}

TExportFrames::TExportFrames(const TProject& AProject, int AHeight, TSmoothing ASmoothing)
    : TExportFrames(AProject, AHeight, ASmoothing, ExportSize(AProject.Doc, AHeight)) {}

TExportFrames::TExportFrames(const TProject& AProject, int AHeight, TSmoothing ASmoothing, TExportSize ASize)
    : FPlayer(AProject.Doc.Frames), FRenderer(AProject), FSize(ASize) {
    const TDocument& Doc = AProject.Doc;
    FPlayer.SetForceLinear(Doc.TweenLinear);
    FCount = FPlayer.TotalFrameCount(-1);
    const double Scale = double(AHeight) / std::max(Doc.AnimHeight, 1);
    FRenderer.Transform = QTransform::fromScale(Scale, Scale);
    // Past 4000 pixels the doubled drawing would be too large.
    FRenderer.SuperSample =
        ASmoothing == TSmoothing::Sprites && std::max(ASize.Width, ASize.Height) <= 4000 ? 2 : 1;
    FRenderer.Antialias = ASmoothing != TSmoothing::None;
}

const TFigures* TExportFrames::NextFrame() {
    if (FEnded)
        return nullptr;
    FEnded = !FPlayer.NextFrame();
    return FPlayer.Frame;
}

void TExportFrames::UseEarlierEdition(const TLegacyFrames& AFrames) {
    if (!AFrames.Used)
        return;
    FPlayer.Mode = AFrames.RepeatFrames ? TPlayMode::Held : TPlayMode::Once;
    FCount = FPlayer.TotalFrameCount(-1);
    FRenderer.SuperSample = std::clamp(AFrames.SuperSample, 1, 4);
}

bool TExportFrames::Next(QImage& AImage, QRgb AFill) {
    if (!NextFrame())
        return false;
    if (AImage.size() != QSize(FSize.Width, FSize.Height))
        AImage = QImage(FSize.Width, FSize.Height, QImage::Format_ARGB32_Premultiplied);
    AImage.fill(AFill);
    FRenderer.Render(AImage, *FPlayer.Frame);
    return true;
}

bool TExportFrames::Skip(int64_t AFrames) {
    // Drawing is off only while passing, and back on for Next.
    FPlayer.DoDraw = false;
    for (int64_t I = 0; I < AFrames && !FEnded; ++I)
        FEnded = !FPlayer.NextFrame();
    FPlayer.DoDraw = true;
    return !FEnded;
}
