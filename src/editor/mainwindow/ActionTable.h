#pragma once

// Menus built from tables: one row a command, with its caption, shortcut and
// handler, and whether it edits (off while playing), hides or checks. A window's
// controllers contribute their commands by name, and the window lays its menus
// out from those names.

#include "model/app/PhraseType.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

enum TActionFlag : unsigned { afEdits = 1, afHidden = 2, afCheckable = 4 };

// A menu item's text: a phrase (which follows the language) with what comes
// after it, or a fixed text for the commands that are never translated.
struct TActionCaption {
    TActionCaption() = default; // a separator
    TActionCaption(TPhraseType APhrase, QString ASuffix = {}) : Phrase(APhrase), Suffix(std::move(ASuffix)) {}
    TActionCaption(QString AFixed) : Suffix(std::move(AFixed)) {}
    bool Separator() const { return !Phrase && Suffix.isEmpty(); }

    std::optional<TPhraseType> Phrase;
    QString Suffix;
};

struct TActionEntry {
    TActionCaption Caption;
    QKeySequence Key;
    std::function<void()> Run; // empty: the owner connects the action itself
    unsigned Flags = 0;
    QAction** Store = nullptr; // where the owner keeps the action
};

// One menu: its caption, its object name, and what it holds in order: the name
// of a contributed command, "-" for a separator, or "menu:" and the name of a
// submenu laid out in the same table.
struct TMenuLayout {
    TPhraseType Caption;
    QString Name;
    QStringList Items;
};

class TActionTable {
public:
    std::vector<QAction*> Edits;
    std::vector<QAction*> Hidden;

    // Adds the rows to AMenu in order; the handlers run in AContext.
    void Add(QMenu& AMenu, const std::vector<TActionEntry>& ARows, QObject* AContext);

    // A command that a menu of the layout names.
    void Contribute(const QString& AName, TActionEntry AEntry);
    // The menus of ATop on ABar, their submenus from ASubmenus, each command
    // where the layout names it; the handlers run in AContext.
    void Build(QMenuBar& ABar, const std::vector<TMenuLayout>& ATop,
               const std::vector<TMenuLayout>& ASubmenus, QObject* AContext);
    // What Build made, by name; null for a name it does not know.
    QAction* Action(const QString& AName) const;
    QMenu* Menu(const QString& AName) const;

private:
    void BuildMenu(QMenu& AMenu, const TMenuLayout& ALayout, const std::vector<TMenuLayout>& ASubmenus,
                   QObject* AContext);

    std::map<QString, TActionEntry> FContributed;
    std::map<QString, QAction*> FActions;
    std::map<QString, QMenu*> FMenus;
};
