// Onion skins drawn tinted: the whole figure in the tint, 70 % opaque for the
// nearest and 7 % less for each frame further, over what lies under it; without
// fading, all as the nearest. Read from the pixels of the head's middle.

#include "animation/FrameListOps.h"

#include "TestSupport.h"
#include "model/core/Common.h"

#include <QImage>
#include <QPainter>

namespace {
class OnionTintTest : public TStickFigureTest {};
} // namespace

TEST_F(OnionTintTest, TheTintFadesWithDistance) {
    const struct {
        TColor Tint;
        int Distance;
        bool Fades;
        int Alpha;
    } Cases[] = {{0x0000E0, 1, true, 178},
                 {0x0000E0, 2, true, 160},
                 {0x0000E0, 9, true, 34},
                 {0x00A000, 1, true, 178},
                 {0x00A000, 9, false, 178}};
    for (const auto& [Tint, Distance, Fades, Alpha] : Cases) {
        SCOPED_TRACE(Distance);
        const TAlphaColor Colour = OnionTint(Tint, Distance, Fades);
        EXPECT_EQ(Colour >> 24, TAlphaColor(Alpha));
        QImage Canvas(200, 260, QImage::Format_ARGB32_Premultiplied);
        Canvas.fill(Qt::white);
        {
            QPainter Painter(&Canvas);
            Painter.setRenderHint(QPainter::Antialiasing);
            Stick.Draw(Painter, {}, 0, Colour);
        }
        const QRgb Head = Canvas.pixel(100, 150 - 87);
        const auto Over = [Alpha](int AChannel) { return (AChannel * Alpha + 255 * (255 - Alpha)) / 255; };
        const QRgb Pure = ColorToAlphaColor(Tint);
        EXPECT_NEAR(qRed(Head), Over(qRed(Pure)), 2);
        EXPECT_NEAR(qGreen(Head), Over(qGreen(Pure)), 2);
        EXPECT_NEAR(qBlue(Head), Over(qBlue(Pure)), 2);
    }
}
