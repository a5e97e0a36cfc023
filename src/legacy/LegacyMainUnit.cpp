/*
 * Builds a bare main window named MainForm, 900 by 640, titled with the untitled-file phrase and
 * the program name.
 */
#include "LegacyMainUnit.h"

#include "MultiLanguage.h"

TLegacyMainForm::TLegacyMainForm(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("MainForm"));
    resize(900, 640);
    setWindowTitle(MultiLang().GetStr(TPhraseType::MFileUntitled) + QStringLiteral(" - Movra Animator 4"));
}
