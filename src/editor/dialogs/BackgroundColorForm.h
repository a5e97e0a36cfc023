#pragma once

// "Background Colour": a solid colour, or a linear or radial gradient whose
// grips are dragged on a preview of the animation's shape.

#include "editor/dialogs/GradientGeometry.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QRadioButton;
class QToolButton;
class TGradientPreview;
class TTrackBarLabel;

class TBackgroundColorForm : public QDialog {
    Q_OBJECT
public:
    explicit TBackgroundColorForm(QWidget* AParent);

    // Lays the dialog out for the animation's shape, starting from ABack.
    void Setup(const TImageGeneral& ABack, int AAnimWidth, int AAnimHeight);
    // The background composed, at the animation's size.
    std::unique_ptr<TImageGeneral> Background(int AAnimWidth, int AAnimHeight) const;

    TImageFormat Format() const { return FFormat; }
    void SetFormat(TImageFormat AFormat);
    void SetColor1(TAlphaColor AColor);
    void SetColor2(TAlphaColor AColor);
    TAlphaColor Color1() const { return FColor1; }
    TAlphaColor Color2() const { return FColor2; }
    // Grip 1 or 2 moved to APoint of the preview.
    void MoveGrip(int AGrip, TPointF APoint);
    void SetOffset(int APercent);
    const TGradientGrips& Grips() const { return FGrips; }
    const TGradientGeometry& Geometry() const { return FGeometry; }
    QSize PreviewSize() const;

    // Asks for a colour (with its alpha); a test may replace it.
    std::function<std::optional<QColor>(QColor)> AskColor;

    QRadioButton* SolidButton;
    QRadioButton* LinearButton;
    QRadioButton* RadialButton;
    QToolButton* ColorButton1;
    QToolButton* ColorButton2;
    QLabel* OffsetLabel;
    TTrackBarLabel* OffsetSlider;

private:
    void ApplyGradient();
    void ShowState();

    TGradientPreview* FPreview;
    TImageFormat FFormat = TImageFormat::ifSolid;
    TAlphaColor FColor1 = 0xFF87CEEB;
    TAlphaColor FColor2 = 0xFFFFFFFF;
    TGradientGrips FGrips;
    TGradientGeometry FGeometry;
};
