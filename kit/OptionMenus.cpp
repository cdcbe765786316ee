/*
 * Builds the option menus of a menu bar from the shared layout of kitcore::optionMenus() and keeps
 * them current. The constructor makes one menu per layout entry with its quick items, own items
 * and group submenus, and records them in menus_, groups_ and items_ by layout position and object
 * name. The later methods walk the same layout by index, so they rely on the bar built here:
 * recaption() and applyNeutralCaptions() set texts, markRights() and disableCompanyOptions() set
 * enabled states. Object names are the option codes, and each triggered item reports its name to
 * the callback.
 */
#include "kit/OptionMenus.h"

#include "kit/core/OptionCodeRules.h"

#include "kit/UserSecurityManager.h"
#include "l10n/Language.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace tamdesk::kit {

using kitcore::OptionGroup;
using kitcore::OptionItem;
using kitcore::OptionMenu;
using kitcore::optionCaption;
using kitcore::optionMenus;

namespace {

// One caption replacement: for the code, the English text, and the text used in every other
// language.
struct NeutralCaption {
    const char* code;
    const char* english;
    const char* otherLanguages; // null: unchanged outside English
};

// Captions that leave out the Canadian terms (cheque, GST/HST, QST) when the setting is on.
constexpr NeutralCaption neutralCaptions[] = {
    {"rn56", "Tax 1 and Tax 2 report", "Rapport Tax 1 et Tax 2"},
    {"kv49", "Edit check entries", nullptr},
    {"kv48", "List of checks to be issued", nullptr},
    {"kv50", "Print and update checks", nullptr},
    {"hx50", "Maintenance of check format", nullptr},
};

// A quick item's name is its option's code plus one trailing character, so the last character is
// dropped to reuse the option's caption; "kv49f" shows the caption of "kv49".
QString quickItemCaption(const char* quickCode, int languageId)
{
    const std::string_view code(quickCode);
    return optionCaption(code.substr(0, code.size() - 1), languageId).trimmed();
}

} // namespace

// Each menu's position in menus_ and groups_ equals its position in optionMenus(), which
// recaption() and markRights() index by.
OptionMenus::OptionMenus(QMenuBar* bar, std::function<void(const QString&)> onOption)
{
    // The action is captured so the callback gets its current object name; the bar is the
    // connection's context, so the connection ends with the bar.
    const auto connectItem = [&](QAction* action) {
        QObject::connect(action, &QAction::triggered, bar, [onOption, action] { onOption(action->objectName()); });
    };
    for (const OptionMenu& layout : optionMenus()) {
        QMenu* menu = bar->addMenu(QString());
        menu->setObjectName(QString::fromLatin1(layout.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(layout.name));
        menu->setProperty("tag", layout.tag);
        menus_.push_back(menu);

        // Quick items are stored in items_ so recaption() and markRights() can reach them with
        // at().
        for (const char* quick : layout.quickItems) {
            QAction* action = menu->addAction(QString());
            action->setObjectName(QString::fromLatin1(quick));
            connectItem(action);
            items_[action->objectName()] = action;
        }
        // Own items are left out of items_; item() finds them by scanning the menu's actions. An
        // own item with a submenu gets no trigger connection, only a named submenu.
        for (const OptionItem& own : layout.ownItems) {
            QAction* action = own.submenu ? menu->addMenu(new QMenu(menu)) : menu->addAction(QString());
            action->setObjectName(QString::fromLatin1(own.code));
            if (action->menu())
                action->menu()->setObjectName(QString::fromLatin1(own.code));
            else
                connectItem(action);
        }
        if (layout.hasSeparator())
            menu->addSeparator();

        std::vector<QMenu*> groupMenus;
        for (const OptionGroup& group : layout.groups) {
            // Group submenus are named by the menu name, an underscore and the group's English
            // caption, whatever the current language.
            QMenu* groupMenu = menu->addMenu(QString());
            groupMenu->setObjectName(QString::fromLatin1(layout.name) + u'_' + QString::fromUtf8(group.caption.en));
            // An empty group keeps its place, since the groups' positions number the rights bits.
            groupMenu->menuAction()->setVisible(!group.items.empty());
            for (const OptionItem& option : group.items) {
                QAction* action = groupMenu->addAction(QString());
                action->setObjectName(QString::fromLatin1(option.code));
                connectItem(action);
                items_[action->objectName()] = action;
            }
            groupMenus.push_back(groupMenu);
        }
        groups_.push_back(groupMenus);
    }
}

// The map answers option and quick items; the fallback scans only the top-level actions of each
// menu, which is where own items sit.
QAction* OptionMenus::item(const QString& name) const
{
    if (const auto it = items_.find(name); it != items_.end())
        return it->second;
    for (QMenu* menu : menus_)
        for (QAction* action : menu->actions())
            if (action->objectName() == name)
                return action;
    return nullptr;
}

// Titles and texts come from the layout in the given language; every item named by the layout must
// exist, since at() throws otherwise.
void OptionMenus::recaption(int languageId)
{
    const auto& layouts = optionMenus();
    for (size_t m = 0; m < layouts.size(); ++m) {
        const OptionMenu& layout = layouts[m];
        menus_[m]->setTitle(layout.caption.in(languageId));
        for (const char* quick : layout.quickItems)
            items_.at(QString::fromLatin1(quick))->setText(quickItemCaption(quick, languageId));
        for (const OptionItem& own : layout.ownItems)
            item(QString::fromLatin1(own.code))->setText(own.caption.in(languageId));
        for (size_t g = 0; g < layout.groups.size(); ++g) {
            groups_[m][g]->setTitle(layout.groups[g].caption.in(languageId));
            for (const OptionItem& option : layout.groups[g].items)
                items_.at(QString::fromLatin1(option.code))->setText(option.caption.in(languageId));
        }
    }
}

void OptionMenus::applyNeutralCaptions(int languageId)
{
    for (const NeutralCaption& neutral : neutralCaptions) {
        // In English the English text applies; in any other language the other text applies only
        // when it is set, so with today's table only "rn56" changes outside English.
        const char* caption = languageId == l10n::English ? neutral.english : neutral.otherLanguages;
        if (caption)
            items_.at(QString::fromLatin1(neutral.code))->setText(QString::fromUtf8(caption));
    }
}

// Every menu is marked from its first group's index over all its actions, from 0 to the last.
void OptionMenus::markRights(const TUserSecurityManager& rights, const std::vector<int>& positions)
{
    const auto& layouts = optionMenus();
    for (const int m : positions) {
        QMenu* menu = menus_[m];
        rights.MarkTMenu(menu, layouts[m].firstGroupIndex(), 0, int(menu->actions().size()) - 1, true);
    }
    // The quick items are set in a second pass, after all menus are marked, so each follows its
    // option's final state even when that option sits in a later menu.
    for (const int m : positions)
        for (const char* quick : layouts[m].quickItems) {
            const QString code = QString::fromLatin1(quick);
            items_.at(code)->setEnabled(items_.at(code.chopped(1))->isEnabled());
        }
}

void OptionMenus::disableCompanyOptions()
{
    // Quick items are checked too, since they sit in items_ alongside the options.
    for (const auto& [name, action] : items_)
        if (kitcore::needsCompany(kitcore::readOptionCode(name.toStdString()).code))
            action->setEnabled(false);
}

} // namespace tamdesk::kit
