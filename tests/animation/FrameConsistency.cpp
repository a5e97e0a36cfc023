/*
 * Test helpers: a checker that gathers every broken frame invariant into one failure message, and
 * a builder for frames of stick figures with chosen IDs. FrameConsistent does not stop at the
 * first problem. It appends each one as a note ending in "; " and succeeds only when no note was
 * written. FillFrame hands its layout and ID assignment to FillStickFrame through two lambdas,
 * then raises the project's LastFigureID.
 */
#include "FrameConsistency.h"

#include "StickFrames.h"
#include "animation/Document.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

testing::AssertionResult FrameConsistent(const TFigures& AFrame) {
    std::ostringstream Problems;
    const std::size_t N = AFrame.Figures.size();
    if (AFrame.DrawOrder.size() != N)
        Problems << "drawing order has " << AFrame.DrawOrder.size() << " entries for " << N << " figures; ";
    std::set<uint16_t> Drawn(AFrame.DrawOrder.begin(), AFrame.DrawOrder.end());
    // A permutation of 0..N-1 has no duplicates, so the set is as large as the list, and no entry
    // at or above N.
    if (Drawn.size() != AFrame.DrawOrder.size() || (!Drawn.empty() && *Drawn.rbegin() >= N))
        Problems << "drawing order is no permutation; ";
    // The loop stops at the first out-of-range entry so Figures is never read past its end. Every
    // other entry's figure must hold its position as DrawOrderIdx.
    for (std::size_t K = 0; K < AFrame.DrawOrder.size() && AFrame.DrawOrder[K] < N; ++K)
        if (AFrame.Figures[AFrame.DrawOrder[K]].DrawOrderIdx != K)
            Problems << "figure " << AFrame.DrawOrder[K] << " has drawing index "
                     << AFrame.Figures[AFrame.DrawOrder[K]].DrawOrderIdx << " at " << K << "; ";
    std::set<uint16_t> Selected(AFrame.EditSelected.begin(), AFrame.EditSelected.end());
    if (Selected.size() != AFrame.EditSelected.size())
        Problems << "selection holds a figure twice; ";
    for (std::size_t I = 0; I < N; ++I) {
        const TFigure& Figure = AFrame.Figures[I];
        // A selected figure's Selected field must be its position in EditSelected, and an
        // unselected one must hold -1. With EditSelected {2, 1}, figure 2 expects 0, figure 1
        // expects 1, and the rest expect -1.
        const int32_t Expected =
            Selected.count(uint16_t(I))
                ? int32_t(std::find(AFrame.EditSelected.begin(), AFrame.EditSelected.end(), uint16_t(I)) -
                          AFrame.EditSelected.begin())
                : -1;
        if (Figure.Selected != Expected)
            Problems << "figure " << I << " has Selected " << Figure.Selected << ", expected " << Expected
                     << "; ";
        // IDs must rise strictly, so a repeated ID also fails here.
        if (I > 0 && AFrame.Figures[I - 1].ID >= Figure.ID)
            Problems << "IDs not ascending at " << I << "; ";
        std::size_t Children = 0;
        for (std::size_t V = 0; V < Figure.FigVertices.size(); ++V)
            for (const uint16_t Child : Figure.FigVertices[V].Attach) {
                ++Children;
                const TAttachment& Join = Child < N ? AFrame.Figures[Child].Attachment : TAttachment{};
                if (!Join.Attached || Join.Figure != I || Join.Vertex != V)
                    Problems << "figure " << Child << " is listed at vertex " << V << " of " << I
                             << " but not joined there; ";
            }
        // NumSegAttach must equal the number of children listed over all vertices.
        if (Children != Figure.NumSegAttach)
            Problems << "figure " << I << " counts " << Figure.NumSegAttach << " children, lists " << Children
                     << "; ";
        if (Figure.Attachment.Attached) {
            const TAttachment& Join = Figure.Attachment;
            // A join to a missing figure or to itself is reported, and this figure's remaining
            // checks are skipped because they would read the parent.
            if (Join.Figure >= N || Join.Figure == I) {
                Problems << "figure " << I << " joined to " << Join.Figure << "; ";
                continue;
            }
            const TFigure& Parent = AFrame.Figures[Join.Figure];
            const auto& List = Parent.FigVertices.at(Join.Vertex).Attach;
            if (std::count(List.begin(), List.end(), uint16_t(I)) != 1)
                Problems << "figure " << I << " is not listed once by its parent; ";
            // Vertex 0 is the child's origin; it must lie within 0.01 of the parent's join vertex
            // on both axes.
            const TPointF A = Figure.FigVertices[0].Point;
            const TPointF B = Parent.FigVertices[Join.Vertex].Point;
            if (std::abs(A.X - B.X) > 0.01f || std::abs(A.Y - B.Y) > 0.01f)
                Problems << "figure " << I << "'s origin is off its parent's vertex; ";
            // The forest: climbing from here must end at a root.
            uint16_t Up = uint16_t(I);
            std::size_t Steps = 0;
            // More than N steps upward can only happen in a cycle, so the step count bounds the
            // climb.
            while (AFrame.Figures[Up].Attachment.Attached && Steps++ <= N)
                Up = AFrame.Figures[Up].Attachment.Figure;
            if (Steps > N)
                Problems << "figure " << I << " is its own ancestor; ";
        }
    }
    const std::string Text = Problems.str();
    if (Text.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Text;
}

// Figure I's origin is placed at (100 + 150 * I, 200), so three figures stand at x 100, 250 and
// 400. LastFigureID is raised to at least the largest ID given.
void FillFrame(TProject& AProject, TFigures& AFrame, std::initializer_list<int32_t> AIDs) {
    const std::vector<int32_t> IDs(AIDs);
    FillStickFrame(
        AProject.FigureTypes, AFrame, int(IDs.size()),
        [](int I) {
            return TPointF{float(100 + 150 * I), 200};
        },
        [&](TFigure& AFigure, int I) { AFigure.ID = IDs[std::size_t(I)]; });
    for (const int32_t ID : IDs)
        AProject.Doc.LastFigureID = std::max(AProject.Doc.LastFigureID, ID);
}
