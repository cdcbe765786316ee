#pragma once
// A report data source over a dataset of the data engine: bands iterate the dataset's rows in its
// own order, range, filter and master-detail link, and read its fields (calculated and lookup
// fields included) as typed values.
#include "report/DataSource.h"

namespace tamdesk::db {
class Dataset;
class Value;
}

namespace tamdesk::report {

class DatasetSource : public DataSource {
public:
    explicit DatasetSource(db::Dataset& dataset) : dataset_(dataset) {}

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    std::optional<qint64> rowCount() const override;
    using DataSource::value;

    // A field value as the report reads it (Money stays exact; dates and times become QDate, QTime).
    static QVariant toVariant(const db::Value& value);

private:
    db::Dataset& dataset_;
};

} // namespace tamdesk::report
