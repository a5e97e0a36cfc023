/*
 * Hooks the scene-filling commands into the window: figures, backgrounds and sprites, either
 * straight into the session's registries or through selector windows and a colour dialog created
 * once with the main window as parent. Each command calls EndDragAndStop before it changes the
 * session.
 */
#include "editor/mainwindow/SceneryCommands.h"

#include "editor/canvas/ZoomImageUnit.h"
#include "editor/dialogs/BackgroundColorForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/selectors/SelectorForm.h"
#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/objects/BackgroundRegistry.h"
#include "session/EditSession.h"

namespace {
// Shows, raises and activates, so a selector that is already open also comes to the front.
void ShowOnTop(QWidget& AWindow) {
    AWindow.show();
    AWindow.raise();
    AWindow.activateWindow();
}
} // namespace

TSceneryCommands::TSceneryCommands(const TMainParts& AParts) : QObject(&AParts.Window), FParts(AParts) {
    FigureSelector = new TFigureSelectorForm(FParts.Session, &FParts.Window);
    // The callback reads the view centre when the selector asks, not when it is built, so figures
    // land wherever the canvas is scrolled at that moment.
    FigureSelector->CanvasCentre = [this] { return FParts.EditImage.CentrePage(); };
    BackgroundSelector = new TBackgroundSelectorForm(FParts.Session, &FParts.Window);
    BackgroundColorForm = new TBackgroundColorForm(&FParts.Window);
}

void TSceneryCommands::Contribute(TActionTable& ATable) {
    using P = TPhraseType;
    ATable.Contribute(QStringLiteral("file.background"),
                      {P::MFBack, QKeySequence(Qt::CTRL | Qt::Key_B), [this] {
                           FParts.EndDragAndStop();
                           FParts.Session.Registries().LoadBackground();
                       }});
    ATable.Contribute(
        QStringLiteral("file.backcolor"),
        {P::MFBackColor, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B), [this] { BackgroundColour(); }});
    ATable.Contribute(QStringLiteral("file.sprite"),
                      {P::MFSprite, QKeySequence(Qt::CTRL | Qt::Key_I), [this] {
                           FParts.EndDragAndStop();
                           FParts.Session.Registries().LoadSprites(FParts.EditImage.CentrePage());
                       }});
}

std::vector<QWidget*> TSceneryCommands::Selectors() const {
    return {FigureSelector, BackgroundSelector};
}

void TSceneryCommands::AddFigure() {
    FParts.EndDragAndStop();
    // With types of the project's own there is a choice.
    if (FParts.Session.Project().TypeCount() > 2) {
        ShowOnTop(*FigureSelector);
        return;
    }
    FParts.Session.Figures().AddFigure(1, FParts.EditImage.CentrePage(), false, 1);
}

void TSceneryCommands::ChooseBackground() {
    FParts.EndDragAndStop();
    // With one background or none the selector is not shown; a message is given instead.
    if (FParts.Session.Project().BackgroundCount() <= 1) {
        Asker().Inform(Phrase(TPhraseType::MBackNoneMsg));
        return;
    }
    ShowOnTop(*BackgroundSelector);
}

void TSceneryCommands::BackgroundColour() {
    TEditSession& Session = FParts.Session;
    // The limit is checked first, so a refused command returns before EndDragAndStop.
    if (Session.Project().BackgroundCount() >= 0xFFFE) {
        Asker().Inform(Phrase(TPhraseType::MNoMoreBack));
        return;
    }
    FParts.EndDragAndStop();
    const TDocument& Doc = Session.Project().Doc;
    // The dialog starts from the edit frame's current background and the animation size; a
    // background is added only when the dialog is accepted.
    BackgroundColorForm->Setup(Session.Project().Backgrounds[Session.EditFrame().Background()], Doc.AnimWidth,
                               Doc.AnimHeight);
    if (BackgroundColorForm->exec() == QDialog::Accepted)
        Session.Registries().AddColorBackground(
            BackgroundColorForm->Background(Doc.AnimWidth, Doc.AnimHeight));
}
