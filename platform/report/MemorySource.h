#pragma once
// A data source over rows held in memory, optionally linked to a master source as its detail (the
// rows whose link field equals the master's current value). Used by reports built from computed
// rows, and by tests.
#include "report/DataSource.h"

#include <QStringList>

#include <vector>

namespace tamdesk::report {

class MemorySource : public DataSource {
public:
    explicit MemorySource(QStringList fields);

    void append(std::vector<QVariant> row);
    // Makes this source the detail of master: first() keeps the rows whose detailField equals the
    // master's masterField.
    void linkTo(const DataSource& master, const QString& masterField, const QString& detailField);

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using DataSource::value;
    std::optional<qint64> rowCount() const override { return qint64(visible_.size()); }

private:
    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
    std::vector<std::size_t> visible_;
    std::size_t position_ = 0;
    bool eof_ = true;
    const DataSource* master_ = nullptr;
    int masterField_ = -1;
    int detailField_ = -1;
};

} // namespace tamdesk::report
