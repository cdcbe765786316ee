/*
 * Builds ten tool buttons, in Button order, from a fixed table of names, glyphs and hints. Each
 * press goes through clicked, which catches exceptions, to BtnClick. BtnClick scopes the server
 * action, runs the hooks, performs the dataset call under the record-lock question and then
 * reports to OnClick. Signals from the data source, and changes to the navigator's enabled state,
 * recompute which buttons can act and which one takes the focus. Prior and Next share one timer:
 * the first repeat comes 400 ms after the press, then one every 100 ms while the button stays
 * down.
 */
#include "kit/DBNavigator.h"

#include <QEvent>

#include "kit/Glyphs.h"
#include "kit/LockQuestion.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace tamdesk::kit {

namespace {
using Button = TDBNavigator::Button;

struct ButtonLook {
    const char* name;
    Glyph glyph;
    const char* hint;
};

// Indexed by Button's value, so the entries must stay in the enum's order.
constexpr std::array<ButtonLook, TDBNavigator::ButtonCount> looks{{
    {"nbFirst", Glyph::First, "First record"},
    {"nbPrior", Glyph::Prior, "Prior record"},
    {"nbNext", Glyph::Next, "Next record"},
    {"nbLast", Glyph::Last, "Last record"},
    {"nbInsert", Glyph::Insert, "Insert record"},
    {"nbDelete", Glyph::Delete, "Delete record"},
    {"nbEdit", Glyph::Edit, "Edit record"},
    {"nbPost", Glyph::Post, "Post edit"},
    {"nbCancel", Glyph::Cancel, "Cancel edit"},
    {"nbRefresh", Glyph::Refresh, "Refresh data"},
}};

// This is the delay before the first repeat; nextRepeatMs sets the pace after it.
constexpr int firstRepeatMs = 400;
constexpr int nextRepeatMs = 100;

bool repeats(Button which)
{
    return which == Button::Prior || which == Button::Next;
}
} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        const auto which = static_cast<Button>(i);
        auto* button = new QToolButton;
        button->setObjectName(looks[size_t(i)].name);
        button->setIcon(glyphIcon(looks[size_t(i)].glyph));
        button->setToolTip(looks[size_t(i)].hint);
        button->setAutoRaise(false);
        button->setMinimumSize(20, 18);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        if (repeats(which)) {
            // Prior and Next act when pressed and again while held down.
            connect(button, &QToolButton::pressed, this, [this, which] {
                clicked(which);
                repeating_ = which;
                repeatTimer_.start(firstRepeatMs);
            });
            // Releasing the button stops the timer; repeat also stops it on its own once the
            // button is no longer down.
            connect(button, &QToolButton::released, &repeatTimer_, &QTimer::stop);
        } else {
            connect(button, &QToolButton::clicked, this, [this, which] { clicked(which); });
        }
        layout->addWidget(button);
        buttons_[size_t(i)] = button;
    }
    connect(&repeatTimer_, &QTimer::timeout, this, &TDBNavigator::repeat);
    // The bar keeps its height whatever room its form's layout gives it.
    setFixedHeight(25);
    resize(241, 25);
    // With no data source yet, every button starts disabled.
    updateButtons();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::setDataSource(db::DataSource* source)
{
    // Drops only this navigator's connections to the old source.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source) {
        connect(source, &db::DataSource::dataChanged, this, &TDBNavigator::updateButtons);
        connect(source, &db::DataSource::stateChanged, this, &TDBNavigator::updateButtons);
        // Queued so the update runs after the destruction, when QPointer source_ has become null,
        // and all the buttons then disable.
        connect(source, &QObject::destroyed, this, &TDBNavigator::updateButtons, Qt::QueuedConnection);
    }
    updateButtons();
}

void TDBNavigator::setHints(const QStringList& hints)
{
    // Hints beyond the ten buttons are ignored; a shorter list leaves the remaining buttons' hints
    // as they were.
    for (int i = 0; i < ButtonCount && i < hints.size(); ++i)
        buttons_[size_t(i)]->setToolTip(hints[i]);
}

db::Dataset* TDBNavigator::activeDataset() const
{
    db::Dataset* dataset = source_ ? source_->dataset() : nullptr;
    // A dataset that is not open counts as none, both for actions and for enabling buttons.
    return dataset && dataset->isOpen() ? dataset : nullptr;
}

