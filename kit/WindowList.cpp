/*
 * Refresh clears the snapshot and appends every top-level widget Qt lists, hidden ones too; each
 * Handle turns null if its window is later destroyed.
 */
#include "kit/WindowList.h"

#include "core/Text.h"

#include <QApplication>

namespace tamdesk::kit {

TWindowList::TWindowList()
{
    Refresh();
}

void TWindowList::Refresh()
{
    windows_.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        windows_.push_back({window, db::cutToCharacters(window->windowTitle(), 254), window->isVisible(),
                            window->isEnabled(), window->isMinimized(), window->frameGeometry()});
    }
}

} // namespace tamdesk::kit
