/*
 * Builds the button row of a header-and-lines form and a second navigator for its lines, and
 * HeaderLines ties the form to the two datasets of HeaderLinesData. open loads the data and the
 * captions; leave cancels pending edits, closes the data and accepts the form; closeAtOnce closes
 * the data and rejects the form on the next event loop pass. Both set leaving_, which makes
 * skipsFieldChecks true for the rest of the form's life. saveAndDeleteWithLines hooks the header
 * navigator so that Post and Delete run the module's own save and remove.
 */
#include "kit/HeaderLinesForm.h"

#include "kit/ButtonCaptions.h"
#include "kit/DBNavigator.h"
#include "kit/FocusWalk.h"
#include "kit/FormParts.h"
#include "kit/LockRetry.h"
#include "kit/ModuleForm.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace tamdesk::kit {

namespace {
using Button = TDBNavigator::Button;
using Role = LinesBarButton::Role;

class EscapeKeeper : public QObject {
public:
    explicit EscapeKeeper(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Swallows every Escape key press, so it never reaches the grid it watches.
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }
};
} // namespace

LinesBar addLinesBar(TModuleForm& form, QBoxLayout* layout, const LinesBarSpec& spec)
{
    // The navigator stays nullptr unless the spec names a header source.
    LinesBar bar{{}, nullptr, new QPushButton, new QPushButton, new QHBoxLayout};
    const auto addButton = [&](const LinesBarButton& wanted) {
        auto* button = new QPushButton;
        button->setObjectName(wanted.name);
        bar.row->addWidget(button);
        bar.buttons.push_back(button);
        // Tag 13 is the mark skipsFieldChecks reads from the focused widget.
        if (wanted.skipsFieldChecks)
            button->setProperty("tag", 13);
        switch (wanted.role) {
        case Role::Own: break;
        case Role::Print:
            // The caption comes first: a print button with one shows the glyph only when asked.
            if (spec.printGlyph)
                form.setPrintScreenButton(button);
            if (spec.printCaption)
                form.caption(button, *spec.printCaption);
            if (spec.printHint)
                form.hint(button, *spec.printHint);
            if (!spec.printGlyph)
                form.setPrintScreenButton(button);
            break;
        case Role::Email:
            form.caption(button, {"E-Mail", "Courriel"});
            form.hint(button, {"E-Mail to", "Courriel"});
            form.setEmailButton(button, spec.emailAddress);
            break;
        case Role::QuickLink:
            form.caption(button, quickLinkCaption);
            form.setQuickLinkButton(button);
            break;
        }
    };
    for (const LinesBarButton& wanted : spec.buttons)
        addButton(wanted);
    for (QWidget* control : spec.controls)
        bar.row->addWidget(control);
    if (spec.header) {
        bar.navigator = new TDBNavigator;
        bar.navigator->setObjectName("DBNavigator1");
        bar.navigator->setDataSource(spec.header);
        bar.row->addWidget(bar.navigator);
    }
    // The stretch separates the left-hand buttons, controls and navigator from the right-hand
    // buttons, Exit and Help.
    bar.row->addStretch(1);
    for (const LinesBarButton& wanted : spec.rightButtons)
        addButton(wanted);
    bar.exit->setObjectName("Exit_btn");
    bar.help->setObjectName("Help_btn");
    for (QPushButton* button : {bar.exit, bar.help}) {
        // Exit and Help always carry tag 13, so field checks are skipped while one of them has the
        // focus.
        button->setProperty("tag", 13);
        bar.row->addWidget(button);
    }
    layout->addLayout(bar.row);
    layout->addWidget(newStatusBar());
    form.caption(bar.exit, exitCaption);
    form.caption(bar.help, helpCaption);
    form.setHelpButton(bar.help);
    // The lambda holds its own copy of `spec.exit`, so `spec` need not outlive the bar.
    QObject::connect(bar.exit, &QPushButton::clicked, &form, [exit = spec.exit] { ui::guarded(exit); });
    return bar;
}

