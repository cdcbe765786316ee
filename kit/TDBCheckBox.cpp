/*
 * Binds a check box to one Logical field. load copies the field into the box whenever the data
 * source reports a change. toggled stores the box back into the field unless loading_ marks the
 * change as coming from load. The focus and mouse overrides record what the box showed when a
 * press gave it the focus, and nextCheckState uses that to pick the new state.
 */
#include "kit/TDBCheckBox.h"
#include "kit/LockQuestion.h"

#include "db/Dataset.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScopedValueRollback>

#include <utility>

namespace tamdesk::kit {

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool checked) {
        // Without the loading_ test, each load would write the field back and put the record into
        // Edit.
        if (!loading_)
            ui::guarded([this, checked] { store(checked); });
    });
}

void TDBCheckBox::setDataSource(db::DataSource* source)
{
    // Drops every connection from the old source to this box before binding the new one.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &db::DataSource::dataChanged, this, &TDBCheckBox::load);
        connect(source_, &db::DataSource::stateChanged, this, &TDBCheckBox::load);
        connect(source_, &db::DataSource::fieldChanged, this, [this](db::Field* field) {
            if (field == Field())
                load();
        });
    }
    load();
}

void TDBCheckBox::setDataField(const QString& name)
{
    dataField_ = name;
    load();
}

db::Field* TDBCheckBox::Field() const
{
    if (!source_ || !source_->dataset() || !source_->dataset()->isOpen() || dataField_.isEmpty())
        return nullptr;
    return source_->dataset()->findField(dataField_.toStdString());
}

// Records the shown state only for a focus given by a mouse press still held, not for keyboard
// focus.
void TDBCheckBox::focusInEvent(QFocusEvent* event)
{
    // The focus comes before the press and before the control that had it is left.
    if (event->reason() == Qt::MouseFocusReason && QApplication::mouseButtons() != Qt::NoButton)
        shownAtPress_ = isChecked();
    QCheckBox::focusInEvent(event);
}

void TDBCheckBox::focusOutEvent(QFocusEvent* event)
{
    shownAtPress_.reset();
    QCheckBox::focusOutEvent(event);
}

void TDBCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    QCheckBox::mouseReleaseEvent(event);
    shownAtPress_.reset();
}

void TDBCheckBox::nextCheckState()
{
    // Example: the box is unchecked at the press, a rule of the control left sets the field True,
    // and load checks the box. setChecked(true) then changes nothing, so there is no toggled
    // signal and no store. The plain toggle would have unchecked it.
    if (!shownAtPress_) {
        QCheckBox::nextCheckState();
        return;
    }
    // Already so when a rule set the field to what the user asks: nothing more to store.
    setChecked(!*std::exchange(shownAtPress_, std::nullopt));
}

void TDBCheckBox::load()
{
    QScopedValueRollback guard(loading_, true);
    db::Field* field = Field();
    // No field, or a null value, shows unchecked.
    setChecked(field && !field->isNull() && field->asBoolean());
}

void TDBCheckBox::store(bool checked)
{
    db::Field* field = Field();
    if (!field || field->kind() != db::FieldKind::Data)
        return;
    db::Dataset& dataset = field->dataset();
    // If the record cannot be put into Edit, the box is reloaded so it shows what the field still
    // holds.
    if (!EditWithLockQuestion(dataset)) {
        load();
        return;
    }
    field->setAsBoolean(checked);
}

} // namespace tamdesk::kit
