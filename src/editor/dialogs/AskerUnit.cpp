#include "editor/dialogs/AskerUnit.h"

#include "model/core/ErrorLog.h"
#include "model/app/MultiLanguage.h"

#include <QAbstractButton>
#include <QFileDialog>

namespace {
std::unique_ptr<TAsker>& Installed() {
    static std::unique_ptr<TAsker> Current;
    return Current;
}
} // namespace

QMessageBox::StandardButton TMessageBoxAsker::Ask(const QString& AText, QMessageBox::StandardButtons AButtons,
                                                  QMessageBox::Icon AIcon) {
    QMessageBox Box(AIcon, MultiLang().GetStr(TPhraseType::MFormCap), AText, AButtons, FParent);
    // The save question reads Save, Don't Save, Cancel, and Escape cancels it.
    if (QAbstractButton* Discard = Box.button(QMessageBox::Discard))
        Discard->setText(QStringLiteral("Don't Save"));
    if (AButtons.testFlag(QMessageBox::Save))
        Box.setDefaultButton(QMessageBox::Save);
    return QMessageBox::StandardButton(Box.exec());
}

void TMessageBoxAsker::Inform(const QString& AText, QMessageBox::Icon AIcon) {
    QMessageBox Box(AIcon, MultiLang().GetStr(TPhraseType::MFormCap), AText, QMessageBox::Ok, FParent);
    Box.exec();
}

QString TMessageBoxAsker::OpenFileName(const QString& ADir, const QString& AFilter) {
    return QFileDialog::getOpenFileName(FParent, QString(), ADir, AFilter);
}

QStringList TMessageBoxAsker::OpenFileNames(const QString& ADir, const QString& AFilter) {
    return QFileDialog::getOpenFileNames(FParent, QString(), ADir, AFilter);
}

QString TMessageBoxAsker::SaveFileName(const QString& ADir, const QString& AFilter) {
    // The overwrite question is the program's own.
    return QFileDialog::getSaveFileName(FParent, QString(), ADir, AFilter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

TAsker& Asker() {
    std::unique_ptr<TAsker>& Current = Installed();
    if (!Current)
        throw std::logic_error("no asker installed");
    return *Current;
}

void InstallAsker(std::unique_ptr<TAsker> AAsker) {
    Installed() = std::move(AAsker);
    ErrorLog().MessageSink = [](const QString& AText) { Asker().Inform(AText, QMessageBox::Warning); };
}
