#pragma once
// TDBNavigator: the bar of ten buttons with which maintenance forms move through and edit their
// tables (First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh). Buttons follow
// the dataset's state; Delete asks for confirmation; TamborelBeforeAction may veto an action; an
// action that meets a record locked by another workstation asks Abort or Retry; Prior and Next
// repeat while held down.
#include "db/DataSource.h"
#include "db/ServerAction.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::kit {

class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int ButtonCount = 10;

    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    db::DataSource* DataSource() const { return source_; }
    void setDataSource(db::DataSource* source);
    // Each line replaces the hint of the button at its position.
    void setHints(const QStringList& hints);
    bool ConfirmDelete = true;
    // The navigator of an entry's lines: Insert adds a line.
    bool addsLines = false;

    // The buttons are named nbFirst ... nbRefresh.
    QToolButton* button(Button which) const { return buttons_[static_cast<size_t>(which)]; }

    // Runs a button's action as its click does: BeforeAction, TamborelBeforeAction (which may
    // refuse), the action with the record-lock question, then OnClick. Any other failure of the
    // action propagates, without OnClick.
    void BtnClick(Button which);

    std::function<void(TDBNavigator&, Button)> BeforeAction;
    std::function<void(TDBNavigator&, Button, bool& allow)> TamborelBeforeAction;
    std::function<void(TDBNavigator&, Button)> OnClick;

protected:
    // A navigator enabled again shows the buttons its dataset allows now.
    void changeEvent(QEvent* event) override;

private:
    db::Dataset* activeDataset() const;
    db::ServerAction serverAction(Button which) const;
    void perform(db::Dataset& dataset, Button which);
    void updateButtons();
    void clicked(Button which);
    void repeat();

    std::array<QToolButton*, ButtonCount> buttons_{};
    QPointer<db::DataSource> source_;
    QTimer repeatTimer_;
    Button repeating_ = Button::Next;
};

} // namespace tamdesk::kit
