#pragma once
// The kit's data-aware memo: the text of one Memo field of its data source's current record. What
// the user types reaches the field when the memo loses the focus and before the record is posted;
// a change made while the dataset browses asks it to Edit with the change itself (a record held
// elsewhere asks the lock question then, and Abort gives the change up), never as the focus leaves.
// A text the field refuses as the memo is left is told after the move, with the focus back in the
// memo. A change of the field by anything else shows at once, over what the user typed and has not
// stored yet.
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
    void editForTheChange();
    void load();
    void store();

    QPointer<db::DataSource> source_;
    QString dataField_;
    bool loading_ = false;
    bool keepingTyped_ = false; // while Edit reads the record again under what the user typed
    bool modified_ = false;
};

} // namespace tamdesk::kit
