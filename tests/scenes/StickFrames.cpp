/*
 * Fills a frame with ACount figures of type 1, each given an ID, optionally posed, placed and
 * measured.
 */
#include "StickFrames.h"

void FillStickFrame(const TFigureTypeRegistry& ATypes, TFigures& AFrame, int ACount,
                    const std::function<TPointF(int)>& AAt, const std::function<void(TFigure&, int)>& APose,
                    int32_t AFirstID) {
    AFrame.SetNumFigures(uint16_t(ACount));
    for (int I = 0; I < ACount; ++I) {
        TFigure& Figure = AFrame.Figures[I];
        Figure.SetFigType(ATypes, 1);
        Figure.ID = AFirstID + I;
        // The pose comes before CalcPointsFromAngles, so the placed vertices follow the posed
        // angles.
        if (APose)
            APose(Figure, I);
        Figure.CalcPointsFromAngles(AAt(I));
        Figure.ComputeExtent(false);
    }
}
