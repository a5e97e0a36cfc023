/*
 * Contribute stores command entries by name. Build walks each top-level layout, goes into the
 * submenus named with the "menu:" prefix, and creates each command's action through Add. It
 * records the actions and menus by name for Action and Menu to look up. Add also works on its own
 * with a fixed list of rows, and it collects editing and hidden actions into Edits and Hidden. A
 * layout naming an unknown command or submenu throws std::logic_error while the menus are built.
 */
#include "editor/mainwindow/ActionTable.h"

#include "model/app/Captions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <stdexcept>

namespace {
const QString SubmenuPrefix = QStringLiteral("menu:");
} // namespace

void TActionTable::Add(QMenu& AMenu, const std::vector<TActionEntry>& ARows, QObject* AContext) {
    for (const TActionEntry& Row : ARows) {
        if (Row.Caption.Separator()) {
            AMenu.addSeparator();
            continue;
        }
        // A fixed caption becomes the action's text as it stands. A phrase caption is then bound
        // with BindText together with its suffix.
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

void TActionTable::Contribute(const QString& AName, TActionEntry AEntry) {
    // Contributing a second entry under the same name replaces the first.
    FContributed[AName] = std::move(AEntry);
}

void TActionTable::Build(QMenuBar& ABar, const std::vector<TMenuLayout>& ATop,
                         const std::vector<TMenuLayout>& ASubmenus, QObject* AContext) {
    for (const TMenuLayout& Layout : ATop)
        BuildMenu(*ABar.addMenu(QString()), Layout, ASubmenus, AContext);
}

void TActionTable::BuildMenu(QMenu& AMenu, const TMenuLayout& ALayout,
                             const std::vector<TMenuLayout>& ASubmenus, QObject* AContext) {
    BindText(AMenu.menuAction(), ALayout.Caption);
    AMenu.setObjectName(ALayout.Name);
    // A name used by two layouts keeps the menu built last.
    FMenus[ALayout.Name] = &AMenu;
    for (const QString& Item : ALayout.Items) {
        if (Item == QLatin1String("-")) {
            AMenu.addSeparator();
        } else if (Item.startsWith(SubmenuPrefix)) {
            const QString Name = Item.mid(SubmenuPrefix.size());
            const auto Sub = std::find_if(ASubmenus.begin(), ASubmenus.end(),
                                          [&Name](const TMenuLayout& ASub) { return ASub.Name == Name; });
            if (Sub == ASubmenus.end())
                throw std::logic_error("no submenu " + Name.toStdString());
            BuildMenu(*AMenu.addMenu(QString()), *Sub, ASubmenus, AContext);
        } else {
            const auto Found = FContributed.find(Item);
            if (Found == FContributed.end())
                throw std::logic_error("no command " + Item.toStdString());
            // Add appends exactly one action here, so actions().last() is the one just made. A
            // command named twice is added twice, and FActions keeps the later action.
            Add(AMenu, {Found->second}, AContext);
            FActions[Item] = AMenu.actions().last();
        }
    }
}

QAction* TActionTable::Action(const QString& AName) const {
    const auto Found = FActions.find(AName);
    return Found == FActions.end() ? nullptr : Found->second;
}

QMenu* TActionTable::Menu(const QString& AName) const {
    const auto Found = FMenus.find(AName);
    return Found == FMenus.end() ? nullptr : Found->second;
}
