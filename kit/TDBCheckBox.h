#pragma once
// The kit's data-aware check box: checked while its Logical field of the current record is True.
// Clicking it writes True or False into the field; a click while the dataset browses asks it to
// Edit first (a record locked elsewhere asks Abort or Retry).
#include "db/DataSource.h"

#include <QCheckBox>
#include <QPointer>

namespace tamdesk::db {
class Field;
}

namespace tamdesk::kit {

class TDBCheckBox : public QCheckBox {
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    void setDataField(const QString& name);
    // The bound field of the current record, or nullptr.
    db::Field* Field() const;

private:
    void load();
    void store(bool checked);

    QPointer<db::DataSource> source_;
    QString dataField_;
    bool loading_ = false;
};

} // namespace tamdesk::kit
