/*
 * Answers the program's questions through modal Qt message boxes, file dialogs, an input dialog
 * and TNameForm. Each dialog opens over the window Parent picks at that moment, so the owner
 * follows whichever windows are up. Button results are mapped onto TAnswer, and an unrecognised
 * result falls to the cautious answer.
 */
#include "editor/dialogs/AskerUnit.h"

#include "editor/dialogs/NameForm.h"
#include "model/app/MultiLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// A value outside the three tones gets no icon.
QMessageBox::Icon IconOf(TTone ATone) {
    switch (ATone) {
    case TTone::Information:
        return QMessageBox::Information;
    case TTone::Question:
        return QMessageBox::Question;
    case TTone::Warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}
} // namespace

QWidget* TMessageBoxAsker::Parent() const {
    // With no parent, boxes open without an owner.
    if (!FParent)
        return nullptr;
    // The first choice is a visible stay-on-top window directly parented to FParent.
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window->isVisible() && (Window->windowFlags() & Qt::WindowStaysOnTopHint) &&
            Window->parentWidget() == FParent)
            return Window;
    if (QWidget* Active = QApplication::activeWindow(); Active && Active->isVisible())
        return Active;
    return FParent;
}

TAnswer TMessageBoxAsker::Ask(const QString& AText, TQuestion AButtons, TTone ATone,
                              const QString& ACaption) {
    // An empty caption takes the program's usual message caption.
    const QString Caption = ACaption.isEmpty() ? MultiLang().GetStr(TPhraseType::MFormCap) : ACaption;
    if (AButtons == TQuestion::YesNo) {
        QMessageBox Box(IconOf(ATone), Caption, AText, QMessageBox::Yes | QMessageBox::No, Parent());
        // Any result but Yes counts as No, closing the box included.
        return Box.exec() == QMessageBox::Yes ? TAnswer::Yes : TAnswer::No;
    }
    if (AButtons == TQuestion::YesNoCancelAll) {
        QMessageBox Box(IconOf(ATone), Caption, AText,
                        QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll |
                            QMessageBox::Cancel,
                        Parent());
        switch (Box.exec()) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::YesToAll:
            return TAnswer::YesToAll;
        case QMessageBox::No:
            return TAnswer::No;
        case QMessageBox::NoToAll:
            return TAnswer::NoToAll;
        // Escape and closing the box land here as Cancel.
        default:
            return TAnswer::Cancel;
        }
    }
    // Escape cancels: the Cancel button has the reject role.
    QMessageBox Box(IconOf(ATone), Caption, AText,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent());
    // Save answers Yes and Discard answers No. The discard button carries the program's own
    // wording.
    Box.button(QMessageBox::Discard)->setText(Phrase(TPhraseType::MDontSave));
    // Enter saves.
    Box.setDefaultButton(QMessageBox::Save);
    switch (Box.exec()) {
    case QMessageBox::Save:
        return TAnswer::Yes;
    case QMessageBox::Discard:
        return TAnswer::No;
    default:
        return TAnswer::Cancel;
    }
}

void TMessageBoxAsker::Inform(const QString& AText, TTone ATone) {
    QMessageBox Box(IconOf(ATone), MultiLang().GetStr(TPhraseType::MFormCap), AText, QMessageBox::Ok,
                    Parent());
    Box.exec();
}

QString TMessageBoxAsker::OpenFileName(const QString& ADir, const QString& AFilter) {
    return QFileDialog::getOpenFileName(Parent(), QString(), ADir, AFilter);
}

QStringList TMessageBoxAsker::OpenFileNames(const QString& ADir, const QString& AFilter) {
    return QFileDialog::getOpenFileNames(Parent(), QString(), ADir, AFilter);
}

QString TMessageBoxAsker::SaveFileName(const QString& ADir, const QString& AFilter) {
    // The overwrite question is the program's own.
    return QFileDialog::getSaveFileName(Parent(), QString(), ADir, AFilter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

int TMessageBoxAsker::Choose(const QString& AText, const QStringList& AItems, int ACurrent) {
    QInputDialog Dialog(Parent());
    Dialog.setWindowTitle(MultiLang().GetStr(TPhraseType::MFormCap));
    Dialog.setLabelText(AText);
    Dialog.setComboBoxItems(AItems);
    Dialog.setComboBoxEditable(false);
    // AItems.value gives an empty string for an out-of-range ACurrent.
    Dialog.setTextValue(AItems.value(ACurrent));
    // Wide enough for the program's name in the title bar: the dialog takes
    // the width of its list.
    if (auto* List = Dialog.findChild<QComboBox*>())
        List->setMinimumWidth(300);
    // The choice is found by text, so with duplicate items the first match's index comes back. A
    // cancel gives −1.
    return Dialog.exec() == QDialog::Accepted ? int(AItems.indexOf(Dialog.textValue())) : -1;
}

QString TMessageBoxAsker::AskName(TNameKind AKind, const QString& ADefault, const QString& AFallback) {
    TNameForm Form(Parent());
    return Form.Ask(AKind, ADefault, AFallback);
}
