/*
 * Draws and drives a desktop button whose frames, glyph and caption are painted onto the wallpaper
 * instead of a filled background. setGlyph and setNumGlyphs feed rebuildImages, which cuts the
 * glyph into images_; paintEvent then draws frames, the glyph and the caption in that order. The
 * mouse handlers share pressed_, captured_, armed_ and down_: a press arms and captures, moves
 * drag the button and track whether it is pressed, and a release turns a captured press ending
 * inside into OnClick. A right press opens the popup menu instead.
 */
#include "TTransparentButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace tamdesk::launcher::desktop {

namespace {

// The dynamic property on a QMenu that records which button opened it.
const char* const popupComponentProperty = "popupComponent";
// The caption's background, as the desktop's designed colour.
const QColor captionBackground(0, 128, 128);

// The glyph's transparent colour is that of its bottom-left pixel.
QImage masked(const QImage& image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    if (result.isNull())
        return result;
    // Only the RGB part is compared, so pixels matching the corner colour at any alpha become
    // fully transparent (value 0).
    const QRgb clear = result.pixel(0, result.height() - 1) & RGB_MASK;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & RGB_MASK) == clear)
                line[x] = 0;
    }
    return result;
}

// Frames drawn inside one another: each one takes `width` pixels off `r`.
void frame3D(QPainter& painter, QRect& r, QColor topLeft, QColor bottomRight, int width)
{
    // Each ring draws its top and left edges in topLeft and its bottom and right edges in
    // bottomRight, then shrinks r by one pixel per side. With width 2 on a 40x40 rect, r ends as
    // 36x36. The loop stops early once r is empty.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(bottomRight);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

TTransparentButton::TTransparentButton(QWidget* parent) : QWidget(parent)
{
    // No system background is painted, so the parent's wallpaper stays visible wherever nothing is
    // drawn.
    resize(40, 40);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, mouseMoveEvent only arrives while a button is held.
    setMouseTracking(false);
}

QObject* TTransparentButton::popupComponent(const QMenu* menu)
{
    // A null menu, or one on which no component was ever set, gives nullptr.
    return menu ? menu->property(popupComponentProperty).value<QObject*>() : nullptr;
}

void TTransparentButton::setPopupComponent(QMenu* menu, QObject* component)
{
    menu->setProperty(popupComponentProperty, QVariant::fromValue<QObject*>(component));
}

void TTransparentButton::setAutoGray(bool on)
{
    autoGray_ = on;
    update();
}

void TTransparentButton::setBorderWidth(int width)
{
    if (width != borderWidth_) {
        borderWidth_ = width;
        update();
    }
}

void TTransparentButton::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    // The old shortcut is deleted before a new one is made, so a caption without a mnemonic leaves
    // no shortcut at all.
    delete accelerator_;
    accelerator_ = nullptr;
    // The key comes from the "&" marker in the caption; "&Files" gives Alt+F.
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (!key.isEmpty()) {
        accelerator_ = new QShortcut(key, this);
        connect(accelerator_, &QShortcut::activated, this, [this] {
            if (isEnabled())
                emit OnClick();
        });
    }
    update();
}

void TTransparentButton::setDown(bool down)
{
    down_ = down;
    pressed_ = down;
    // All three flags move together. While down_ is set, mouseReleaseEvent returns before any
    // click, so a down button stays pressed until setDown(false).
    captured_ = down;
    update();
}

void TTransparentButton::setFrameStyle(FrameStyle style)
{
    if (style != frameStyle_) {
        frameStyle_ = style;
        update();
    }
}

void TTransparentButton::setGlyph(const QImage& glyph)
{
    glyph_ = glyph;
    rebuildImages();
}

void TTransparentButton::setNumGlyphs(int count)
{
    // The count is clamped to the range 1 to 4 before it is compared, so setNumGlyphs(7) stores 4.
    count = std::clamp(count, 1, 4);
    if (count != numGlyphs_) {
        numGlyphs_ = count;
        rebuildImages();
    }
}

void TTransparentButton::setShowPressed(bool on)
{
    showPressed_ = on;
    update();
}

void TTransparentButton::setSpacing(int spacing)
{
    if (spacing != spacing_) {
        spacing_ = spacing;
        update();
    }
}

void TTransparentButton::setTextAlign(TextAlign align)
{
    if (align != textAlign_) {
        textAlign_ = align;
        update();
    }
}

void TTransparentButton::setTransparent(bool on)
{
    if (on != transparent_) {
        transparent_ = on;
        update();
    }
}

void TTransparentButton::setWordWrap(bool on)
{
    if (on != wordWrap_) {
        wordWrap_ = on;
        update();
    }
}

