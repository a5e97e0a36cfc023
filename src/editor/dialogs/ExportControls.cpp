#include "editor/dialogs/ExportControls.h"

#include "model/app/MultiLanguage.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>

QComboBox* MakeSmoothComboBox(QDialog* AParent) {
    auto* Box = new QComboBox(AParent);
    Box->setObjectName(QStringLiteral("SmoothComboBox"));
    Box->addItems(
        {QStringLiteral("No Smoothing"), QStringLiteral("Smooth Edges"), QStringLiteral("Smooth Sprites")});
    return Box;
}

QDialogButtonBox* MakeExportButtons(QDialog* ADialog) {
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, ADialog);
    Buttons->addButton(Phrase(TPhraseType::EExport), QDialogButtonBox::AcceptRole);
    QObject::connect(Buttons, &QDialogButtonBox::accepted, ADialog, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, ADialog, &QDialog::reject);
    return Buttons;
}
