/*
 * Two builders for export dialogs: a smoothing combo box whose three phrase items follow language
 * changes, and a button box whose accept button carries the export phrase.
 */
#include "editor/dialogs/ExportControls.h"

#include "model/app/Captions.h"

#include "model/app/MultiLanguage.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QComboBox* MakeSmoothComboBox(QDialog* AParent) {
    auto* Box = new QComboBox(AParent);
    Box->setObjectName(QStringLiteral("SmoothComboBox"));
    const TPhraseType Names[] = {TPhraseType::ENoAntiAlias, TPhraseType::EAntiAlias,
                                 TPhraseType::ESuperSample};
    // The list order gives the item indexes 0, 1 and 2.
    for (const TPhraseType Name : Names)
        Box->addItem(Phrase(Name));
    // Item texts are no properties: they follow the language by hand.
    QObject::connect(&Captions(), &TCaptions::Changed, Box, [Box, Names] {
        for (int I = 0; I < 3; ++I)
            Box->setItemText(I, Phrase(Names[I]));
    });
    return Box;
}

QDialogButtonBox* MakeExportButtons(QDialog* ADialog) {
    auto* Buttons = new QDialogButtonBox(ADialog);
    BindText(Buttons->addButton(QString(), QDialogButtonBox::RejectRole), TPhraseType::CancelBitCap);
    BindText(Buttons->addButton(QString(), QDialogButtonBox::AcceptRole), TPhraseType::EExport);
    // Both buttons end the dialog through its own slots, so exec returns Accepted only for the
    // export button.
    QObject::connect(Buttons, &QDialogButtonBox::accepted, ADialog, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, ADialog, &QDialog::reject);
    return Buttons;
}
