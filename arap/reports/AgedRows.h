#pragma once
// The aged rows of a client or supplier as the detail of the aging reports: one forward pass over
// car (cap) in the order of its primary index, following the parties as they print. In code order
// the next party's rows are where the cursor already stands; the cursor seeks only over parties the
// selection skipped, or for each party in salesrep order. One row is held at a time, so a ledger of
// any size streams.
#include "Aging.h"

#include "report/DataSource.h"

#include "core/Money.h"
#include "db/Dataset.h"

namespace tamdesk::arap {

class AgedRows : public report::DataSource {
public:
    // The rows of the party current in `parties` (its code in `codeField`), aged with `periods` and
    // `options`; `partiesInCodeOrder` when the parties come in the order of their codes.
    AgedRows(db::Database& company, const report::DataSource& parties, const QString& codeField,
             const AgingPeriods& periods, const AgingOptions& options, bool partiesInCodeOrder, int languageId);
    ~AgedRows() override;

    // Goes to the current party's first reported row; called again for the same party before any
    // next(), it stays where it is.
    void first() override;
    // At the start of each run: the next first() reads its party afresh.
    void restart() { atFirst_ = false; }
    void next() override;
    // Past the last row the last row stays current: prior() only clears eof.
    void prior() override;
    bool eof() const override { return eof_; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using DataSource::value;

    // Whether the party current at first() has any row at all, reported or not.
    bool partyHasRows() const { return partyHasRows_; }
    db::Money amount() const { return current_.amount; }
    int column() const { return current_.aged.column; }

private:
    struct Row {
        QString invoice;
        QString reference;
        QDate date;
        QDate dueDate;
        QString type;
        db::Money amount;
        AgedRow aged{0, 0};
    };
    // Whether the cursor stands on a row of `party_`.
    bool onParty() const;
    // Reads on to the party's next reported row; false when the party has no more.
    bool readReported();

    const report::DataSource& parties_;
    int codeField_;
    bool partiesInCodeOrder_;
    int languageId_;
    subledger::Side side_;
    InvoiceAging aging_;
    db::Dataset rows_;
    db::Field* partyField_;
    db::Field* invoiceField_;
    db::Field* referenceField_;
    db::Field* dateField_;
    db::Field* typeField_;
    db::Field* dueDateField_;
    db::Field* amountField_;
    QString party_;
    bool atFirst_ = false;
    bool partyHasRows_ = false;
    Row current_;
    bool eof_ = true;
};

} // namespace tamdesk::arap
