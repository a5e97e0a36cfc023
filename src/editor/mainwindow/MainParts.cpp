/*
 * Thin helpers over the references shared by the main window's controllers: a command's first step
 * ends the canvas drag and then stops playback, the title is rebuilt from the session's saved
 * state, path and export flag, and help pages open through the injected OpenUrl.
 */
#include "editor/mainwindow/MainParts.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/playback/PlaybackController.h"
#include "model/app/MultiLanguage.h"
#include "session/EditSession.h"
#include "session/StatusTexts.h"

#include <QWidget>

void TMainParts::EndDragAndStop() const {
    Canvas.Interaction->EndDrag();
    Playback.Stop();
}

bool TMainParts::Playing() const {
    return Playback.Playing();
}

void TMainParts::OpenHelpFile(const QString& AName) const {
    ::OpenHelpFile(AName, OpenUrl);
}

void TMainParts::ShowTitle() const {
    // Saved is passed as the opposite of HasUnsavedWork, and the caption phrase is looked up on
    // each call, so a language change shows the next time the title is rebuilt.
    Window.setWindowTitle(WindowTitleText(!Session.HasUnsavedWork(), Session.MvxPath(),
                                          Phrase(TPhraseType::MFormCap), Session.Exporting()));
}
