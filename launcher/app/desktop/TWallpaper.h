#pragma once
// The desktop's surface: a panel that tiles its picture from the corner inside its bevels, never
// stretched, the last row and column cut at the edge. It carries the desktop's buttons and panels.
#include <QImage>
#include <QWidget>

namespace tamdesk::launcher::desktop {

class TWallpaper : public QWidget {
    Q_OBJECT
public:
    explicit TWallpaper(QWidget* parent = nullptr);

    const QImage& Wallpaper() const { return picture_; }
    void setWallpaper(const QImage& picture);

    // The panel's edges: a border, then an outer and an inner bevel of `bevelWidth` each when shown.
    int BorderWidth = 0;
    int BevelWidth = 1;
    bool BevelOuter = true;
    bool BevelInner = false;

    // The rectangle that the tiles fill.
    QRect innerRect() const;

signals:
    void OnMouseDown(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

} // namespace tamdesk::launcher::desktop
