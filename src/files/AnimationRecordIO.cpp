/*
 * Holds helpers shared by the animation readers. They reduce a figure type to the shape a record
 * needs, and read segment lengths, a draw order and the animation size. A frame reader reads its
 * figures first and its draw order next, then calls MendJoins once so that join targets can be
 * checked against the whole frame, and passes the outcomes to NoteRepairs. A damaged draw order or
 * a bad join is mended and reported, while a circle of joins or a bad size throws EStreamError.
 */
#include "files/AnimationRecordIO.h"

#include "model/figure/FigureTypeUnit.h"

#include <numeric>

namespace AnimationIO {
// HasObjects is true when the type has segment images or text, and it decides whether a figure
// record carries a Flipped byte.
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

// The first pass drops joins to an out-of-range figure, to the figure itself, to a parent of
// unknown type, or to a vertex beyond the parent's segment count. After that, every step of the
// second pass stays in range. A chain longer than N links must revisit a figure, so it is a
// circle.
int MendJoins(TFrameRecord& AFrame, const std::vector<TTypeShape>& ATypes) {
    // Every link is checked before any chain is followed.
    const std::size_t N = AFrame.Figures.size();
    int Dropped = 0;
    for (std::size_t I = 0; I < N; ++I) {
        TFigureRecord& R = AFrame.Figures[I];
        if (!R.Attached)
            continue;
        const bool Valid = R.ParentFigure < N && R.ParentFigure != I &&
                           AFrame.Figures[R.ParentFigure].Type < ATypes.size() &&
                           R.ParentVertex <= ATypes[AFrame.Figures[R.ParentFigure].Type].Segments;
        if (!Valid) {
            R.Attached = false;
            ++Dropped;
        }
    }
    for (std::size_t I = 0; I < N; ++I) {
        std::size_t Up = I, Steps = 0;
        // For example, with N = 2 and figures 0 and 1 joined to each other, Steps ends at 4 and
        // the file is refused. A chain from 0 to an unattached figure 1 stops at 1.
        while (AFrame.Figures[Up].Attached && Steps++ <= N)
            Up = AFrame.Figures[Up].ParentFigure;
        if (Steps > N)
            throw EStreamError("Figures joined in a circle in file");
    }
    return Dropped;
}

// Every entry is read even after damage is found, so the stream stays aligned. For example, with
// ACount 3, the entries 0, 2, 2 repeat a figure and become 0, 1, 2.
std::vector<uint16_t> ReadDrawOrder(TStreamReader& AStream, std::size_t ACount, bool& ARebuilt) {
    std::vector<uint16_t> Order(ACount);
    std::vector<bool> Seen(ACount, false);
    ARebuilt = false;
    for (uint16_t& D : Order) {
        D = AStream.ReadUInt16();
        if (D >= ACount || Seen[D])
            ARebuilt = true;
        else
            Seen[D] = true;
    }
    if (ARebuilt)
        std::iota(Order.begin(), Order.end(), uint16_t(0));
    return Order;
}

void NoteRepairs(QStringList& ARepairs, std::size_t AFrame, bool AOrderRebuilt, int AJoinsDropped) {
    // Adding 1 makes the log count frames from 1.
    const QString Frame = QStringLiteral("Frame %1: ").arg(AFrame + 1);
    if (AOrderRebuilt)
        ARepairs << Frame + QStringLiteral("the drawing order was damaged and has been rebuilt");
    if (AJoinsDropped > 0)
        ARepairs << Frame +
                        QStringLiteral("%1 join(s) to a missing figure or vertex dropped").arg(AJoinsDropped);
}

// Each side must lie between 1 and MaxAnimationSide, or the file is refused.
void ReadAnimationSize(TLoadedAnimation& A, TStreamReader& AStream) {
    A.AnimWidth = AStream.ReadInt32();
    A.AnimHeight = AStream.ReadInt32();
    if (A.AnimWidth < 1 || A.AnimHeight < 1 || A.AnimWidth > MaxAnimationSide ||
        A.AnimHeight > MaxAnimationSide)
        throw EStreamError("Invalid animation size in file");
}
} // namespace AnimationIO