TDBNavigator* addLinesNavigator(QBoxLayout* row, db::DataSource* lines)
{
    auto* navigator = new TDBNavigator;
    navigator->setObjectName("DBNavigator2");
    navigator->setDataSource(lines);
    // Lines are deleted without asking; only Insert, Delete, Post and Cancel stay visible.
    navigator->ConfirmDelete = false;
    navigator->addsLines = true;
    for (Button hidden : {Button::First, Button::Prior, Button::Next, Button::Last, Button::Edit, Button::Refresh})
        navigator->button(hidden)->hide();
    row->addWidget(navigator);
    return navigator;
}

void keepLineOnEscape(QWidget* grid)
{
    grid->installEventFilter(new EscapeKeeper(grid));
}

bool isLinesWalkStop(const QWidget* widget)
{
    return isDataEntryControl(widget) || qobject_cast<const QAbstractItemView*>(widget)
           || qobject_cast<const QCheckBox*>(widget);
}

bool walkOverLines(QKeyEvent* key, QWidget* form)
{
    // Item views and check boxes count as stops here besides the data-entry controls, so the walk
    // lands on the lines grid.
    return walkOnKey(key, form, isLinesWalkStop);
}

HeaderLines::HeaderLines(TModuleForm& form, HeaderLinesData data) : form_(form), data_(std::move(data)) {}

void HeaderLines::open()
{
    data_.open();
    // The form starts on the first header record; captions are applied after the data is open.
    if (data_.header)
        data_.header->first();
    form_.applyCaptions();
}

void HeaderLines::leave()
{
    // Set first, so field checks are skipped while the edits below are cancelled.
    leaving_ = true;
    // The lines are cancelled before the header.
    if (data_.lines && data_.lines->isEditing())
        data_.lines->cancel();
    if (data_.header) {
        data_.header->afterCancel = nullptr; // the lines are not reloaded on the way out
        cancelEditing(*data_.header);
    }
    data_.close();
    // Closing through accept happens only after the data is closed.
    form_.accept();
}

void HeaderLines::closeAtOnce(const std::function<void()>& tell)
{
    leaving_ = true;
    // `tell` runs before the data closes.
    tell();
    data_.close();
    // The activation that called this is still running: the form closes after it.
    QMetaObject::invokeMethod(&form_, [this] { form_.reject(); }, Qt::QueuedConnection);
}

bool HeaderLines::skipsFieldChecks() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Once leaving, checks are skipped for good; otherwise only while the focused widget carries
    // tag 13.
    return leaving_ || (focus && focus->property("tag").toInt() == 13);
}

void HeaderLines::saveAndDeleteWithLines(TDBNavigator& navigator, std::function<void()> save,
                                         std::function<void()> remove)
{
    // The hook dereferences the header dataset, so it needs HeaderLinesData with a header.
    navigator.TamborelBeforeAction = [this, save = std::move(save), remove = std::move(remove)](
                                         TDBNavigator&, Button button, bool& allow) {
        // Other buttons, and Post while the header is not being edited, go on as the navigator's
        // own.
        if (button != Button::Delete && (button != Button::Post || !data_.header->isEditing()))
            return;
        // Clearing `allow` stops the navigator's own action; the module's save or remove runs in
        // its place.
        allow = false;
        if (button == Button::Post)
            save();
        else
            remove();
    };
}

bool HeaderLines::deleteWithLines(const std::function<void(kitcore::LockWait&)>& remove)
{
    db::Dataset& header = *data_.header;
    // Nothing is deleted when the header is not browsing or is empty; the confirmation is asked
    // only after both checks pass, and refusing it also returns false.
    if (header.state() != db::DatasetState::Browse || header.isEmpty()
        || !ui::confirm(l10n::text("Delete record?", "Supprimer l'enregistrement?")))
        return false;
    DialogLockWait wait;
    // The wait object lives for the length of the call and is handed to `remove`.
    remove(wait);
    return true;
}

void HeaderLines::addEntryControls(std::vector<QWidget*> controls)
{
    // Controls are appended; one added twice stays in the list twice.
    entryControls_.insert(entryControls_.end(), controls.begin(), controls.end());
}

void HeaderLines::setEntryEnabled(bool on)
{
    // Every collected control is switched together.
    for (QWidget* control : entryControls_)
        control->setEnabled(on);
}

} // namespace tamdesk::kit
