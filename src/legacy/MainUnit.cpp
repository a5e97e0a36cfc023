#include "legacy/MainUnit.h"

#include "model/app/MultiLanguage.h"

TLegacyMainForm::TLegacyMainForm(QWidget* AParent) : QMainWindow(AParent) {
    setObjectName(QStringLiteral("MainForm"));
    resize(900, 640);
    setWindowTitle(MultiLang().GetStr(TPhraseType::MFileUntitled) + QStringLiteral(" - Movra Animator 4"));
}
