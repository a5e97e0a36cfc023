/*
 * Makes the in-between frames of one key-frame interval. Prepare copies the key into TweenFrame
 * and decides which figures move. For each figure paired with one of the same type in the next
 * frame, and for the camera, it turns the pose into a flat list of numbers and builds a chain of
 * end values, plus end slopes from the neighbouring keys unless linear. Each Tween call computes
 * the weights for the next tick and evaluates every chain into TweenFrame. It then places attached
 * figures, blends colour, transparency and backgrounds, and advances the tick. Prepare comes
 * before the first Tween of each interval.
 */
#include "animation/Tweener.h"

#include "model/core/Common.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeUnit.h"

#include <cmath>

namespace {

// The change from A to B the shorter way round.
double AngleStep(double A, double B) {
    // E.g. from 3 to -3 radians the step is about 0.28, not -6.
    const double D = B - A;
    return D > Pi ? D - 2 * Pi : D < -Pi ? D + 2 * Pi : D;
}

// Into (-pi, pi].
double NormalAngle(double A) {
    const double R = std::remainder(A, 2 * Pi);
    // std::remainder gives values in [-pi, pi]; -pi is turned into pi so each angle has one form.
    return R <= -Pi ? R + 2 * Pi : R;
}

bool SameSign(double A, double B) {
    // Zero counts as not positive, so 0 and a negative number agree.
    return (A > 0) == (B > 0);
}

// The slope at the first or last node, from the slope D1 of the interval touching
// it (length H1) and D2 of the one beyond (length H2); no overshoot.
double EndSlope(double D1, double D2, double H1, double H2) {
    // E.g. D1 1, D2 2 and H1 = H2 = 4 give (12·1 − 4·2) / 8 = 0.5, which has D1's sign and is
    // kept.
    const double D = ((2 * H1 + H2) * D1 - H1 * D2) / (H1 + H2);
    if (D == 0 || D1 == 0 || !SameSign(D, D1))
        return 0;
    // Where the motion turns just beyond, the slope is capped at three times the interval's own
    // slope.
    if (!SameSign(D1, D2) && std::abs(D) > 3 * std::abs(D1))
        return 3 * D1;
    return D;
}

// The slope at a node between interval a and interval b: a weighted harmonic
// mean, or 0 where the motion turns or stops.
double InteriorSlope(double Da, double Db, double Ha, double Hb) {
    if (Da == 0 || Db == 0 || !SameSign(Da, Db))
        return 0;
    // Equal lengths give W 1/2 and so the plain harmonic mean 2·Da·Db / (Da + Db).
    const double W = (2 * Ha + Hb) / (3 * (Ha + Hb));
    return Da * Db / (W * Da + (1 - W) * Db);
}

// Origin, then each segment's relative angle, bend and length, then the scale.
std::vector<double> FigureValues(const TFigure& F) {
    std::vector<double> V;
    V.reserve(3 + 3 * F.FigSegments.size());
    // Needs at least one vertex: the first vertex is the origin.
    V.push_back(F.FigVertices[0].Point.X);
    V.push_back(F.FigVertices[0].Point.Y);
    for (uint16_t S = 0; S < F.FigSegments.size(); ++S) {
        V.push_back(F.GetRelativeAngle(S));
        V.push_back(F.FigSegments[S].Bend);
        // A figure of 2 segments gives 9 values: X and Y, three per segment from index 2, and the
        // scale at index 8.
        V.push_back(F.FigSegments[S].Length);
    }
    V.push_back(F.Scale());
    return V;
}

std::vector<double> CameraValues(const TCamera& C) {
    return {C.Scale, C.Pos.X, C.Pos.Y, C.Angle};
}

// Which values are angles.
struct TAngleSlots {
    std::size_t Start, End, Stride;
    bool operator()(std::size_t I) const { return I >= Start && I < End && (I - Start) % Stride == 0; }
};

TAngleSlots FigureAngles(const std::vector<double>& V) {
    // For 9 values this gives Start 2, End 8 and Stride 3, marking indices 2 and 5 as the
    // segments' angles.
    return {2, V.size() - 1, 3};
}
// Only index 3, the camera's angle.
constexpr TAngleSlots CameraAngles{3, 4, 1};

std::vector<double> IntervalSlopes(const std::vector<double>& A, const std::vector<double>& B, int ACount,
                                   TAngleSlots AAngles) {
    std::vector<double> D(A.size());
    for (std::size_t I = 0; I < A.size(); ++I)
        D[I] = (AAngles(I) ? AngleStep(A[I], B[I]) : B[I] - A[I]) / ACount;
    return D;
}
// The interval counts around the one tweened: before it (0: not tweened), its
// own, and after it (0: not tweened).
struct TCounts {
    int Prev, Own, Next;
};

// Values in key frames k-1 (if linked), k, k+1 and k+2 (if linked).
TTweenChain MakeChain(const std::vector<double>* APrev, const std::vector<double>& A,
                      const std::vector<double>& B, const std::vector<double>* ANext, TAngleSlots AAngles,
                      TCounts ACounts, bool AForceLinear) {
    TTweenChain C;
    C.A = A;
    C.B = B;
    for (std::size_t I = 0; I < A.size(); ++I) {
        // B's angles are moved to within pi of A's, so plain interpolation between them takes the
        // shorter way.
        if (AAngles(I))
            C.B[I] = A[I] + AngleStep(A[I], B[I]);
        // Values 0 and 1 are left out, so a figure that only moves is shifted rather than rebuilt;
        // the camera's chain never reads this flag.
        C.PoseChanges = C.PoseChanges || (I >= 2 && C.B[I] != A[I]);
    }
    // Linear when forced or when neither neighbouring key is linked; the slopes are then not
    // computed and DStart and DEnd stay empty.
    C.Linear = AForceLinear || (!APrev && !ANext);
    if (C.Linear)
        return C;
    const std::vector<double> Own = IntervalSlopes(A, B, ACounts.Own, AAngles);
    const std::vector<double> Before =
        APrev ? IntervalSlopes(*APrev, A, ACounts.Prev, AAngles) : std::vector<double>();
    const std::vector<double> After =
        ANext ? IntervalSlopes(B, *ANext, ACounts.Next, AAngles) : std::vector<double>();
    C.DStart.resize(A.size());
    C.DEnd.resize(A.size());
    for (std::size_t I = 0; I < A.size(); ++I) {
        // Both neighbours cannot be missing here, as that case returned linear above, so After
        // exists wherever APrev does not.
        C.DStart[I] = APrev ? InteriorSlope(Before[I], Own[I], ACounts.Prev, ACounts.Own)
                            : EndSlope(Own[I], After[I], ACounts.Own, ACounts.Next);
        C.DEnd[I] = ANext ? InteriorSlope(Own[I], After[I], ACounts.Own, ACounts.Next)
                          : EndSlope(Own[I], Before[I], ACounts.Own, ACounts.Prev);
    }
    return C;
}
} // namespace

