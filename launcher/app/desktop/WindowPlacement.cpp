/*
 * Reads and writes the main window's kept rectangle in its "Form" text, and moves a rectangle that
 * no screen shows well enough back onto the first screen.
 */
#include "WindowPlacement.h"
#include "kit/core/WholeNumber.h"

#include <QStringList>

namespace tamdesk::launcher::desktop {

namespace {

// How much of the window's top edge must show on a screen for the user to grab it.
constexpr int grabWidth = 50;
// The strip tested is this tall, measured down from the window's top.
constexpr int grabHeight = 20;

} // namespace

std::optional<QRect> readFormValue(const QString& value)
{
    // Only the first four items are read, so the trailing flag and any extra items are ignored.
    // For example, "300,10,20,400,Y" gives QRect(10, 20, 400, 300).
    const QStringList items = value.split(QLatin1Char(','));
    if (items.size() < 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        const auto number = tamdesk::kitcore::wholeInt(items[i]);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    if (numbers[0] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[1], numbers[2], numbers[3], numbers[0]);
}

QString formValue(const QRect& window)
{
    return QStringLiteral("%1,%2,%3,%4,Y").arg(window.height()).arg(window.left()).arg(window.top()).arg(window.width());
}

QRect placeOnScreens(const QRect& window, const QList<QRect>& screens)
{
    // Only the top strip counts, and it must show at least 50 by 20 pixels on a single screen.
    // Strips split across two screens do not add up.
    const QRect topEdge(window.left(), window.top(), window.width(), grabHeight);
    for (const QRect& screen : screens) {
        const QRect shown = topEdge.intersected(screen);
        if (shown.width() >= grabWidth && shown.height() >= grabHeight)
            return window;
    }
    // With no screens there is nothing to centre on, so the rectangle comes back unchanged.
    if (screens.isEmpty())
        return window;
    const QRect& first = screens.front();
    // For example, a 2000x1200 window with a 1920x1080 first screen becomes 1920x1080 and is
    // centred on that screen.
    QRect placed(QPoint(0, 0), window.size().boundedTo(first.size()));
    placed.moveCenter(first.center());
    return placed;
}

} // namespace tamdesk::launcher::desktop
