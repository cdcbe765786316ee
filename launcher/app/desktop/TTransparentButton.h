#pragma once
// A desktop button without a background: the wallpaper shows through around its glyph and
// caption. It is dragged within its parent when movable, opens its own popup menu on the right
// button, and swallows the press that follows a double-click.
#include "ButtonRules.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>


class QShortcut;

namespace tamdesk::launcher::desktop {

class TTransparentButton : public QWidget {
    Q_OBJECT
public:
    explicit TTransparentButton(QWidget* parent = nullptr);

    bool AutoGray() const { return autoGray_; }
    void setAutoGray(bool on);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool Down() const { return down_; }
    void setDown(bool down);
    FrameStyle frameStyle() const { return frameStyle_; }
    void setFrameStyle(FrameStyle style);
    const QImage& Glyph() const { return glyph_; }
    void setGlyph(const QImage& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void setNumGlyphs(int count);
    QMenu* PopUpMenu() const { return popup_; }
    void setPopUpMenu(QMenu* menu) { popup_ = menu; }
    bool ShowPressed() const { return showPressed_; }
    void setShowPressed(bool on);
    int Spacing() const { return spacing_; }
    void setSpacing(int spacing);
    TextAlign textAlign() const { return textAlign_; }
    void setTextAlign(TextAlign align);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool on);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    bool Movable() const { return movable_; }
    void setMovable(bool on) { movable_ = on; }

    // The images made from the glyph: its slices, then the grey image, then the disabled image.
    const std::vector<QImage>& images() const { return images_; }
    bool pressed() const { return pressed_; }

    // The component on whose behalf a popup menu was last opened.
    static QObject* popupComponent(const QMenu* menu);
    static void setPopupComponent(QMenu* menu, QObject* component);

signals:
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, QPoint position);
    void OnMouseMove(QPoint position);
    void OnMouseUp(Qt::MouseButton button, QPoint position);
    void OnMouseEnter();
    void OnMouseExit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildImages();
    void setPressed(bool pressed);
    void drawFrames(class QPainter& painter);
    void drawGlyph(QPainter& painter, QRect place);
    void drawCaption(QPainter& painter, QRect glyph);

    bool autoGray_ = true;
    int borderWidth_ = 1;
    QString caption_;
    bool down_ = false;
    FrameStyle frameStyle_ = FrameStyle::fsRegular;
    QImage glyph_;
    int numGlyphs_ = 1;
    QPointer<QMenu> popup_;
    bool showPressed_ = false;
    int spacing_ = 2;
    TextAlign textAlign_ = TextAlign::ttaBottom;
    bool transparent_ = true;
    bool wordWrap_ = true;
    bool movable_ = true;

    std::vector<QImage> images_;
    QShortcut* accelerator_ = nullptr;
    bool pressed_ = false;
    bool captured_ = false;
    bool armed_ = false;
    bool mouseInside_ = false;
    QPoint pressPoint_;
};

} // namespace tamdesk::launcher::desktop
