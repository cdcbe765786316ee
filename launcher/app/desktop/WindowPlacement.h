#pragma once
// The main window's kept size and place, the settings value "Form": height, left, top and width
// in pixels, then a flag ("Y" once saved). A kept place that no screen shows any more (a monitor
// was removed) is given up for the centre of the first screen.
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace tamdesk::launcher::desktop {

// The window's rectangle from a "Form" value; nothing when its first four items are not integers
// or the size is not positive.
std::optional<QRect> readFormValue(const QString& value);
// "height,left,top,width,Y".
QString formValue(const QRect& window);
// `window` when enough of its top edge lies on a screen to be grabbed; otherwise the same size,
// no larger than the first screen, centred on it.
QRect placeOnScreens(const QRect& window, const QList<QRect>& screens);

} // namespace tamdesk::launcher::desktop
