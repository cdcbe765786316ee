#pragma once
// The posted lines of the general ledger report as the detail of its accounts: one forward pass
// over gla through its index on account and period, following the accounts as they print (a seek
// to each account's first line, never a query per account). Within an account the lines of one
// period are read together and put in journal, date and line order; no more than that one period
// of one account is held in memory, so a ledger of any size streams.
#include "report/DataSource.h"

#include "db/Dataset.h"
#include "core/Money.h"

#include <QDate>

#include <cstdint>
#include <vector>

namespace tamdesk::gl {

class LedgerLines : public report::DataSource {
public:
    // The lines of `period` (AllPeriods: of the whole year) of the account current in `accounts`
    // (field "Glm_account").
    LedgerLines(db::Database& company, const report::DataSource& accounts, std::int64_t period);
    ~LedgerLines() override;

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return eof_; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using DataSource::value;

    std::int64_t period() const { return current().period; }
    db::Money amount() const { return current().amount; }

private:
    struct Line {
        std::int64_t period = 0;
        std::int64_t journal = 0;
        QDate date;
        QString reference;
        db::Money amount;
        std::int64_t sequence = 0;
        QString description;
    };
    const Line& current() const { return group_[position_]; }
    // Reads the next period's lines of the account into the group; false when it has no more.
    bool readGroup();

    // The fields of gla read for every line, found by name once.
    struct Columns {
        explicit Columns(const db::Dataset& lines);
        db::Field& account;
        db::Field& period;
        db::Field& journal;
        db::Field& date;
        db::Field& reference;
        db::Field& amount;
        db::Field& sequence;
        db::Field& description;
    };

    const report::DataSource& accounts_;
    int accountField_;
    std::int64_t period_;
    db::Dataset lines_;
    Columns columns_;
    std::int64_t account_ = 0;
    bool cursorOnAccount_ = false; // the cursor stands on an unread line of the account
    std::vector<Line> group_;
    std::size_t position_ = 0;
    bool eof_ = true;
};

} // namespace tamdesk::gl
