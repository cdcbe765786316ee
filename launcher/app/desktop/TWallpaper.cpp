/*
 * Paints the desktop panel: a border inset, then optional outer and inner bevels, then the picture
 * tiled inside them. innerRect gives the area the tiles fill, and mouse presses on the panel are
 * reported through OnMouseDown.
 */
#include "TWallpaper.h"

#include "ButtonRules.h"

#include <QMouseEvent>
#include <QPainter>

namespace tamdesk::launcher::desktop {

TWallpaper::TWallpaper(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void TWallpaper::setWallpaper(const QImage& picture)
{
    picture_ = picture;
    update();
}

QRect TWallpaper::innerRect() const
{
    // For example, BorderWidth 3 with both bevels at BevelWidth 2 gives an inset of 7 on every
    // side; the defaults give 1.
    const int inset = BorderWidth + (BevelOuter ? BevelWidth : 0) + (BevelInner ? BevelWidth : 0);
    return rect().adjusted(inset, inset, -inset, -inset);
}

void TWallpaper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    QRect edge = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    // The bevels are drawn from the outside in. Each ring shrinks `edge`, so the inner bevel
    // starts where the outer one ended; the outer bevel is raised and the inner one sunken.
    const auto bevel = [&](QColor topLeft, QColor bottomRight) {
        for (int i = 0; i < BevelWidth; ++i) {
            painter.setPen(topLeft);
            painter.drawLine(edge.topLeft(), edge.topRight());
            painter.drawLine(edge.topLeft(), edge.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(edge.bottomLeft(), edge.bottomRight());
            painter.drawLine(edge.topRight(), edge.bottomRight());
            edge.adjust(1, 1, -1, -1);
        }
    };
    if (BevelOuter)
        bevel(colours.color(QPalette::Light), colours.color(QPalette::Dark));
    if (BevelInner)
        bevel(colours.color(QPalette::Dark), colours.color(QPalette::Light));
    // A null or empty picture leaves only the bevels and the auto-filled background.
    if (picture_.isNull() || picture_.width() <= 0 || picture_.height() <= 0)
        return;
    const QRect inner = innerRect();
    // Clipping keeps the partial tiles at the right and bottom from painting over the bevels.
    painter.setClipRect(inner);
    for (const QPoint& origin : tileOrigins(inner, picture_.size()))
        painter.drawImage(origin, picture_);
}

void TWallpaper::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs before the signal, which carries the button and the panel-local point.
    QWidget::mousePressEvent(event);
    emit OnMouseDown(event->button(), event->position().toPoint());
}

} // namespace tamdesk::launcher::desktop
