// Text objects from the text dialog: adding one as a new figure type, and
// rewriting a text type in place.

#include "session/EditSession.h"
#include "session/SessionRegistries.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"
#include "session/TextObject.h"

namespace {
// The registry's count is a 16-bit number; the builder stops at the same place.
constexpr uint16_t MaxFigureTypes = 0xFFFE;
} // namespace

bool TSessionRegistries::AddTextObject(const TMovraText& AText, const TTextStyle& AStyle, TPointF APos,
                                       float AScale) {
    return Guarded("TSessionRegistries.AddTextObject", false, [&] {
        // A text that yields no outlines adds nothing and says nothing.
        if (!HasOutlines(AText))
            return false;
        // Stops with a message at 0xFFFE types, the same limit the builder keeps.
        if (FState.Project.TypeCount() >= MaxFigureTypes) {
            Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
            return false;
        }
        auto Type = std::make_unique<TFigureType>();
        TextToFigType(AText, AStyle, float(Settings().HandleMaxSize), *Type);
        // The type is registered first, since the figure needs its index; the name comes from the
        // layout's text.
        const uint16_t Index = RegisterFigureType(std::move(Type), TextTypeName(AText.Layout.Text));
        FSession.Figures().AddFigure(Index, APos, false, AScale);
        return true;
    });
}

bool TSessionRegistries::ModifyTextType(uint16_t AType, const TMovraText& AText, const TTextStyle& AStyle) {
    return Guarded("TSessionRegistries.ModifyTextType", false, [&] {
        // Types 0 and 1 and any type that is not a text type are refused, as is text without
        // outlines.
        if (!HasOutlines(AText) || AType < 2 || AType >= FState.Project.TypeCount() ||
            !IsTextType(FState.Project.FigureTypes[AType]))
            return false;
        // Every change below, type and frames alike, is one undo step named TModifyCap.
        const TEditSession::TFrameStep Step(FSession, TPhraseType::TModifyCap);
        TFigureType& Type = FState.Project.FigureTypes[AType];
        // Taken before the rewrite, because Type is read again after it and the two extents are
        // compared.
        const TRectF OldExtent = Type.Text[0].Extent();
        const float OldLen = Type.Segments.empty() ? 0 : Type.Segments[0].Len;
        TFigureType Rewritten;
        TextToFigType(AText, AStyle, float(Settings().HandleMaxSize), Rewritten);
        FState.History.Do(std::make_unique<TTypeRewrite>(AType, Rewritten));
        const TRectF NewExtent = Type.Text[0].Extent();
        // Figures are rescaled only when the text's extent moved. Stored frames change through
        // History.Change so undo restores them; the edit frame is rescaled directly.
        if (NewExtent.Left != OldExtent.Left || NewExtent.Top != OldExtent.Top ||
            NewExtent.Right != OldExtent.Right || NewExtent.Bottom != OldExtent.Bottom) {
            const float NewLen = Type.Segments.at(0).Len;
            TDocument& Doc = FState.Project.Doc;
            for (int32_t F = 0; F < Doc.NumFrames(); ++F)
                if (Doc.Frames[F]->HoldsType(AType))
                    FState.History.Change(F, 1,
                                          [&] { RescaleTextFigures(*Doc.Frames[F], AType, OldLen, NewLen); });
            RescaleTextFigures(FState.EditFrame, AType, OldLen, NewLen);
        }
        FSession.InitUndo();
        // Only a project with stored frames is marked unsaved.
        if (FState.Project.Doc.NumFrames() > 0)
            FSession.SetSaved(false);
        emit FSession.FigureTypesChanged();
        emit FSession.FramesChanged();
        emit FSession.EditFrameChanged();
        return true;
    });
}
