#pragma once

// Menus built from tables: one row a command, with its caption, shortcut and
// handler, and whether it edits (off while playing), hides or checks.

#include "model/app/PhraseType.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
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
