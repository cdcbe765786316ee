#pragma once
// Controls tagged 13 (Exit, Cancel, the list buttons) take the focus without the checks of the
// field being left.
#include <QVariant>
#include <QWidget>

namespace tamdesk::inv {

inline void skipExitChecks(QWidget* widget)
{
    widget->setProperty("tag", 13);
}

inline bool takesFocusWithoutChecks(const QWidget* widget)
{
    return widget && widget->property("tag").toInt() == 13;
}

} // namespace tamdesk::inv
