#include "kit/TDBMemo.h"
#include "kit/LockQuestion.h"

#include "db/Dataset.h"
#include "ui/Guard.h"

#include <QScopedValueRollback>

namespace tamdesk::kit {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            modified_ = true;
    });
}

void TDBMemo::setDataSource(db::DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &db::DataSource::dataChanged, this, &TDBMemo::load);
        connect(source_, &db::DataSource::stateChanged, this, [this] {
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
    ui::guarded([this] { store(); });
    QPlainTextEdit::focusOutEvent(event);
}

void TDBMemo::load()
{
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
    // Taken before Edit, which shows the record as read again.
    const std::string text = toPlainText().toStdString();
    db::Dataset& dataset = field->dataset();
    if (dataset.state() == db::DatasetState::Browse && !RunWithLockQuestion([&dataset] { dataset.edit(); })) {
        load();
        return;
    }
    field->setAsText(text);
    modified_ = false;
}

} // namespace tamdesk::kit
