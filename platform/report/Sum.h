#pragma once
// A running sum over the rows a band prints: added each time its band is placed, reset after its
// reset band prints. Money adds exactly; a sum over no rows has no value (an invalid QVariant),
// which lets a report leave out a total line for a group that printed nothing.
#include <QVariant>

#include <functional>

namespace tamdesk::report {

class Band;

class Sum {
public:
    Sum(std::function<QVariant()> value, const Band& over, const Band* resetAfter);

    const Band& over() const { return over_; }
    const Band* resetAfter() const { return resetAfter_; }

    void add();
    void reset();
    // Puts `total` in place and gives back the total it held.
    QVariant exchangeTotal(QVariant total);
    QVariant total() const { return total_; }
    bool hasValue() const { return total_.isValid(); }

private:
    std::function<QVariant()> value_;
    const Band& over_;
    const Band* resetAfter_;
    QVariant total_;
};

} // namespace tamdesk::report
