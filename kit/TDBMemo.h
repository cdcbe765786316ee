#pragma once
// The kit's data-aware memo: the text of one Memo field of its data source's current record. What
// the user types reaches the field when the memo loses the focus and before the record is posted;
// typing while the dataset browses asks it to Edit first. A change of the field by anything else
// shows at once, over what the user typed and has not stored yet.
#include "db/DataSource.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace tamdesk::db {
class Field;
}

namespace tamdesk::kit {

class TDBMemo : public QPlainTextEdit {
public:
    explicit TDBMemo(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    void setDataField(const QString& name);
    // The bound field of the current record, or nullptr.
    db::Field* Field() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void load();
    void store();

    QPointer<db::DataSource> source_;
    QString dataField_;
    bool loading_ = false;
    bool modified_ = false;
};

} // namespace tamdesk::kit
