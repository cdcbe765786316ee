#pragma once
// TWindowList: a snapshot of the application's top-level windows, in the order Qt lists them.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace tamdesk::kit {

struct TWindowObject {
    QPointer<QWidget> Handle;
    QString Caption; // the window title, at most 254 characters
    bool Visible = false;
    bool Enabled = false;
    bool Iconic = false; // minimised
    QRect Rect;          // the window's frame on the screen
};

class TWindowList {
public:
    TWindowList(); // takes the snapshot
    void Refresh();
    int Count() const { return static_cast<int>(windows_.size()); }
    TWindowObject GetWindow(int index) const { return windows_.at(index); }

private:
    std::vector<TWindowObject> windows_;
};

} // namespace tamdesk::kit
