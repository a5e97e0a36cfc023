#include "files/AnimationRecordIO.h"

#include "model/figure/FigureTypeUnit.h"

namespace AnimationIO {
TTypeShape ShapeOf(const TFigureType& AType) {
    return {AType.NumSegments(), !AType.SegImages.empty() || !AType.Text.empty()};
}

std::vector<float> ReadSegmentLengths(TStreamReader& AStream, uint16_t ACount) {
    AStream.CheckCount(ACount, 4, MaxSegments, "figure segment");
    std::vector<float> Lengths(ACount);
    for (float& L : Lengths)
        L = AStream.ReadFiniteSingle();
    return Lengths;
}

// Every parent is checked before any chain of joins is followed through it.
void CheckJoins(const TFrameRecord& AFrame, const std::vector<TTypeShape>& ATypes) {
    const std::size_t N = AFrame.Figures.size();
    for (std::size_t I = 0; I < N; ++I) {
        const TFigureRecord& R = AFrame.Figures[I];
        if (!R.Attached)
            continue;
        if (R.ParentFigure >= N || R.ParentFigure == I)
            throw EStreamError("Invalid join in file");
        const uint16_t ParentType = AFrame.Figures[R.ParentFigure].Type;
        if (ParentType >= ATypes.size() || R.ParentVertex > ATypes[ParentType].Segments)
            throw EStreamError("Invalid join in file");
    }
    for (std::size_t I = 0; I < N; ++I) {
        std::size_t Up = I, Steps = 0;
        while (AFrame.Figures[Up].Attached && Steps++ <= N)
            Up = AFrame.Figures[Up].ParentFigure;
        if (Steps > N)
            throw EStreamError("Figures joined in a circle in file");
    }
}

std::vector<uint16_t> ReadDrawOrder(TStreamReader& AStream, std::size_t ACount) {
    std::vector<uint16_t> Order(ACount);
    std::vector<bool> Seen(ACount, false);
    for (uint16_t& D : Order) {
        D = AStream.ReadUInt16();
        if (D >= ACount || Seen[D])
            throw EStreamError("Invalid drawing order in file");
        Seen[D] = true;
    }
    return Order;
}

void ReadAnimationSize(TLoadedAnimation& A, TStreamReader& AStream) {
    A.AnimWidth = AStream.ReadInt32();
    A.AnimHeight = AStream.ReadInt32();
    if (A.AnimWidth < 1 || A.AnimHeight < 1 || A.AnimWidth > MaxAnimationSide ||
        A.AnimHeight > MaxAnimationSide)
        throw EStreamError("Invalid animation size in file");
}
} // namespace AnimationIO
