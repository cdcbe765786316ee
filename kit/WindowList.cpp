#include "kit/WindowList.h"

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
        windows_.push_back({window, window->windowTitle().left(254), window->isVisible(),
                            window->isEnabled(), window->isMinimized(), window->frameGeometry()});
    }
}

} // namespace tamdesk::kit
