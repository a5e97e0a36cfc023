/*
 * Sets up the editor's main window at 1024 by 700, with the untitled name and caption as title,
 * starred while unsaved.
 */
#include "MainUnit.h"

#include "MultiLanguage.h"

TMainForm::TMainForm(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("MainForm"));
    resize(1024, 700);
    UpdateTitle();
}

void TMainForm::UpdateTitle() {
    const TMultiLang& Lang = MultiLang();
    setWindowTitle((FSaved ? QString() : QStringLiteral("*")) + Lang.GetStr(TPhraseType::MFileUntitled) +
                   QStringLiteral(" - ") + Lang.GetStr(TPhraseType::MFormCap));
}
