#pragma once
// The kit's data-aware masked edit: shows one field of its data source's current record and
// writes what the user typed back into it. The first change the user makes asks the dataset to
// Edit (which takes the record's lock); the text goes into the field when the edit is left and
// when the dataset posts. A date field brings the date edit mask of its display format; other
// fields keep the edit's own mask. Escape reloads the field's value and selects the whole text.
// A post asks the data source to store pending input first, so the dataset's beforePost sees it.
#include "kit/TTamborelCustomMaskEdit.h"

#include "db/DataSource.h"

#include <QPointer>

namespace tamdesk::db {
class Field;
}

namespace tamdesk::kit {

class TTamborelDBEdit : public TTamborelCustomMaskEdit {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
public:
    explicit TTamborelDBEdit(QWidget* parent = nullptr);

    db::DataSource* DataSource() const { return source_; }
    void setDataSource(db::DataSource* source);
    QString DataField() const { return dataField_; }
    void setDataField(const QString& name);

    // The bound field of the current record, or nullptr (closed dataset, unknown name).
    db::Field* Field() const;

    // The mask check, then the text into the field (when the user changed it).
    void UpdateData();

protected:
    bool EditCanModify() override;
    void Reset() override;
    void DoExit() override;

private:
    void dataChanged();

    QPointer<db::DataSource> source_;
    QString dataField_;
    QString designedMask_;
    bool fieldMaskApplied_ = false;
    bool changed_ = false; // the user changed the text since it was loaded
};

} // namespace tamdesk::kit
