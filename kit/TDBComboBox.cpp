/*
 * Binds an editable combo box to one field's text. load shows the field's text, selecting a
 * matching item when there is one. Every text change not caused by load is written into the field
 * through store.
 */
#include "kit/TDBComboBox.h"
#include "kit/LockQuestion.h"

#include "db/Dataset.h"
#include "ui/Guard.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace tamdesk::kit {

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed texts are not added to the item list.
    setInsertPolicy(QComboBox::NoInsert);
    // Fires for each keystroke as well as for a chosen item, so the field follows the text as it
    // is typed.
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!loading_)
            ui::guarded([this, &text] { store(text); });
    });
}

void TDBComboBox::setDataSource(db::DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &db::DataSource::dataChanged, this, &TDBComboBox::load);
        connect(source_, &db::DataSource::stateChanged, this, &TDBComboBox::load);
        connect(source_, &db::DataSource::fieldChanged, this, [this](db::Field* field) {
            if (field == Field())
                load();
        });
    }
    load();
}

void TDBComboBox::setDataField(const QString& name)
{
    dataField_ = name;
    load();
}

db::Field* TDBComboBox::Field() const
{
    if (!source_ || !source_->dataset() || !source_->dataset()->isOpen() || dataField_.isEmpty())
        return nullptr;
    return source_->dataset()->findField(dataField_.toStdString());
}

void TDBComboBox::load()
{
    QScopedValueRollback guard(loading_, true);
    db::Field* field = Field();
    // A String field of positive size limits typing to that many characters.
    if (field && field->type() == db::FieldType::String && field->size() > 0)
        lineEdit()->setMaxLength(field->size());
    const QString value = field ? QString::fromStdString(field->asText()) : QString();
    // The text the field holds already is left as it is, with the cursor of the user typing it.
    if (currentText() == value)
        return;
    const int item = findText(value);
    // A text with no item gives index -1, which clears the selection, and the text is then put in
    // the edit. "Teal", missing from the items, still shows as "Teal".
    setCurrentIndex(item);
    if (item < 0)
        setEditText(value);
}

void TDBComboBox::store(const QString& text)
{
    db::Field* field = Field();
    if (!field || field->kind() != db::FieldKind::Data)
        return;
    db::Dataset& dataset = field->dataset();
    // If the record cannot be put into Edit, load puts the field's text back into the box.
    if (!EditWithLockQuestion(dataset)) {
        load();
        return;
    }
    field->setAsText(text.toStdString());
}

} // namespace tamdesk::kit
