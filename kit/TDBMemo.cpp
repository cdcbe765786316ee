/*
 * Binds a plain-text editor to one field of a data source's current record. Source signals reload
 * the text, typing marks it modified and asks the dataset to Edit at once, and focus-out or
 * updateRecord writes it into the field. loading_ hides the editor's own reloads from the change
 * handler, keepingTyped_ blocks reloads while Edit runs, and modified_ marks text not yet stored.
 */
#include "kit/TDBMemo.h"
#include "kit/FieldRefusal.h"
#include "kit/LockQuestion.h"

#include "db/Dataset.h"
#include "ui/Guard.h"

#include <QScopedValueRollback>

#include <exception>

namespace tamdesk::kit {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText inside load also fires textChanged; without this check a reload would count
        // as typing and ask for Edit.
        if (loading_)
            return;
        modified_ = true;
        ui::guarded([this] { editForTheChange(); });
    });
}

void TDBMemo::setDataSource(db::DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &db::DataSource::dataChanged, this, &TDBMemo::load);
        // An edit that ends without storing what the user typed (Cancel) gives it up.
        connect(source_, &db::DataSource::stateChanged, this, [this] {
            db::Field* field = Field();
            if (modified_ && field && field->dataset().state() == db::DatasetState::Browse)
                modified_ = false;
            // Unmodified text is reloaded on every state change, while modified text is kept as
            // the dataset moves into Edit.
            if (!modified_)
                load();
        });
        connect(source_, &db::DataSource::fieldChanged, this, [this](db::Field* field) {
            if (field == Field())
                load();
        });
        connect(source_, &db::DataSource::updateRecord, this, &TDBMemo::store);
    }
    load();
}

void TDBMemo::setDataField(const QString& name)
{
    dataField_ = name;
    load();
}

db::Field* TDBMemo::Field() const
{
    if (!source_ || !source_->dataset() || !source_->dataset()->isOpen() || dataField_.isEmpty())
        return nullptr;
    return source_->dataset()->findField(dataField_.toStdString());
}

void TDBMemo::focusOutEvent(QFocusEvent* event)
{
    try {
        store();
    } catch (...) {
        // The exception is handed to refuseOnLeave as a callback that rethrows it, and the base
        // focus-out handling runs either way.
        refuseOnLeave(this, [error = std::current_exception()] { std::rethrow_exception(error); });
    }
    QPlainTextEdit::focusOutEvent(event);
}

// The record goes into Edit with the change that needs it, however the text was changed.
void TDBMemo::editForTheChange()
{
    db::Field* field = Field();
    if (!field || field->kind() != db::FieldKind::Data)
        return;
    bool edited = false;
    {
        // Edit may signal state and data changes; while this flag is set load returns early, so
        // the typed text survives them.
        const QScopedValueRollback keep(keepingTyped_, true);
        edited = EditWithLockQuestion(field->dataset());
    }
    // Abort leaves the dataset browsing: the change is given up and the field's text comes back.
    if (!edited) {
        modified_ = false;
        load();
    }
}

void TDBMemo::load()
{
    if (keepingTyped_)
        return;
    QScopedValueRollback guard(loading_, true);
    db::Field* field = Field();
    const QString value = field ? QString::fromStdString(field->asText()) : QString();
    // The text the field holds already keeps its cursor and scroll position.
    if (toPlainText() != value)
        setPlainText(value);
    modified_ = false;
}

void TDBMemo::store()
{
    db::Field* field = Field();
    if (!modified_ || !field || field->kind() != db::FieldKind::Data)
        return;
    // A change whose edit has ended without it (Cancel) is given up.
    if (field->dataset().state() == db::DatasetState::Browse) {
        modified_ = false;
        load();
        return;
    }
    // If setAsText throws, modified_ stays set and the text remains pending for the next store.
    field->setAsText(toPlainText().toStdString());
    modified_ = false;
}

} // namespace tamdesk::kit