void TDBNavigator::clicked(Button which)
{
    if (!ui::guarded([&] { BtnClick(which); }))
        repeatTimer_.stop(); // an exception during a repetition stops it
}

void TDBNavigator::repeat()
{
    // If the button was released between ticks, the timer stops instead of acting.
    if (!button(repeating_)->isDown()) {
        repeatTimer_.stop();
        return;
    }
    // After the first 400 ms wait, each later repeat comes 100 ms after the one before.
    repeatTimer_.setInterval(nextRepeatMs);
    clicked(repeating_);
}

// What a button does on the server, which is what the user is told of when the connection is lost
// on its way.
db::ServerAction TDBNavigator::serverAction(Button which) const
{
    switch (which) {
    // Insert adds a line on the server only in a navigator of lines; elsewhere it is reported as a
    // read.
    case Button::Insert: return addsLines ? db::ServerAction::AddLine : db::ServerAction::Read;
    case Button::Delete: return db::ServerAction::Delete;
    case Button::Edit: return db::ServerAction::Edit;
    case Button::Post: return db::ServerAction::Save;
    default: return db::ServerAction::Read;
    }
}

void TDBNavigator::BtnClick(Button which)
{
    // The scope spans the hooks, the action and OnClick, so a connection lost anywhere in the
    // click is reported as this action.
    const db::ServerActionScope action(serverAction(which));
    // With no open dataset the hooks and the action are skipped, but OnClick still runs.
    if (db::Dataset* dataset = activeDataset()) {
        if (BeforeAction)
            BeforeAction(*this, which);
        bool allow = true;
        if (TamborelBeforeAction)
            TamborelBeforeAction(*this, which, allow);
        // A veto ends the click without calling OnClick.
        if (!allow)
            return;
        // Abort drops the action (the dataset itself is not cancelled) and reports Cancel.
        if (!RunWithLockQuestion([&] { perform(*dataset, which); }))
            which = Button::Cancel;
    }
    if (OnClick)
        OnClick(*this, which);
}

void TDBNavigator::perform(db::Dataset& dataset, Button which)
{
    switch (which) {
    case Button::First: dataset.first(); break;
    case Button::Prior: dataset.prior(); break;
    case Button::Next: dataset.next(); break;
    case Button::Last: dataset.last(); break;
    case Button::Insert: dataset.insert(); break;
    case Button::Delete:
        // With ConfirmDelete off the record is removed without a question; answering no keeps the
        // record, and OnClick still sees Delete.
        if (!ConfirmDelete || ui::confirm("Delete record?"))
            dataset.remove();
        break;
    case Button::Edit: dataset.edit(); break;
    case Button::Post: dataset.post(); break;
    case Button::Cancel: dataset.cancel(); break;
    case Button::Refresh: dataset.refresh(); break;
    }
}

void TDBNavigator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateButtons();
}

void TDBNavigator::updateButtons()
{
    const db::Dataset* dataset = activeDataset();
    // A disabled navigator disables all of its buttons.
    const bool active = dataset != nullptr && isEnabled();
    const bool editing = active
                         && dataset->isEditing();
    // up enables First and Prior when the dataset is not at its first record; down enables Next
    // and Last when it is not at its end.
    const bool up = active && !dataset->bof();
    const bool down = active && !dataset->eof();
    const bool empty = !active || dataset->isEmpty();
    // In Button order: Delete needs records, Edit is off while editing, Post and Cancel work only
    // while editing, and Insert and Refresh work whenever the dataset is active.
    const bool enabled[ButtonCount] = {up,     up,      down,    down, active, active && !empty,
                                       active && !editing, editing, editing, active};
    for (int i = 0; i < ButtonCount; ++i)
        buttons_[size_t(i)]->setEnabled(enabled[i]);
    // Focusing the navigator focuses its first button that can act, so the keyboard works at once.
    QToolButton* focusTarget = buttons_.front();
    // If every button is disabled or hidden, the first button stays the focus proxy.
    for (QToolButton* button : buttons_)
        if (button->isEnabled() && !button->isHidden()) {
            focusTarget = button;
            break;
        }
    setFocusProxy(focusTarget);
}

} // namespace tamdesk::kit
