#include "kit/UserSecurityManager.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include <algorithm>
#include <stdexcept>

namespace tamdesk::kit {

namespace {
constexpr int bitCount = TUserSecurityManager::RightsSize * 8;

int menuTag(const QObject* object)
{
    return object->property("tag").toInt();
}
} // namespace

TUserSecurityManager::TUserSecurityManager(QObject* parent) : QObject(parent) {}

int TUserSecurityManager::rightBit(std::uint8_t menu, std::uint8_t group, std::uint8_t item)
{
    return (menu % 128) * 105 + (group % 128) * 15 + item;
}

bool TUserSecurityManager::HasRight(std::uint8_t menu, std::uint8_t group, std::uint8_t item) const
{
    const int bit = rightBit(menu, group, item);
    if (bit >= bitCount)
        return false;
    return (rights_[bit / 8] >> (bit % 8)) & 1;
}

void TUserSecurityManager::SetRight(std::uint8_t menu, std::uint8_t group, std::uint8_t item, bool value)
{
    const int bit = rightBit(menu, group, item);
    if (bit >= bitCount)
        throw std::out_of_range("right bit " + std::to_string(bit) + " lies beyond the rights field");
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    if (value)
        rights_[bit / 8] |= mask;
    else
        rights_[bit / 8] &= static_cast<std::uint8_t>(~mask);
    modified_ = true;
}

void TUserSecurityManager::setRights(const std::vector<std::uint8_t>& bytes)
{
    rights_.fill(0);
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), RightsSize), rights_.begin());
}

void TUserSecurityManager::MarkMenu(QWidget* menu, int fromIndex, int firstGroup, int toIndex,
                                    bool enableMode) const
{
    markActions(menu->actions(), menuTag(menu), fromIndex, firstGroup, toIndex, enableMode);
}

void TUserSecurityManager::MarkTMenu(QMenu* menu, int fromIndex, int firstGroup, int toIndex,
                                     bool enableMode) const
{
    markActions(menu->actions(), menuTag(menu), fromIndex, firstGroup, toIndex, enableMode);
}

void TUserSecurityManager::markActions(const QList<QAction*>& submenus, int menuNumber, int fromIndex,
                                       int firstGroup, int toIndex, bool enableMode) const
{
    for (int s = std::max(fromIndex, 0); s <= toIndex && s < submenus.size(); ++s) {
        const QMenu* submenu = submenus[s]->menu();
        if (!submenu)
            continue;
        const int group = firstGroup + (s - fromIndex);
        const QList<QAction*> items = submenu->actions();
        for (int i = 0; i < items.size(); ++i) {
            const bool allowed = i <= 255 && HasRight(static_cast<std::uint8_t>(menuNumber),
                                          static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(i));
            if (enableMode)
                items[i]->setEnabled(allowed);
            else
                items[i]->setVisible(allowed);
        }
    }
}

} // namespace tamdesk::kit
