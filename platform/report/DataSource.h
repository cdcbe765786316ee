#pragma once
// What a band iterates: a cursor over rows with typed values by field. A detail source follows its
// master's current row: first() reads the rows that belong to it. Values are QVariant holding
// QString, qint64, double, bool, QDate, QTime or tamdesk::db::Money; null is an invalid QVariant.
#include <QString>
#include <QVariant>

#include <optional>

namespace tamdesk::report {

class DataSource {
public:
    virtual ~DataSource() = default;
    // Goes to the first row (of the master's current row, for a detail source).
    virtual void first() = 0;
    // Goes to the next row; past the last row eof() becomes true and the last row stays current.
    virtual void next() = 0;
    // Goes back one row (clears eof).
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    // The position of a field by name (compared without regard to case), -1 when there is none.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int field) const = 0;
    // Rows in all, when known cheaply (for progress); nothing otherwise.
    virtual std::optional<qint64> rowCount() const { return std::nullopt; }

    QVariant value(const QString& name) const { return value(fieldIndex(name)); }
};

} // namespace tamdesk::report
