/*
 * Streams the ledger rows of whichever party `parties` currently stands on, as a report data
 * source. first() places the dataset cursor on that party's rows, seeking only when needed, then
 * clears the invoice memory and reads the first row the aging keeps. next() reads the following
 * kept row, and value() serves the held row through the indexes fieldIndex() returns. While a row
 * is served, the cursor stands one row past it.
 */
#include "AgedRows.h"

#include "core/MoneyMetaType.h"

#include <array>

namespace tamdesk::arap {

namespace {

// The fields the report reads, after the ledger's prefix ("Car_", "Cap_").
const std::array<const char*, 13> fieldNames{"invoice", "date", "du_date", "ref", "type", "amount", "col1",
                                             "col2", "col3", "col4", "col5", "days", "abrev"};
// Each index is the position of its name in fieldNames: Column5 = Column1 + 4 leaves col2 to col4
// at 7 to 9, so Days falls on 11 and Abbreviation on 12.
enum FieldIndex { Invoice, Date, DueDate, Reference, Type, Amount, Column1, Column5 = Column1 + 4, Days, Abbreviation };

std::string fieldName(subledger::Side side, const char* field)
{
    return std::string(subledger::tablesOf(side).rowPrefix) + field;
}

QString textOf(const db::Field& field)
{
    return QString::fromStdString(field.asText());
}

QDate dateOf(const db::Field& field)
{
    return field.isNull() ? QDate() : field.asDate().toQDate();
}

} // namespace

AgedRows::AgedRows(db::Database& company, const report::DataSource& parties, const QString& codeField,
                   const AgingPeriods& periods, const AgingOptions& options, bool partiesInCodeOrder, int languageId) :
    parties_(parties), codeField_(parties.fieldIndex(codeField)), partiesInCodeOrder_(partiesInCodeOrder),
    languageId_(languageId), side_(options.side), aging_(periods, options), rows_(company)
{
    rows_.setTableName(subledger::tablesOf(side_).rows);
    rows_.open();
    partyField_ = &rows_.field(subledger::tablesOf(side_).rowParty);
    invoiceField_ = &rows_.field(fieldName(side_, "invoice"));
    referenceField_ = &rows_.field(fieldName(side_, "ref"));
    dateField_ = &rows_.field(fieldName(side_, "date"));
    typeField_ = &rows_.field(fieldName(side_, "type"));
    dueDateField_ = &rows_.field(fieldName(side_, "du_date"));
    amountField_ = &rows_.field(fieldName(side_, "amount"));
}

AgedRows::~AgedRows()
{
    rows_.close();
}

bool AgedRows::onParty() const
{
    // eof is tested first so no field is read past the last row; the party code must match
    // exactly, case included.
    return !rows_.eof() && textOf(*partyField_) == party_;
}

void AgedRows::first()
{
    const QString party = parties_.value(codeField_).toString();
    // A repeated first() for the same party before any next() keeps the row already read instead
    // of aging the party again.
    if (atFirst_ && party == party_)
        return;
    party_ = party;
    // In code order, a cursor already on a later party's code is taken to mean this party has no
    // rows, so no seek is made and onParty() stays false.
    const bool cursorPastParty = !rows_.eof() && textOf(*partyField_) > party_;
    if (!onParty() && !(partiesInCodeOrder_ && cursorPastParty))
        rows_.findNearest({db::Value(party_.toStdString())});
    // Taken before aging, so rows the options leave out still count.
    partyHasRows_ = onParty();
    aging_.startParty();
    eof_ = !readReported();
    atFirst_ = true;
}

bool AgedRows::readReported()
{
    for (; onParty(); rows_.next()) {
        const AgingRow row{textOf(*invoiceField_), dateOf(*dateField_), dateOf(*dueDateField_)};
        const auto aged = aging_.age(row);
        if (!aged)
            continue;
        current_ = Row{row.invoice, textOf(*referenceField_), row.date, row.dueDate, textOf(*typeField_),
                       amountField_->asMoney(), *aged};
        // Steps past the kept row so the next call resumes after it.
        rows_.next();
        return true;
    }
    return false;
}

void AgedRows::next()
{
    atFirst_ = false;
    if (!eof_ && !readReported())
        eof_ = true;
}

void AgedRows::prior()
{
    eof_ = false;
}

int AgedRows::fieldIndex(const QString& name) const
{
    const QString prefix = QString::fromLatin1(subledger::tablesOf(side_).rowPrefix);
    // "abrev" matches without the ledger prefix, and the loop stops before Abbreviation, so
    // "Car_abrev" gives -1; "car_COL3" gives 8 (Column1 + 2).
    if (name.compare(QLatin1String("abrev"), Qt::CaseInsensitive) == 0)
        return Abbreviation;
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return -1;
    for (int n = 0; n < Abbreviation; ++n)
        if (name.mid(prefix.size()).compare(QLatin1String(fieldNames[std::size_t(n)]), Qt::CaseInsensitive) == 0)
            return n;
    return -1;
}

QVariant AgedRows::value(int field) const
{
    const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // Only the period column the row aged into carries the amount: a row in column 2 gives it for
    // field 8 and null for the other four columns.
    if (field >= Column1 && field <= Column5)
        return field - Column1 == current_.aged.column ? QVariant::fromValue(current_.amount) : QVariant();
    switch (field) {
    case Invoice: return current_.invoice;
    case Date: return date(current_.date);
    case DueDate: return date(current_.dueDate);
    case Reference: return current_.reference;
    case Type: return current_.type;
    case Amount: return QVariant::fromValue(current_.amount);
    case Days: return qint64(current_.aged.days);
    case Abbreviation: return typeAbbreviationOf(current_.type, languageId_);
    default: return {};
    }
}

} // namespace tamdesk::arap
