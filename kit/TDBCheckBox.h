#pragma once
// The kit's data-aware check box: checked while its Logical field of the current record is True.
// Clicking it writes True or False into the field; a click while the dataset browses asks it to
// Edit first (a record locked elsewhere asks Abort or Retry). A click means the opposite of what
// the box showed when it was pressed, also when the press, taking the focus from another control,
// ran a rule that set the field meanwhile.
#include "db/DataSource.h"

#include <QCheckBox>
#include <QPointer>

#include <optional>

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

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void nextCheckState() override;

private:
    void load();
    void store(bool checked);

    QPointer<db::DataSource> source_;
    QString dataField_;
    bool loading_ = false;
    // What the box showed when a mouse press gave it the focus, before the control left ran its
    // rules; forgotten when that press ends (release) or the focus goes.
    std::optional<bool> shownAtPress_;
};

} // namespace tamdesk::kit
