#pragma once

// The tool windows that list the figure types and the backgrounds as
// thumbnails: a click adds a figure or sets the background, a quick second click
// also closes the window, and entries can be searched and renamed.

#include "model/app/Asker.h"
#include "model/app/PhraseType.h"

#include "model/core/GlobalTypes.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class TEditSession;
class TImageSelector;

class TSelectorForm : public QWidget {
    Q_OBJECT
public:
    // ACaption is the window's title; AKind says what the rename dialog names.
    TSelectorForm(TEditSession& ASession, TPhraseType ACaption, TNameKind AKind, QWidget* AParent);

    TImageSelector* ImageSelector;
    QLineEdit* SearchEdit;
    QPushButton* RenameButton;

    // The entries again from the registry; their pictures are made when on screen.
    void Refill();
    // The registry changed: refilled now when shown, else when next shown.
    void Changed();
    bool Renaming() const { return FRenaming; }
    // The double-click time ran out.
    void DoubleClickTimeout() { FDoubleClick.stop(); }
    bool DoubleClickRunning() const { return FDoubleClick.isActive(); }

protected:
    virtual int EntryCount() const = 0;
    virtual QString EntryName(int AEntry) const = 0;
    virtual QString EntryInfo(int AEntry) const = 0;
    virtual QImage EntryPicture(int AEntry) const = 0;
    // What a click on an entry does.
    virtual void Act(int AEntry) = 0;
    virtual bool RenameEntry(int AEntry, const QString& AName) = 0;

    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

    TEditSession& FSession;

private:
    void MemberPressed(int AEntry);
    void ResetRenameButton();

    TNameKind FKind;
    QTimer FDoubleClick;
    int FSelected = -1;
    bool FRenaming = false;
    bool FStale = true;
};

// Entry k is figure type k + 1.
class TFigureSelectorForm : public TSelectorForm {
    Q_OBJECT
public:
    TFigureSelectorForm(TEditSession& ASession, QWidget* AParent);
    // Where a figure added from the list goes: the page point under the canvas's centre.
    std::function<TPointF()> CanvasCentre;

protected:
    int EntryCount() const override;
    QString EntryName(int AEntry) const override;
    QString EntryInfo(int AEntry) const override;
    QImage EntryPicture(int AEntry) const override;
    void Act(int AEntry) override;
    bool RenameEntry(int AEntry, const QString& AName) override;
};

// Entry k is background k.
class TBackgroundSelectorForm : public TSelectorForm {
    Q_OBJECT
public:
    TBackgroundSelectorForm(TEditSession& ASession, QWidget* AParent);

protected:
    int EntryCount() const override;
    QString EntryName(int AEntry) const override;
    QString EntryInfo(int AEntry) const override;
    QImage EntryPicture(int AEntry) const override;
    void Act(int AEntry) override;
    bool RenameEntry(int AEntry, const QString& AName) override;
};
