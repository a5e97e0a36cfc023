/*
 * A reusable naming dialog: the constructor builds a wrapping prompt, a line edit that takes up to
 * 255 characters and OK and Cancel buttons. Ask changes the caption and prompt for each kind, runs
 * the dialog modally and returns the trimmed name.
 */
#include "editor/dialogs/NameForm.h"

#include "model/app/MultiLanguage.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNameForm::TNameForm(QWidget* AParent) : QDialog(AParent) {
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(255);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    Layout->addWidget(Edit1);
    Layout->addWidget(Buttons);
    setMinimumWidth(260);
}

QString TNameForm::Ask(TNameKind AKind, const QString& AName, const QString& AFallback) {
    // Backgrounds get their own caption and prompt; every other kind shares the figure wording.
    const bool Back = AKind == TNameKind::Background;
    setWindowTitle(Phrase(Back ? TPhraseType::NFormCapBack : TPhraseType::NFormCap));
    Label1->setText(Phrase(Back ? TPhraseType::NGiveNameBack : TPhraseType::NGiveName));
    // A rename needs no reason.
    Label1->setVisible(AKind != TNameKind::Figure);
    Edit1->setText(AName);
    // Selecting the text lets the first key typed replace the old name.
    Edit1->selectAll();
    Edit1->setFocus();
    // Cancelling or closing the dialog gives an empty text; a box left blank or holding only
    // spaces gives AFallback instead.
    if (exec() != QDialog::Accepted)
        return {};
    const QString Name = Edit1->text().trimmed();
    return Name.isEmpty() ? AFallback : Name;
}
