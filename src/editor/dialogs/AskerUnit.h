#pragma once

// Everything the editor asks or tells the user goes through one asker: message
// boxes in the program, scripted answers in tests.

#include <QMessageBox>
#include <QString>

#include <memory>

class TAsker {
public:
    virtual ~TAsker() = default;
    virtual QMessageBox::StandardButton Ask(const QString& AText, QMessageBox::StandardButtons AButtons,
                                            QMessageBox::Icon AIcon = QMessageBox::Question) = 0;
    virtual void Inform(const QString& AText, QMessageBox::Icon AIcon = QMessageBox::Information) = 0;
    // A file to open or to save; empty when the user cancelled.
    virtual QString OpenFileName(const QString& ADir, const QString& AFilter) = 0;
    virtual QStringList OpenFileNames(const QString& ADir, const QString& AFilter) = 0;
    virtual QString SaveFileName(const QString& ADir, const QString& AFilter) = 0;
};

class TMessageBoxAsker : public TAsker {
public:
    explicit TMessageBoxAsker(QWidget* AParent) : FParent(AParent) {}
    QMessageBox::StandardButton Ask(const QString& AText, QMessageBox::StandardButtons AButtons,
                                    QMessageBox::Icon AIcon) override;
    void Inform(const QString& AText, QMessageBox::Icon AIcon) override;
    QString OpenFileName(const QString& ADir, const QString& AFilter) override;
    QStringList OpenFileNames(const QString& ADir, const QString& AFilter) override;
    QString SaveFileName(const QString& ADir, const QString& AFilter) override;

private:
    QWidget* FParent;
};

TAsker& Asker();
// Installs the asker and routes the error log's messages to it.
void InstallAsker(std::unique_ptr<TAsker> AAsker);