void TTweener::Prepare(int AFrameNum) {
    Guarded("TTweener.Prepare", [&] {
        const int N = int(FFrames.size());
        const TFigures& Key = *FFrames.at(std::size_t(AFrameNum));
        // At least 1, so Tween never divides by a zero count; a count of 0 is treated as a
        // one-tick interval.
        FTweenCount = std::max<int>(Key.FrameTween(), 1);
        FTweenNum = 1;
        TweenFrame.Assign(Key, false);
        // The copy counts as shown unless its key is hidden with count 0.
        TweenFrame.SetFrameTween(Key.FrameTween() == 0 ? 0 : 1);
        FChains.assign(Key.NumFigures(), TTweenChain());
        FCamera = TTweenChain();
        FAnyJoined = false;
        for (const TFigure& F : Key.Figures)
            FAnyJoined = FAnyJoined || F.Attachment.Attached;
        // With no IDs every figure moves; otherwise only the whole joined tree of each named
        // figure, found from its root.
        FTweened.assign(Key.NumFigures(), OnlyFigureIDs.empty());
        for (const int32_t ID : OnlyFigureIDs) {
            const int Only = Key.FindID(ID, -1, -1, -1);
            // The !FTweened check skips a tree already marked through an earlier ID.
            if (Only >= 0 && !FTweened[Only])
                for (const uint16_t F : Key.JoinedTree(Key.RootOf(uint16_t(Only))))
                    FTweened[F] = true;
        }
        // Without a next frame, or with at most one tick, no chains are built, so Tween moves no
        // figure and leaves the camera as copied.
        if (AFrameNum + 1 >= N || FTweenCount <= 1)
            return;
        const TFigures& Next = *FFrames[std::size_t(AFrameNum) + 1];
        // A neighbouring key is used only if its own interval is tweened, i.e. its count is above
        // 1; the one after is the key past Next.
        const TFigures* Before = AFrameNum > 0 && FFrames[std::size_t(AFrameNum) - 1]->FrameTween() > 1
                                     ? FFrames[AFrameNum - 1].get()
                                     : nullptr;
        const TFigures* After =
            AFrameNum < N - 2 && Next.FrameTween() > 1 ? FFrames[std::size_t(AFrameNum) + 2].get() : nullptr;
        // A missing neighbour's count is 0; e.g. counts 4, 6 and 3 for keys k-1, k and k+1 give
        // Counts {4, 6, 3}.
        const TCounts Counts{Before ? Before->FrameTween() : 0, FTweenCount, After ? Next.FrameTween() : 0};
        for (uint16_t I = 0; I < Key.NumFigures(); ++I) {
            const TFigure& F = Key.Figures[I];
            // A figure pairs with the next frame's figure at index F.Next; if that is out of range
            // or of another type, the figure gets no chain and stays as copied.
            if (!FTweened[I] || F.Next >= Next.NumFigures() || Next.Figures[F.Next].FigType() != F.FigType())
                continue;
            const TFigure& G = Next.Figures[F.Next];
            std::vector<double> PrevValues, NextValues;
            // A neighbour's figure must also be linked and of the same type, otherwise that side
            // counts as absent and an end slope is used.
            if (Before && F.Prev < Before->NumFigures() && Before->Figures[F.Prev].FigType() == F.FigType())
                PrevValues = FigureValues(Before->Figures[F.Prev]);
            if (After && G.Next < After->NumFigures() && After->Figures[G.Next].FigType() == F.FigType())
                NextValues = FigureValues(After->Figures[G.Next]);
            const std::vector<double> A = FigureValues(F);
            FChains[I] =
                MakeChain(PrevValues.empty() ? nullptr : &PrevValues, A, FigureValues(G),
                          NextValues.empty() ? nullptr : &NextValues, FigureAngles(A), Counts, ForceLinear);
        }
        const std::vector<double> PrevCamera = Before ? CameraValues(Before->Camera) : std::vector<double>();
        const std::vector<double> NextCamera = After ? CameraValues(After->Camera) : std::vector<double>();
        FCamera =
            MakeChain(Before ? &PrevCamera : nullptr, CameraValues(Key.Camera), CameraValues(Next.Camera),
                      After ? &NextCamera : nullptr, CameraAngles, Counts, ForceLinear);
    });
}

