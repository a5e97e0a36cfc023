#pragma once

// Menus built from tables: one row a command, with its caption, shortcut and
// handler, and whether it edits (off while playing), hides or checks.

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QObject;

enum TActionFlag : unsigned { afEdits = 1, afHidden = 2, afCheckable = 4 };

struct TActionEntry {
    QString Caption; // empty: a separator
    QKeySequence Key;
    std::function<void()> Run; // empty: the window connects the action itself
    unsigned Flags = 0;
    QAction** Store = nullptr; // where the window keeps the action
};

struct TActionTable {
    std::vector<QAction*> Edits;
    std::vector<QAction*> Hidden;

    // Adds the rows to AMenu in order; the handlers run in AContext.
    void Add(QMenu& AMenu, const std::vector<TActionEntry>& ARows, QObject* AContext);
};
