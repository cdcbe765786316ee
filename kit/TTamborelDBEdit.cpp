#include "kit/TTamborelDBEdit.h"
#include "kit/FieldFormatting.h"
#include "kit/FieldEntry.h"
#include "kit/FieldRefusal.h"
#include "kit/LockQuestion.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "core/Error.h"

#include <QTimer>

namespace tamdesk::kit {

TTamborelDBEdit::TTamborelDBEdit(QWidget* parent) : TTamborelCustomMaskEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { changed_ = true; });
}

void TTamborelDBEdit::setDataSource(db::DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &db::DataSource::dataChanged, this, &TTamborelDBEdit::dataChanged);
        connect(source_, &db::DataSource::stateChanged, this, &TTamborelDBEdit::dataChanged);
        connect(source_, &db::DataSource::updateRecord, this, &TTamborelDBEdit::UpdateData);
        connect(source_, &db::DataSource::fieldChanged, this, [this](db::Field* f) {
            if (f == Field())
                dataChanged();
        });
    }
    dataChanged();
}

void TTamborelDBEdit::setDataField(const QString& name)
{
    dataField_ = name;
    dataChanged();
}

db::Field* TTamborelDBEdit::Field() const
{
    if (!source_ || !source_->dataset() || !source_->dataset()->isOpen() || dataField_.isEmpty())
        return nullptr;
    return source_->dataset()->findField(dataField_.toStdString());
}

// Loads the field's value (and a date field's mask) into the edit.
void TTamborelDBEdit::dataChanged()
{
    db::Field* field = Field();
    if (!field) {
        setShownText(QString());
        return;
    }
    // A date field brings its own mask; the designed one comes back for other fields.
    const QString fieldMask = FieldEditMask(*field);
    if (!fieldMask.isEmpty()) {
        if (!fieldMaskApplied_) {
            designedMask_ = EditMask();
            fieldMaskApplied_ = true;
        }
        if (EditMask() != fieldMask)
            setEditMask(fieldMask);
    } else if (fieldMaskApplied_) {
        setEditMask(designedMask_);
        fieldMaskApplied_ = false;
    }
    // A text field takes no more characters than it can hold (set only when it differs: setting it
    // drops the selection the user is typing over).
    if (mask().isEmpty()) {
        const int limit = field->type() == db::FieldType::String && field->size() > 0 ? field->size() : 32767;
        if (maxLength() != limit)
            setMaxLength(limit);
    }
    const QString value = QString::fromStdString(field->editText());
    const QString shown = mask().isEmpty() ? value : mask().toEditText(value);
    // Unchanged text keeps the cursor where the user is typing.
    if (shown != text())
        setShownText(shown);
    changed_ = false;
}

bool TTamborelDBEdit::EditCanModify()
{
    db::Field* field = Field();
    if (isReadOnly() || !field || field->kind() != db::FieldKind::Data)
        return false;
    db::Dataset& dataset = field->dataset();
    // Edit takes the record's lock; a record locked elsewhere asks Abort or Retry, and Abort
    // refuses the change with the dataset still browsing.
    if (!EditWithLockQuestion(dataset))
        return false;
    return dataset.isEditing();
}

void TTamborelDBEdit::Reset()
{
    dataChanged();
    selectAll();
}

void TTamborelDBEdit::UpdateData()
{
    db::Field* field = Field();
    if (!field || !changed_)
        return;
    try {
        ValidateEdit();
        StoreFieldText(*field, value());
    } catch (...) {
        // The focus comes back to the text that could not be stored (not a value the field holds,
        // or refused by the field's own check), once the move or the post that left it is over;
        // the module shows the reason and stays open.
        QPointer<TTamborelDBEdit> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                focusOnItsPage(self);
        });
        throw;
    }
    changed_ = false;
}

void TTamborelDBEdit::DoExit()
{
    UpdateData();
    TTamborelCustomMaskEdit::DoExit();
}

} // namespace tamdesk::kit
