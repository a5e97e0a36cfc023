// SVG drawings in and out of the editing session.

#include "session/EditSession.h"
#include "session/SessionRegistries.h"

#include "files/SvgImport.h"
#include "files/SvgWriter.h"
#include "model/app/Asker.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QFileInfo>

void TSessionRegistries::ImportSvgFigure(TPointF APos) {
    // At 65533 types or figures the command quietly does nothing, before any dialog opens.
    if (FState.Project.TypeCount() >= 65533 || FState.EditFrame.NumFigures() >= 65533)
        return;
    const QString Path = Asker().OpenFileName(QString(), QStringLiteral("SVG Vector Image (*.svg)"));
    if (Path.isEmpty())
        return;
    auto Type = std::make_unique<TFigureType>();
    QString Error;
    // On a failed import the reader's message is shown and the half-built type is dropped
    // unregistered.
    if (!ImportSvgFile(Path, *Type, Error)) {
        Asker().Inform(Error, TTone::Warning);
        return;
    }
    // The file's base name is the wish; RegisterFigureType makes it unique.
    FSession.Figures().AddFigure(RegisterFigureType(std::move(Type), QFileInfo(Path).completeBaseName()),
                                 APos, false, 1);
}

void TSessionFiles::SaveSvgFrame(const TDrawOptions* AHandles, float AZoom) {
    QString Path = Asker().SaveFileName(QString(), QStringLiteral("SVG (*.svg)"));
    if (Path.isEmpty())
        return;
    // A name typed without a suffix gets ".svg".
    if (QFileInfo(Path).suffix().isEmpty())
        Path += QStringLiteral(".svg");
    try {
        // Anything the writer throws becomes a warning rather than leaving the command.
        SaveEditFrameSvg(FState.Project, FState.EditFrame, FState.EditingFrame, Path,
                         {AHandles, AZoom, Settings().NumOnion, Settings().OnionAhead});
    } catch (const std::exception& E) {
        Asker().Inform(QString::fromUtf8(E.what()), TTone::Warning);
    }
}