void TTransparentButton::rebuildImages()
{
    // update() comes first so that a glyph cleared to null still repaints as empty.
    update();
    images_.clear();
    if (glyph_.isNull() || glyph_.height() < 1)
        return;
    // The count is corrected against the glyph's size before slicing, and the result replaces
    // numGlyphs_.
    numGlyphs_ = numGlyphsFor(glyph_.size(), numGlyphs_);
    // The slices are equal widths taken from the left. A 64-pixel glyph with 4 slices gives slices
    // at x = 0, 16, 32 and 48.
    const int width = glyph_.width() / numGlyphs_;
    QImage grey, disabled;
    for (int i = 0; i < numGlyphs_; ++i) {
        const QImage slice = glyph_.copy(i * width, 0, width, glyph_.height());
        // The grey and disabled images are made only from the first slice, using the active
        // palette's colours.
        if (i == 0) {
            grey = greyImage(slice);
            const QPalette& colours = palette();
            disabled = disabledImage(slice, colours.color(QPalette::Active, QPalette::Button),
                                     colours.color(QPalette::Active, QPalette::Light),
                                     colours.color(QPalette::Active, QPalette::Dark));
        }
        // Each image is masked separately, so each one takes its transparent colour from its own
        // bottom-left pixel.
        images_.push_back(masked(slice));
    }
    images_.push_back(masked(grey));
    images_.push_back(masked(disabled));
}

void TTransparentButton::setPressed(bool pressed)
{
    if (pressed != pressed_) {
        pressed_ = pressed;
        update();
    }
}

void TTransparentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrames(painter);
    // With no images, glyphRect gets an empty size, so the caption is still placed as if there
    // were a glyph of size zero.
    const QSize image = images_.empty() ? QSize() : images_.front().size();
    const QRect glyph = glyphRect(size(), image, textAlign_, spacing_);
    if (!images_.empty())
        drawGlyph(painter, glyph);
    if (!caption_.isEmpty())
        drawCaption(painter, glyph);
}

void TTransparentButton::drawFrames(QPainter& painter)
{
    const QPalette& colours = palette();
    const QColor face = colours.color(QPalette::Button);
    const QColor light = colours.color(QPalette::Light);
    const QColor shadow = colours.color(QPalette::Mid);
    const QColor dark = colours.color(QPalette::Dark);
    const QColor black = Qt::black;
    const int w = width();
    const int h = height();
    // The first switch paints the background: a face fill when opaque, or black/shadow rings when
    // transparent. The second switch paints the bevel over the whole rect.
    QRect inner(1, 1, w - 1, h - 1);
    switch (frameStyle_) {
    case FrameStyle::fsRegular:
        if (!transparent_)
            painter.fillRect(inner, face);
        else
            frame3D(painter, inner, black, black, borderWidth_);
        break;
    case FrameStyle::fsIndent: {
        QRect outer(0, 0, w - 1, h - 1);
        if (!transparent_)
            painter.fillRect(outer, face);
        else
            frame3D(painter, outer, shadow, shadow, borderWidth_);
        frame3D(painter, inner, light, light, borderWidth_);
        break;
    }
    default:
        if (!transparent_)
            painter.fillRect(rect(), face);
        break;
    }
    QRect r = rect();
    // The bevel treats down_ like a live press.
    const bool pressed = pressed_ || down_;
    switch (frameStyle_) {
    case FrameStyle::fsRegular:
        // If the button is pressed while showPressed_ is false, no bevel is drawn at all.
        if (pressed && showPressed_) {
            frame3D(painter, r, black, light, borderWidth_);
            frame3D(painter, r, shadow, face, borderWidth_);
        } else if (!pressed) {
            frame3D(painter, r, light, black, borderWidth_);
            frame3D(painter, r, face, shadow, borderWidth_);
        }
        break;
    case FrameStyle::fsIndent:
        if (pressed && showPressed_) {
            frame3D(painter, r, black, light, borderWidth_);
            frame3D(painter, r, shadow, face, borderWidth_);
        } else if (!pressed) {
            frame3D(painter, r, shadow, light, borderWidth_);
        }
        break;
    case FrameStyle::fsExplorer:
        // The explorer style shows a bevel only while the button is hovered or pressed.
        if (pressed || mouseInside_) {
            if (pressed && showPressed_)
                frame3D(painter, r, shadow, light, borderWidth_);
            else
                frame3D(painter, r, light, shadow, borderWidth_);
        }
        break;
    case FrameStyle::fsNone:
        break;
    case FrameStyle::fsLight:
        // The light, dark and mono styles always use a one-pixel ring and ignore borderWidth_. A
        // press swaps the two colours.
        if (!pressed || showPressed_)
            frame3D(painter, r, pressed ? shadow : light, pressed ? light : shadow, 1);
        break;
    case FrameStyle::fsDark:
        if (!pressed || showPressed_)
            frame3D(painter, r, pressed ? dark : face, pressed ? face : dark, 1);
        break;
    case FrameStyle::fsMono:
        if (!pressed || showPressed_)
            frame3D(painter, r, pressed ? dark : light, pressed ? light : dark, 1);
        break;
    }
}

