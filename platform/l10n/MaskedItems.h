#pragma once
// Anything holding display masks that the regional settings may rewrite (a report form's
// expression controls). The holder visits each mask in place.
#include <QString>
#include <functional>

namespace tamdesk::l10n {

class MaskedItems {
public:
    virtual ~MaskedItems() = default;
    virtual void forEachMask(const std::function<void(QString& mask)>& visit) = 0;
};

} // namespace tamdesk::l10n
