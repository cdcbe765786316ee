/*
 * Builds one list panel and handles its own placing and moving. The constructor creates the
 * caption, the three title buttons and one kind of content: the notes editor for the ThingsToDo
 * list, a grid for the others. The panel starts hidden until setOpen shows it. layOut and resizeTo
 * fit the title buttons and content to the panel's size. Mouse presses, drags and focus entering
 * the content raise the panel and emit changedByUser, so the desktop learns of every move by the
 * user.
 */
#include "TListPanel.h"

#include "kit/TTamborelDBGrid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>
#include <QToolButton>

namespace tamdesk::launcher::desktop {

namespace {

// Only the y position and size are set here; layOut moves each button to its x from the panel's
// width.
QToolButton* titleButton(QWidget* parent, const char* name, const QString& glyph)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(glyph);
    button->setGeometry(0, 4, 18, 18);
    return button;
}

} // namespace

TListPanel::TListPanel(int index, QWidget* wallpaper) : QFrame(wallpaper), index_(index)
{
    setObjectName(QString::fromLatin1(list().panel));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // Navy behind the frame and white text, so the caption is readable on it.
    colours.setColor(QPalette::Window, QColor(0, 0, 128));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Caption"));
    caption_->setGeometry(8, 4, 300, 18);
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    caption_->setFont(arial);
    // Presses on the caption go through to the frame, so the panel can be dragged by its caption
    // as well as its border.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    reduce_ = titleButton(this, "Reduce", QStringLiteral("–"));
    enlarge_ = titleButton(this, "Enlarge", QStringLiteral("□"));
    close_ = titleButton(this, "Close", QStringLiteral("X"));
    connect(reduce_, &QToolButton::clicked, this, &TListPanel::reduceClicked);
    connect(enlarge_, &QToolButton::clicked, this, &TListPanel::enlargeClicked);
    connect(close_, &QToolButton::clicked, this, &TListPanel::closeClicked);
    // Only the ThingsToDo panel gets the notes editor and its three popup items; every other panel
    // gets a grid, so exactly one of grid_ and notes_ is non-null.
    if (index_ == ThingsToDo) {
        notes_ = new QTextEdit(this);
        notes_->setObjectName(QStringLiteral("RichEdit1"));
        notes_->setTabChangesFocus(false);
        notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        notes_->setContextMenuPolicy(Qt::ActionsContextMenu);
        enlargeItem_ = new QAction(notes_);
        enlargeItem_->setObjectName(QStringLiteral("Enlarge2"));
        reduceItem_ = new QAction(notes_);
        reduceItem_->setObjectName(QStringLiteral("Reduce2"));
        printItem_ = new QAction(notes_);
        printItem_->setObjectName(QStringLiteral("Printlist1"));
        notes_->addActions({enlargeItem_, reduceItem_, printItem_});
        setContextMenuPolicy(Qt::ActionsContextMenu);
        // The same actions are added to the frame, so right-clicking the frame gives the same
        // popup as right-clicking the notes.
        addActions({enlargeItem_, reduceItem_, printItem_});
        connect(enlargeItem_, &QAction::triggered, this, &TListPanel::popupEnlarge);
        connect(reduceItem_, &QAction::triggered, this, &TListPanel::popupReduce);
        connect(notes_, &QTextEdit::textChanged, this, &TListPanel::changedByUser);
        // The filter lets focus entering the content raise the panel, as a press on the frame
        // does.
        notes_->installEventFilter(this);
    } else {
        grid_ = new kit::TTamborelDBGrid(this);
        grid_->setObjectName(QString::fromLatin1(list().grid));
        grid_->installEventFilter(this);
    }
    setGeometry(QRect(designedPanelPlace(index_), QSize(505, 233)));
    layOut();
    // Every panel starts closed.
    hide();
    recaption();
}

const DesktopList& TListPanel::list() const { return desktopLists()[std::size_t(index_)]; }

void TListPanel::setOpen(bool open)
{
    open_ = open;
    setVisible(open);
    if (open) {
        layOut();
        raise();
    }
}

void TListPanel::layOut()
{
    // Title buttons keep their y; only their x follows the width.
    const TitleButtons lefts = titleButtonLefts(width());
    reduce_->move(lefts.reduce, reduce_->y());
    enlarge_->move(lefts.enlarge, enlarge_->y());
    close_->move(lefts.close, close_->y());
    QWidget* content = grid_ ? static_cast<QWidget*>(grid_) : notes_;
    const int height = contentHeight(this->height());
    // The content fills the panel's width less a 2-pixel border on each side and sits 2 pixels
    // above the bottom edge, with its height from contentHeight.
    content->setGeometry(2, this->height() - height - 2, width() - 4, height);
}

void TListPanel::resizeTo(QSize size, bool relayTitle)
{
    resize(size);
    if (relayTitle) {
        layOut();
    } else {
        QWidget* content = grid_ ? static_cast<QWidget*>(grid_) : notes_;
        content->setGeometry(2, height() - contentHeight(height()) - 2, width() - 4, contentHeight(height()));
    }
}

void TListPanel::recaption()
{
    caption_->setText(list().panelCaption());
    // enlargeItem_ exists only on the notes panel, so grid panels skip the popup captions.
    if (enlargeItem_) {
        enlargeItem_->setText(l10n::text("Enlarge", "Agrandir"));
        reduceItem_->setText(l10n::text("Reduce", "Réduire"));
        printItem_->setText(l10n::text("Print list", "Imprimer la liste"));
    }
}

void TListPanel::mousePressEvent(QMouseEvent* event)
{
    raise();
    // Any press counts as a change, even one that does not move the panel.
    emit changedByUser();
    if (event->button() == Qt::LeftButton) {
        moving_ = true;
        pressPoint_ = event->position().toPoint();
    }
}

void TListPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!moving_ || !parentWidget())
        return;
    // The press point is in panel coordinates and the panel moves with the cursor, so this
    // difference is the step since the last move. movedPanel gives no place when the move is
    // refused, and the panel then stays where it is.
    if (const auto to = movedPanel(geometry(), event->position().toPoint() - pressPoint_, parentWidget()->size())) {
        move(*to);
        emit changedByUser();
    }
}

void TListPanel::mouseReleaseEvent(QMouseEvent*)
{
    moving_ = false;
}

bool TListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        raise();
        emit changedByUser();
    }
    // The event is always passed on, never consumed.
    return QFrame::eventFilter(watched, event);
}

} // namespace tamdesk::launcher::desktop