void TTransparentButton::drawGlyph(QPainter& painter, QRect place)
{
    // images_ holds numGlyphs_ slices plus the grey and disabled images, so `slices` is the index
    // of the grey image.
    const int slices = int(images_.size()) - 2;
    int index = imageIndex(slices, isEnabled(), pressed_);
    if (frameStyle_ == FrameStyle::fsExplorer && autoGray_ && !mouseInside_)
        index = slices; // the grey image
    // This check comes after the auto-grey one, so a disabled single-glyph button shows the
    // disabled image even when unhovered in the explorer style.
    if (!isEnabled() && numGlyphs_ == 1)
        index = slices + 1; // the disabled image
    // Both the glyph and the caption shift by one pixel to the lower right while pressed, if
    // showPressed_ is set.
    if (pressed_ && showPressed_)
        place.translate(1, 1);
    if (!transparent_)
        painter.fillRect(place, palette().color(QPalette::Button));
    painter.drawImage(place.topLeft(), images_[std::size_t(index)]);
}

void TTransparentButton::drawCaption(QPainter& painter, QRect glyph)
{
    painter.setFont(font());
    const int flags = Qt::AlignHCenter | (wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine);
    // The caption is measured within the whole widget with the same flags used to draw it, so the
    // box fits the wrapped or single-line text.
    const QRect measured = painter.fontMetrics().boundingRect(QRect(0, 0, width(), height()), flags, caption_);
    QRect box(captionOrigin(size(), measured.size(), glyph, textAlign_, spacing_), measured.size());
    if (pressed_ && showPressed_)
        box.translate(1, 1);
    painter.fillRect(box, captionBackground);
    // When disabled, a light copy is drawn one pixel down and right, then the mid-coloured text is
    // drawn over it, giving an engraved look.
    if (!isEnabled()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(box.translated(1, 1), flags | Qt::TextDontClip, caption_);
        painter.setPen(palette().color(QPalette::Mid));
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
    }
    painter.drawText(box, flags | Qt::TextDontClip, caption_);
}

void TTransparentButton::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The right button opens the popup only after recording this button as its component. It
    // returns before OnMouseDown, so menu handlers can find the button through popupComponent.
    if (event->button() == Qt::RightButton && popup_) {
        setPopupComponent(popup_, this);
        popup_->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // A press that arrives while still armed only clears the flag, without emitting OnMouseDown
    // and without pressing the button.
    if (armed_) {
        armed_ = false;
        return;
    }
    armed_ = true;
    // pressPoint_ is the grab offset inside the button; mouseMoveEvent subtracts it to find the
    // new position.
    if (movable_)
        pressPoint_ = at;
    emit OnMouseDown(event->button(), at);
    if (rect().contains(at)) {
        captured_ = true;
        setPressed(true);
    }
}

void TTransparentButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit OnMouseMove(at);
    if (!captured_)
        return;
    // movedButton may return nothing, and then the button stays where it is.
    if (movable_ && parentWidget()) {
        if (const auto to = movedButton(geometry(), at - pressPoint_, parentWidget()->size()))
            move(*to);
    }
    // The cursor is mapped from global coordinates because the move just above may have shifted
    // the widget, which makes the event's local position stale.
    setPressed(rect().contains(mapFromGlobal(event->globalPosition().toPoint())));
}

void TTransparentButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled() || !armed_)
        return;
    armed_ = false;
    // A down button is only disarmed here. It keeps its pressed look and emits neither OnClick nor
    // OnMouseUp.
    if (down_)
        return;
    // A click needs both a captured press and a release inside the button, so dragging off before
    // releasing cancels it. OnClick is emitted before OnMouseUp.
    const bool click = captured_ && rect().contains(event->position().toPoint());
    captured_ = false;
    pressed_ = false;
    update();
    if (click)
        emit OnClick();
    emit OnMouseUp(event->button(), event->position().toPoint());
}

void TTransparentButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit OnDblClick();
    pressed_ = false;
    down_ = false;
    captured_ = false;
    // Arming here means the release that follows the double-click runs through mouseReleaseEvent.
    // Because captured_ is false, that release only emits OnMouseUp and never OnClick.
    armed_ = true;
    update();
}

void TTransparentButton::enterEvent(QEnterEvent*)
{
    if (!isEnabled())
        return;
    mouseInside_ = true;
    emit OnMouseEnter();
    // Only the explorer style's frame and auto-grey glyph depend on mouseInside_, so the other
    // styles skip the repaint.
    if (frameStyle_ == FrameStyle::fsExplorer)
        update();
}

void TTransparentButton::leaveEvent(QEvent*)
{
    if (!isEnabled())
        return;
    mouseInside_ = false;
    emit OnMouseExit();
    if (frameStyle_ == FrameStyle::fsExplorer)
        update();
}

void TTransparentButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabling clears the transient mouse states so that re-enabling does not show a stuck
        // press. down_ is left as the caller set it.
        if (!isEnabled()) {
            pressed_ = false;
            captured_ = false;
            armed_ = false;
            mouseInside_ = false;
        }
        update();
    }
}

} // namespace tamdesk::launcher::desktop
