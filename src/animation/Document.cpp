/*
 * Keeps the frame list sized and ties figures to their counterparts in neighbouring frames by ID.
 * LinkFrames walks two frames like a merge, setting Next and Prev indices where IDs match, so each
 * frame's figures must be sorted by ID. RenumberFigureIDs and CompactFigureIDs rewrite IDs across
 * the whole document. Renumbering clears every link, so LinkAllFrames must run afterwards.
 * NewProjectStamp makes a fractional day count for a project.
 */
#include "animation/Document.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

void TDocument::SetNumFrames(int32_t ANumFrames) {
    // The count is clamped to [0, MaxFrames]. Shrinking drops trailing frames, and new slots get
    // empty frames.
    ANumFrames = std::clamp(ANumFrames, 0, MaxFrames);
    const auto Old = Frames.size();
    Frames.resize(std::size_t(ANumFrames));
    for (std::size_t I = Old; I < Frames.size(); ++I)
        Frames[I] = std::make_unique<TFigures>();
}

double NewProjectStamp() {
    static const QDateTime Epoch(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime Now = QDateTime::currentDateTime();
    // The stamp is the number of days, with a fraction, from the fixed epoch.
    const double Days = double(Epoch.msecsTo(Now)) / 86400000.0;
    // Up to 999 milliseconds of random jitter are added, so stamps taken at the same moment are
    // unlikely to match.
    return Days + double(QRandomGenerator::global()->bounded(1000)) / 86400000.0;
}

void LinkFrames(TFigures& AFrame1, TFigures& AFrame2) {
    std::vector<TFigure>& A = AFrame1.Figures;
    std::vector<TFigure>& B = AFrame2.Figures;
    std::size_t I = 0, J = 0;
    // With A IDs {1, 3, 4} and B IDs {3, 5}, 1 gets Next NoIndex, the two 3s link (A[1].Next = 0,
    // B[0].Prev = 1), 4 gets Next NoIndex, and 5 gets Prev NoIndex.
    while (I < A.size() && J < B.size()) {
        if (A[I].ID == B[J].ID) {
            A[I].Next = uint16_t(J);
            B[J].Prev = uint16_t(I);
            ++I;
            ++J;
        } else if (A[I].ID < B[J].ID) {
            A[I++].Next = NoIndex;
        } else {
            B[J++].Prev = NoIndex;
        }
    }
    for (; I < A.size(); ++I)
        A[I].Next = NoIndex;
    for (; J < B.size(); ++J)
        B[J].Prev = NoIndex;
}

void LinkAllFrames(TDocument& ADoc) {
    TFrameSequence& Frames = ADoc.Frames;
    for (std::size_t F = 0; F + 1 < Frames.size(); ++F) {
        // Each frame's figures lie apart from the last one's, where the hardware
        // does not look ahead: ask for the frame after next while these two link.
        if (F + 2 < Frames.size())
            for (const TFigure& Figure : Frames[F + 2]->Figures)
                __builtin_prefetch(&Figure.ID);
        LinkFrames(*Frames[F], *Frames[F + 1]);
    }
    // The first frame has no predecessor and the last has no successor. A single frame gets both
    // ends cleared.
    if (!Frames.empty()) {
        for (TFigure& Figure : Frames.front()->Figures)
            Figure.Prev = NoIndex;
        for (TFigure& Figure : Frames.back()->Figures)
            Figure.Next = NoIndex;
    }
}

void RenumberFigureIDs(TDocument& Doc) {
    // IDs are handed out in frame order, so a figure that appears in several frames gets a
    // different ID in each and loses every link.
    Doc.LastFigureID = 0;
    for (const auto& Frame : Doc.Frames)
        for (TFigure& Figure : Frame->Figures) {
            Figure.ID = Doc.NewFigureID();
            Figure.Next = NoIndex;
            Figure.Prev = NoIndex;
        }
}

void CompactFigureIDs(TDocument& Doc) {
    std::vector<int32_t> IDs;
    for (const auto& Frame : Doc.Frames)
        for (const TFigure& Figure : Frame->Figures)
            IDs.push_back(Figure.ID);
    std::sort(IDs.begin(), IDs.end());
    IDs.erase(std::unique(IDs.begin(), IDs.end()), IDs.end());
    // A negative ID makes the function fall back to full renumbering.
    if (!IDs.empty() && IDs.front() < 0) {
        RenumberFigureIDs(Doc);
        return;
    }
    // Each ID becomes its rank, which keeps every frame in ID order.
    for (const auto& Frame : Doc.Frames)
        for (TFigure& Figure : Frame->Figures)
            Figure.ID = int32_t(std::lower_bound(IDs.begin(), IDs.end(), Figure.ID) - IDs.begin());
    // LastFigureID becomes the highest rank, or -1 when there are no figures.
    Doc.LastFigureID = int32_t(IDs.size()) - 1;
}
