/*
 * Keeps rows in memory and walks a filtered view of them: first() rebuilds the list of visible row
 * indexes, and next(), prior() and value() move over that list alone. The view holds every row
 * when unlinked, or only the rows whose link field equals the master's current value. So linkTo()
 * has to come before first(), and a detail's first() must be called again after each master move
 * to follow it.
 */
#include "report/MemorySource.h"

#include <stdexcept>

namespace tamdesk::report {

MemorySource::MemorySource(QStringList fields) : fields_(std::move(fields)) {}

void MemorySource::append(std::vector<QVariant> row)
{
    // Pads or cuts each row to the field count, so value() can index any known field: with three
    // fields, a two-value row gets a null third value.
    row.resize(fields_.size());
    rows_.push_back(std::move(row));
}

void MemorySource::linkTo(const DataSource& master, const QString& masterField,
                          const QString& detailField)
{
    masterField_ = master.fieldIndex(masterField);
    detailField_ = fieldIndex(detailField);
    // master_ is set only after both fields resolve, so a failed link leaves the source unlinked.
    if (masterField_ < 0 || detailField_ < 0)
        throw std::invalid_argument("unknown link field " + masterField.toStdString() + " or "
                                    + detailField.toStdString());
    master_ = &master;
}

void MemorySource::first()
{
    visible_.clear();
    // The key is read once, from the master's current row; a later master move changes nothing
    // until first() runs again.
    const QVariant key = master_ ? master_->value(masterField_) : QVariant();
    for (std::size_t n = 0; n < rows_.size(); ++n)
        if (!master_ || rows_[n][detailField_] == key)
            visible_.push_back(n);
    position_ = 0;
    eof_ = visible_.empty();
}

void MemorySource::next()
{
    // At the last visible row only eof is set, so value() still returns that row.
    if (position_ + 1 < visible_.size())
        ++position_;
    else
        eof_ = true;
}

void MemorySource::prior()
{
    // Leaving eof needs at least one visible row; an empty view stays at eof.
    if (eof_ && !visible_.empty())
        eof_ = false;
    if (position_ > 0)
        --position_;
}

bool MemorySource::eof() const { return eof_; }

int MemorySource::fieldIndex(const QString& name) const
{
    // Names match without regard to case, the first match winning among duplicates; -1 means no
    // such field.
    for (int n = 0; n < fields_.size(); ++n)
        if (fields_[n].compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return -1;
}

QVariant MemorySource::value(int field) const
{
    // An empty view or an unknown field gives a null QVariant.
    if (visible_.empty() || field < 0 || field >= fields_.size())
        return {};
    return rows_[visible_[position_]][field];
}

} // namespace tamdesk::report
