#include "editor/mainwindow/ActionTable.h"

#include "model/app/Captions.h"

#include <QAction>
#include <QMenu>

void TActionTable::Add(QMenu& AMenu, const std::vector<TActionEntry>& ARows, QObject* AContext) {
    for (const TActionEntry& Row : ARows) {
        if (Row.Caption.Separator()) {
            AMenu.addSeparator();
            continue;
        }
        QAction* Action = AMenu.addAction(Row.Caption.Suffix);
        if (Row.Caption.Phrase)
            BindText(Action, *Row.Caption.Phrase, Row.Caption.Suffix);
        Action->setShortcut(Row.Key);
        Action->setCheckable(Row.Flags & afCheckable);
        if (Row.Run)
            QObject::connect(Action, &QAction::triggered, AContext, Row.Run);
        if (Row.Flags & afEdits)
            Edits.push_back(Action);
        if (Row.Flags & afHidden) {
            Action->setVisible(false);
            Hidden.push_back(Action);
        }
        if (Row.Store)
            *Row.Store = Action;
    }
}
