// Text objects from the text dialog: adding one as a new figure type, and
// rewriting a text type in place.

#include "session/EditSession.h"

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

// Figure types built from the text dialog. AddTextObject builds a new type from the text and
// style, registers it and adds one figure of it. ModifyTextType rewrites an existing text type
// through the frame history in one frame step. When the first text's extent changes, it rescales
// every figure of that type in the stored frames and the edit frame, from the old length of the
// first segment to the new.
bool TEditSession::AddTextObject(const TMovraText& AText, const TTextStyle& AStyle, TPointF APos,
                                 float AScale) {
    return Guarded("TEditSession.AddTextObject", false, [&] {
        if (!HasOutlines(AText))
            return false;
        if (FProject.TypeCount() >= MaxFigureTypes) {
            Asker().Inform(Phrase(TPhraseType::NoMoreFigType));
            return false;
        }
        auto Type = std::make_unique<TFigureType>();
        TextToFigType(AText, AStyle, float(Settings().HandleMaxSize), *Type);
        const uint16_t Index = RegisterFigureType(std::move(Type), TextTypeName(AText.Layout.Text));
        AddFigure(Index, APos, false, AScale);
        return true;
    });
}

bool TEditSession::ModifyTextType(uint16_t AType, const TMovraText& AText, const TTextStyle& AStyle) {
    return Guarded("TEditSession.ModifyTextType", false, [&] {
        // Type indices below 2, or types that are not text, are turned away.
        if (!HasOutlines(AText) || AType < 2 || AType >= FProject.TypeCount() ||
            !IsTextType(FProject.FigureTypes[AType]))
            return false;
        const TFrameStep Step(*this, TPhraseType::TModifyCap);
        TFigureType& Type = FProject.FigureTypes[AType];
        const TRectF OldExtent = Type.Text[0].Extent();
        const float OldLen = Type.Segments.empty() ? 0 : Type.Segments[0].Len;
        TFigureType Rewritten;
        TextToFigType(AText, AStyle, float(Settings().HandleMaxSize), Rewritten);
        // After this the Type reference reads the rewritten values, so NewExtent and NewLen come
        // from the new type.
        FFrameHistory.Do(std::make_unique<TTypeRewrite>(AType, Rewritten));
        const TRectF NewExtent = Type.Text[0].Extent();
        // Figures are rescaled only when the first text's box moved or changed size.
        if (NewExtent.Left != OldExtent.Left || NewExtent.Top != OldExtent.Top ||
            NewExtent.Right != OldExtent.Right || NewExtent.Bottom != OldExtent.Bottom) {
            const float NewLen = Type.Segments.at(0).Len;
            TDocument& Doc = FProject.Doc;
            for (int32_t F = 0; F < Doc.NumFrames(); ++F)
                if (Doc.Frames[F]->HoldsType(AType))
                    FFrameHistory.Change(F, 1,
                                         [&] { RescaleTextFigures(*Doc.Frames[F], AType, OldLen, NewLen); });
            RescaleTextFigures(FEditFrame, AType, OldLen, NewLen);
        }
        InitUndo();
        // An animation with no frames stays saved, since no frames were changed.
        if (FProject.Doc.NumFrames() > 0)
            SetSaved(false);
        emit FigureTypesChanged();
        emit FramesChanged();
        emit EditFrameChanged();
        return true;
    });
}
