/*
 * Builds the Tools menu's actions from rows and re-captions them on a language change. Each
 * accepted row becomes an action parented to the menu, enabled like the option item its security
 * code names, that calls onEntry_ with a copy of its row; items_ holds the actions in accepted-row
 * order, which ChgLang_applications pairs with rows by position.
 */
#include "ToolsMenu.h"

#include "kit/OptionMenus.h"

#include "l10n/Language.h"

#include <QAction>
#include <QMenu>

namespace tamdesk::launcher {

using kit::OptionMenus;
using kitcore::findOption;

bool isComponentName(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        // Underscore counts as a letter and digits pass only after the first character: "kv44" and
        // "_a1" pass, "4kv" and "kv-4" fail, and an empty name passes.
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

ToolsMenu::ToolsMenu(QMenu* menu, const OptionMenus& options, std::function<void(const ToolEntry&)> onEntry)
    : menu_(menu), options_(options), onEntry_(std::move(onEntry))
{
}

QAction* ToolsMenu::enabledSource(const QString& securityCode) const
{
    // Options outside the tracker menu; quick items are not options.
    const auto place = findOption(securityCode.toStdString());
    // A code that is no option, or one in the tracker menu, gives no source, and the item keeps
    // its default enabled state.
    if (!place || place->menuPosition == kitcore::Tracker)
        return nullptr;
    return options_.item(securityCode);
}

void ToolsMenu::Load_applications(const std::vector<ToolEntry>& rows, int languageId, QSet<QString> takenNames)
{
    for (QAction* item : items_)
        delete item;
    items_.clear();
    menu_->clear();
    const bool english = languageId == l10n::English;
    for (const ToolEntry& row : rows) {
        const QString key = row.program.toLower();
        // An empty program name is never refused as taken; takenNames is a copy, so the caller's
        // set is left unchanged.
        if (!isComponentName(row.program) || (!key.isEmpty() && takenNames.contains(key)))
            continue;
        takenNames.insert(key);
        auto* item = new QAction(english ? row.name : row.nameFr, menu_);
        item->setObjectName(row.program);
        item->setToolTip(english ? row.about : row.aboutFr);
        item->setStatusTip(item->toolTip());
        if (QAction* source = enabledSource(row.security))
            item->setEnabled(source->isEnabled());
        QObject::connect(item, &QAction::triggered, menu_, [this, row] { onEntry_(row); });
        menu_->addAction(item);
        items_.push_back(item);
    }
}

void ToolsMenu::ChgLang_applications(const std::vector<ToolEntry>& rows, int languageId)
{
    const bool english = languageId == l10n::English;
    for (size_t n = 0; n < rows.size() && n < items_.size(); ++n) {
        items_[n]->setText(english ? rows[n].name : rows[n].nameFr);
        items_[n]->setToolTip(english ? rows[n].about : rows[n].aboutFr);
        items_[n]->setStatusTip(items_[n]->toolTip());
    }
}

} // namespace tamdesk::launcher