double TTweener::Value(const TTweenChain& C, std::size_t I) const {
    const double A = C.A[I], B = C.B[I];
    // Unchanged values come back exactly, with no rounding from the weights.
    if (A == B)
        return A;
    if (C.Linear)
        return A + (B - A) * FTweenRatio;
    // H00 and H01 weigh the end values, and H10 and H11 weigh the slopes; those two are already
    // multiplied by the tick count because the slopes are per tick.
    return A * H00 + H10 * C.DStart[I] + B * H01 + H11 * C.DEnd[I];
}

int TTweener::TweenInt(int A, int B) const {
    // Rounded toward zero: 0 to 255 at tick 2 of 5 gives 102.
    return A == B ? A : A + (B - A) * FTweenNum / FTweenCount;
}

void TTweener::TweenFigure(uint16_t AIndex, const TFigure& AFrom, const TFigure& ATo, bool DoExtent) {
    const TTweenChain& Chain = FChains[AIndex];
    TFigure& C = TweenFrame.Figures[AIndex];
    // The colour's high byte is how strongly it overrides the type's colours.
    uint32_t Color = AFrom.Color();
    const uint32_t From = AFrom.Color(), To = ATo.Color();
    const bool FromOn = GetColorTag(From) != 0, ToOn = GetColorTag(To) != 0;
    // When the colours differ and either is tagged, the blend starts from the tagged one: both
    // tagged blends all four bytes, while one tagged blends only the high byte, keeping that
    // colour's other bytes.
    if (From != To && (FromOn || ToOn)) {
        const int Bytes = FromOn && ToOn ? 4 : 1;
        Color = FromOn ? From : To;
        for (int K = 4 - Bytes; K < 4; ++K) {
            const int Shift = 8 * K;
            const uint32_t Byte = uint32_t(TweenInt(int((From >> Shift) & 0xFF), int((To >> Shift) & 0xFF)));
            Color = (Color & ~(0xFFu << Shift)) | (Byte << Shift);
        }
    }
    C.SetFigureColor(Color, uint8_t(TweenInt(AFrom.Transparency(), ATo.Transparency())), true, true);

    const TPointF Origin{float(Value(Chain, 0)), float(Value(Chain, 1))};
    // When only the origin changes, the figure is shifted as a whole instead of being rebuilt from
    // its angles.
    if (!Chain.PoseChanges) {
        C.Move(Origin - C.FigVertices[0].Point);
    } else {
        const TFigureType& Type = C.Type();
        // The counts of segments whose bend or length differ from the type's are worked out again
        // from the tweened values.
        C.NumSegVarBend = 0;
        C.NumSegVarLen = 0;
        for (uint16_t S = 0; S < C.FigSegments.size(); ++S) {
            const std::size_t At = 2 + 3 * std::size_t(S);
            C.SetRelativeAngle(S, NormalAngle(Value(Chain, At)));
            C.FigSegments[S].Bend = Value(Chain, At + 1);
            C.FigSegments[S].Length = float(Value(Chain, At + 2));
            C.NumSegVarBend += C.FigSegments[S].Bend != Type.Segments[S].Bend;
            C.NumSegVarLen += C.FigSegments[S].Length != Type.Segments[S].Len;
        }
        C.SetScale(float(Value(Chain, Chain.A.size() - 1)));
        // The points are recalculated from the origin once every angle, bend, length and the scale
        // have been set.
        C.CalcPointsFromAngles(Origin);
    }
    // A see-through figure or outline is drawn through a layer the size of the
    // extent: drawn with a stale one, it would be clipped.
    const TFigureType& Type = C.Type();
    const bool SeeThrough =
        C.Transparency() != 0 || (Type.OutlineThickness > 0 && Type.OutlineTransparency != 0);
    if (DoExtent || (SeeThrough && Chain.PoseChanges))
        C.ComputeExtent(false);
}

