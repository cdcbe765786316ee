#pragma once
// One of the desktop's list panels: a navy frame with its caption and three title buttons
// (reduce, enlarge, close), over a read-only grid of a company table or the notes editor. It is
// moved by dragging its frame and stays whole inside the wallpaper.
#include "DesktopLists.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTextEdit;
class QToolButton;

namespace tamdesk::kit {
class TTamborelDBGrid;
}

namespace tamdesk::launcher::desktop {

class TListPanel : public QFrame {
    Q_OBJECT
public:
    TListPanel(int index, QWidget* wallpaper);

    int index() const { return index_; }
    const DesktopList& list() const;
    bool isOpen() const { return open_; }
    void setOpen(bool open);

    kit::TTamborelDBGrid* grid() const { return grid_; }
    QTextEdit* notes() const { return notes_; }

    // Re-places the title buttons from the width and sizes the content from the height.
    void layOut();
    void resizeTo(QSize size, bool relayTitle);
    void recaption();

signals:
    void closeClicked();
    void enlargeClicked();
    void reduceClicked();
    void changedByUser();
    // The notes' popup: "Enlarge" and "Reduce".
    void popupEnlarge();
    void popupReduce();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int index_;
    bool open_ = false;
    bool moving_ = false;
    QPoint pressPoint_;
    QLabel* caption_;
    QToolButton* reduce_;
    QToolButton* enlarge_;
    QToolButton* close_;
    kit::TTamborelDBGrid* grid_ = nullptr;
    QTextEdit* notes_ = nullptr;
    QAction* enlargeItem_ = nullptr;
    QAction* reduceItem_ = nullptr;
    QAction* printItem_ = nullptr;
};

} // namespace tamdesk::launcher::desktop
