#pragma once
// The kit's data-aware combo box: an editable list whose text is one field of its data source's
// current record. Choosing an item or typing writes the text into the field; a change made while
// the dataset browses asks it to Edit first (a record locked elsewhere asks Abort or Retry). The
// field shows again whenever it changes, also when a rule rewrites what the combo just stored.
#include "db/DataSource.h"

#include <QComboBox>
#include <QPointer>

namespace tamdesk::db {
class Field;
}

namespace tamdesk::kit {

class TDBComboBox : public QComboBox {
public:
    explicit TDBComboBox(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    void setDataField(const QString& name);
    // The bound field of the current record, or nullptr.
    db::Field* Field() const;

private:
    void load();
    void store(const QString& text);

    QPointer<db::DataSource> source_;
    QString dataField_;
    bool loading_ = false;
};

} // namespace tamdesk::kit