bool TTweener::Tween(const TFigures& AFrame1, const TFigures& AFrame2, bool DoExtent) {
    // Whether another in-between follows this one: with a count of 4, FTweenNum 3 gives false and
    // ends the interval.
    const bool More = FTweenNum + 1 < FTweenCount;
    Guarded("TTweener.Tween", [&] {
        const double T = FTweenCount;
        // t runs 1/T, 2/T and so on across the interval; at T 4, tick 2 gives t 0.5 and H00 = H01
        // = 0.5.
        const double t = double(FTweenNum) / T;
        FTweenRatio = t;
        H00 = 2 * t * t * t - 3 * t * t + 1;
        H10 = (t * t * t - 2 * t * t + t) * T;
        H01 = 3 * t * t - 2 * t * t * t;
        H11 = (t * t * t - t * t) * T;
        const uint16_t Count = std::min(AFrame1.NumFigures(), TweenFrame.NumFigures());
        for (uint16_t I = 0; I < Count; ++I) {
            const TFigure& F = AFrame1.Figures[I];
            TFigure& C = TweenFrame.Figures[I];
            // Within the interval each figure links to the same index in the next in-between; the
            // last in-between links to the next key's figure.
            C.Next = More ? I : F.Next;
            C.Prev = I;
            // Figures without a chain keep the key's copy.
            if (I < FChains.size() && !FChains[I].A.empty() && F.Next < AFrame2.NumFigures())
                TweenFigure(I, F, AFrame2.Figures[F.Next], DoExtent);
        }
        // Runs only when the key holds some attached figure, and only tweened figures that are not
        // attached themselves are passed on.
        if (FAnyJoined)
            for (uint16_t I = 0; I < Count; ++I)
                if (FTweened[I] && !TweenFrame.Figures[I].Attachment.Attached)
                    TweenFrame.PositionAttachedFigure(I);
        if (!FCamera.A.empty()) {
            TCamera& Camera = TweenFrame.Camera;
            // Kept at CameraMinScale or above, as the curve can dip below both of its end values.
            Camera.Scale = std::max(float(Value(FCamera, 0)), CameraMinScale);
            Camera.Pos = {float(Value(FCamera, 1)), float(Value(FCamera, 2))};
            Camera.Angle = NormalAngle(Value(FCamera, 3));
        }
        TweenBackgrounds(AFrame1, AFrame2);
        TweenFrame.SetFrameTween(1);
        TweenFrame.FrameSelected = false;
    });
    ++FTweenNum;
    return More;
}

