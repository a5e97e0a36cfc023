#include "animation/Project.h"

#include "model/app/MultiLanguage.h"

TProject::TProject() {
    Reset();
}

void TProject::Reset() {
    Doc = {};
    // The builder's slot and the stock figure are the program's, not the project's.
    FigureTypes.FreeProjectEntries();
    // Its name belongs to the project, in the language of the day.
    FigureTypes.SetName(1, Phrase(TPhraseType::MDefaultType));
    Backgrounds.Reset();
    Sound = {};
    Doc.ProjectStamp = NewProjectStamp();
}

std::unique_ptr<TProject> TProject::Copy() const {
    auto Result = std::make_unique<TProject>();
    TDocument& D = Result->Doc;
    D.AnimWidth = Doc.AnimWidth;
    D.AnimHeight = Doc.AnimHeight;
    D.FrameRate = Doc.FrameRate;
    D.PlayInterval = Doc.PlayInterval;
    D.TweenLinear = Doc.TweenLinear;
    D.LastFigureID = Doc.LastFigureID;
    D.ProjectStamp = Doc.ProjectStamp;
    D.SelectedFrames = Doc.SelectedFrames;
    D.Frames.reserve(Doc.Frames.size());
    // The figures keep their links to the neighbouring frames.
    for (const auto& Frame : Doc.Frames) {
        D.Frames.push_back(std::make_unique<TFigures>());
        D.Frames.back()->Assign(*Frame, true);
    }
    Result->FigureTypes.CopyFrom(FigureTypes);
    Result->Backgrounds.CopyFrom(Backgrounds);
    Result->BindAll();
    Result->Sound = Sound;
    return Result;
}

void TProject::Bind(TFigures& AFrame) const {
    for (TFigure& Figure : AFrame.Figures)
        Figure.BindTypes(FigureTypes);
}

void TProject::BindAll() {
    for (const auto& Frame : Doc.Frames)
        Bind(*Frame);
}
