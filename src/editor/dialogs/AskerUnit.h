#pragma once

// The asker of the program: message boxes and file dialogs over a parent window.

#include "model/app/Asker.h"

class QWidget;

class TMessageBoxAsker : public TAsker {
public:
    explicit TMessageBoxAsker(QWidget* AParent) : FParent(AParent) {}
    TAnswer Ask(const QString& AText, TQuestion AButtons, TTone ATone, const QString& ACaption) override;
    void Inform(const QString& AText, TTone ATone) override;
    QString OpenFileName(const QString& ADir, const QString& AFilter) override;
    QStringList OpenFileNames(const QString& ADir, const QString& AFilter) override;
    QString SaveFileName(const QString& ADir, const QString& AFilter) override;
    int Choose(const QString& AText, const QStringList& AItems, int ACurrent) override;
    QString AskName(TNameKind AKind, const QString& ADefault, const QString& AFallback) override;

    // The window a box opens over: a window of the parent's that stays on top of
    // it (the progress of an export), so that no box hides behind it; else the
    // active window (the builder, a selector), so that closing the box gives the
    // keyboard back to it and does not raise the main window over it; else the parent.
    QWidget* Parent() const;

private:
    QWidget* FParent;
};