void TTweener::TweenBackgrounds(const TFigures& A, const TFigures& B) {
    const int Ar = A.BackgroundRatio(), Br = B.BackgroundRatio();
    const uint16_t A1 = A.Background(), A2 = A.Background2(), B1 = B.Background(), B2 = B.Background2();
    uint16_t Back = A1, Back2 = A2;
    int Ratio = Ar;
    // Cross-fade weight for differing backgrounds: tick 1 of 4 gives 63.
    const int Fade = FTweenNum * 255 / FTweenCount;
    const auto Fallback = [&] {
        // Fallback takes the background that dominates each end (the second one when its ratio is
        // 128 or more) and fades between the two; if they are the same, no fade is needed.
        Back = Ar == 0 ? A1 : Ar >= 128 ? A2 : A1;
        Back2 = Br != 0 && Br >= 128 ? B2 : B1;
        if (Back == Back2) {
            Ratio = 0;
            Back2 = 0;
        } else {
            Ratio = Fade;
        }
    };
    // Nothing to blend: TweenFrame keeps the key's backgrounds copied by Prepare.
    if (A1 == B1 && A2 == B2 && Ar == Br)
        return;
    if (Ar != 0 && Br != 0) {
        // Both ends blend two backgrounds: the same pair blends the ratio, and a swapped pair
        // blends toward the inverse ratio.
        if (A1 == B1 && A2 == B2)
            Ratio = TweenInt(Ar, Br);
        else if (A1 == B2 && A2 == B1)
            Ratio = TweenInt(Ar, 255 - Br);
        else
            Fallback();
    } else if (Ar != 0) {
        // Only A blends: its ratio goes to 0 when B shows A's first background, or to 255 when B
        // shows A's second.
        if (A1 == B1)
            Ratio = TweenInt(Ar, 0);
        else if (A2 == B1)
            Ratio = TweenInt(Ar, 255);
        else
            Fallback();
    } else if (Br == 0) {
        // Neither end blends: a cross-fade from A's single background to B's.
        Back2 = B1;
        Ratio = Fade;
    } else if (A1 == B1) {
        Ratio = TweenInt(0, Br);
        Back2 = B2;
    } else if (A1 == B2) {
        Ratio = TweenInt(255, Br);
        Back = B1;
        Back2 = B2;
    } else {
        Fallback();
    }
    // A ratio of 254 or more shows the second background fully, so it becomes the only one.
    if (Ratio >= 254) {
        Back = Back2;
        Back2 = 0;
        Ratio = 0;
    }
    TweenFrame.SetBackground(Back);
    TweenFrame.SetBackground2(Back2);
    TweenFrame.SetBackgroundRatio(uint8_t(Ratio));
}
