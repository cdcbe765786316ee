#pragma once
// The Tools menu, built at login from apps.DB: one item per row, named by the row's program, in the
// current language, enabled like the option item its security code names.
#include "SystemTables.h"

#include <QSet>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace tamdesk::kit {
class OptionMenus;
}

namespace tamdesk::launcher {


class ToolsMenu {
public:
    ToolsMenu(QMenu* menu, const kit::OptionMenus& options, std::function<void(const ToolEntry&)> onEntry);

    // Replaces the items by the rows' items. A row whose program cannot name an item (not an
    // identifier, or the name, in any case, of a component of the main form or of an earlier
    // row) is skipped; the others are still placed. `takenNames` are the main form's names in
    // lower case.
    void Load_applications(const std::vector<ToolEntry>& rows, int languageId, QSet<QString> takenNames);
    // Re-captions the items from the rows, paired by position; rows past the last item are skipped.
    void ChgLang_applications(const std::vector<ToolEntry>& rows, int languageId);

    const std::vector<QAction*>& items() const { return items_; }

private:
    QAction* enabledSource(const QString& securityCode) const;

    QMenu* menu_;
    const kit::OptionMenus& options_;
    std::function<void(const ToolEntry&)> onEntry_;
    std::vector<QAction*> items_;
};

// Whether a program name can name a menu item: empty, or a letter or underscore followed by
// letters, digits and underscores.
bool isComponentName(const QString& name);

} // namespace tamdesk::launcher
