/*
 * Streams gla lines for the account current in the master source. first seeks by account and
 * period, and readGroup loads one period's lines of that account at a time and sorts them. next
 * walks the loaded group, then loads the following period. The one Dataset cursor only moves
 * forward, and its field references are fixed at construction.
 */
#include "LedgerLines.h"

#include "LedgerFigures.h"

#include "core/MoneyMetaType.h"

#include <algorithm>

namespace tamdesk::gl {

namespace {
// Runs in the member initializer list so the table is open before Columns looks up its fields;
// this relies on lines_ being declared before columns_.
db::Dataset& openedLines(db::Dataset& lines)
{
    lines.setTableName("gla");
    lines.setIndexName("Gla_accnt_period");
    lines.open();
    return lines;
}

// Each name's position here is its field index in value. Gla_accnt is served as index 7, one past
// the end.
const char* const fieldNames[] = {"Gla_period", "Gla_jrnl", "Gla_date", "Gla_reference", "Gla_amount", "Gla_seq", "Gla_desc"};
}

LedgerLines::LedgerLines(db::Database& company, const report::DataSource& accounts, std::int64_t period) :
    accounts_(accounts), accountField_(accounts.fieldIndex(QStringLiteral("Glm_account"))), period_(period),
    lines_(company), columns_(openedLines(lines_))
{
}

LedgerLines::Columns::Columns(const db::Dataset& lines) :
    account(lines.field("Gla_accnt")), period(lines.field("Gla_period")), journal(lines.field("Gla_jrnl")),
    date(lines.field("Gla_date")), reference(lines.field("Gla_reference")), amount(lines.field("Gla_amount")),
    sequence(lines.field("Gla_seq")), description(lines.field("Gla_desc"))
{
}

LedgerLines::~LedgerLines()
{
    lines_.close();
}

void LedgerLines::first()
{
    account_ = accounts_.value(accountField_).toLongLong();
    // In the year's report the seek starts at period 0 of the account, otherwise at the requested
    // period. findNearest may land on a later key, so readGroup still checks the account and
    // period of each line.
    lines_.findNearest({db::Value(account_), db::Value(period_ == AllPeriods ? 0 : period_)});
    cursorOnAccount_ = !lines_.eof() && !lines_.isEmpty();
    eof_ = !readGroup();
}

bool LedgerLines::readGroup()
{
    group_.clear();
    position_ = 0;
    while (cursorOnAccount_) {
        const std::int64_t account = columns_.account.asInteger();
        const std::int64_t period = columns_.period.asInteger();
        if (account != account_ || (period_ != AllPeriods && period != period_)
            || (!group_.empty() && period != group_.front().period)) {
            // Only the year's report continues after a period change on the same account. Example:
            // lines in periods 0, 0 and 3 give the groups {0, 0} and then {3}.
            cursorOnAccount_ = account == account_ && period_ == AllPeriods;
            break;
        }
        Line line;
        line.period = period;
        line.journal = columns_.journal.asInteger();
        if (!columns_.date.isNull())
            line.date = columns_.date.asDate().toQDate();
        line.reference = QString::fromStdString(columns_.reference.asText());
        line.amount = columns_.amount.asMoney();
        line.sequence = columns_.sequence.asInteger();
        line.description = QString::fromStdString(columns_.description.asText());
        group_.push_back(std::move(line));
        lines_.next();
        cursorOnAccount_ = !lines_.eof();
    }
    // stable_sort keeps index order among lines equal in journal, date and sequence.
    std::stable_sort(group_.begin(), group_.end(), [](const Line& a, const Line& b) {
        return std::tie(a.journal, a.date, a.sequence) < std::tie(b.journal, b.date, b.sequence);
    });
    return !group_.empty();
}

void LedgerLines::next()
{
    if (eof_)
        return;
    if (position_ + 1 < group_.size()) {
        ++position_;
        return;
    }
    // The last line stays current past the end, for the footer.
    std::vector<Line> last{group_.back()};
    // When another period follows, iteration resumes at its first line. Otherwise the saved copy
    // becomes a one-line group, so period(), amount() and value still answer for the footer.
    if (!readGroup()) {
        group_ = std::move(last);
        position_ = 0;
        eof_ = true;
    }
}

void LedgerLines::prior()
{
    // Steps back only within the loaded group, never into an earlier period, and always clears
    // eof.
    if (position_ > 0)
        --position_;
    eof_ = false;
}

int LedgerLines::fieldIndex(const QString& name) const
{
    // Names match case-insensitively, and an unknown name gives -1.
    if (name.compare(QLatin1String("Gla_accnt"), Qt::CaseInsensitive) == 0)
        return int(std::size(fieldNames));
    for (int n = 0; n < int(std::size(fieldNames)); ++n)
        if (name.compare(QLatin1String(fieldNames[n]), Qt::CaseInsensitive) == 0)
            return n;
    return -1;
}

QVariant LedgerLines::value(int field) const
{
    // An account without lines leaves the group empty, so every field reads as null.
    if (group_.empty())
        return {};
    const Line& line = current();
    switch (field) {
    case 0: return qint64(line.period);
    case 1: return qint64(line.journal);
    case 2: return line.date.isValid() ? QVariant(line.date) : QVariant();
    case 3: return line.reference;
    case 4: return QVariant::fromValue(line.amount);
    case 5: return qint64(line.sequence);
    case 6: return line.description;
    // The account comes from the master row captured in first, not from the gla column.
    case 7: return qint64(account_);
    default: return {};
    }
}

} // namespace tamdesk::gl
