/*
 * Feeds the statement report two cursors. StatementClients steps through the selected clients in
 * order; for each one it seeks the receivable table to the client's first row, collects that
 * client's rows and computes its statement. StatementLines walks the printed lines of whichever
 * client StatementClients currently presents. Field numbers put a source's own table fields first
 * and its computed figures after them. StatementClients keeps the current and the previous client
 * so that prior can step back once, and it closes both tables after the last client.
 */
#include "StatementSources.h"

#include "arap/reports/PartySelection.h"

#include "core/MoneyMetaType.h"
#include "db/Field.h"
#include "report/DatasetSource.h"

namespace tamdesk::ar {

namespace {

const QStringList figureFields = {"Cli_date", "Cli_page", "Curr_1", "Curr_2", "Curr_3",
                                  "Curr_4",   "Curr_5",   "Curr_6", "Curr_7"};
const QStringList lineFields = {"car_debit", "car_credit", "car_balance", "car_days", "car_interest"};

int indexIn(const QStringList& names, const QString& name)
{
    for (int n = 0; n < names.size(); ++n)
        if (names[n].compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return -1;
}

QVariant money(db::Money amount)
{
    return QVariant::fromValue(amount);
}

QDate dateOf(const db::Field& field)
{
    return field.isNull() ? QDate() : field.asDate().toQDate();
}

} // namespace

StatementClients::StatementClients(db::Database& company, const StatementSelection& selection, const StatementTerms& terms) :
    selection_(selection), terms_(terms), clients_(company), rows_(company)
{
    // open must run first, because the client field list built next, and with it the numbers
    // fieldIndex returns, comes from the opened selection.
    open();
    for (const auto& field : clients_.fields())
        clientFields_ << QString::fromStdString(field->name());
}

StatementClients::~StatementClients()
{
    close();
}

void StatementClients::open()
{
    // Client codes form a text range with either end open, and a given territory must match
    // exactly. The minimum is tested against the client's stored current balance.
    arap::PartySelection parties{"cli", "", {{"Cli_code", kitcore::textRange(selection_.fromClient, selection_.toClient)}},
                                 "Cli_terr", selection_.territory};
    parties.exactTerritory = true;
    std::optional<arap::MinimumBalance> minimum;
    if (selection_.minimumBalance)
        minimum = arap::MinimumBalance{"Cli_current_bal", *selection_.minimumBalance};
    arap::openSelection(clients_, parties, minimum);
    rows_.setTableName("car");
    rows_.open();
}

void StatementClients::close()
{
    if (rows_.isOpen())
        rows_.close();
    if (clients_.isOpen())
        clients_.close();
}

const QStringList& StatementClients::rowFieldNames()
{
    static const QStringList names = {"Car_client", "Car_invoice", "Car_ref",    "Car_date",   "Car_type",
                                      "Car_du_date", "Car_amount",  "Car_slsm", "Car_fed_tax", "Car_pro_tax"};
    return names;
}

StatementClients::Client StatementClients::read()
{
    Client client;
    for (const auto& field : clients_.fields())
        client.fields.push_back(report::DatasetSource::toVariant(field->value()));
    const std::string code = clients_.field("Cli_code").asText();
    // After the seek, the loop takes consecutive rows while their client code matches, stopping at
    // another client's row or at the end.
    rows_.findNearest({db::Value(code)});
    for (; !rows_.eof() && !rows_.isEmpty() && rows_.field("Car_client").asText() == code; rows_.next()) {
        ReceivableRow row;
        row.invoice = QString::fromStdString(rows_.field("Car_invoice").asText());
        row.date = dateOf(rows_.field("Car_date"));
        row.dueDate = dateOf(rows_.field("Car_du_date"));
        row.type = QString::fromStdString(rows_.field("Car_type").asText());
        row.amount = rows_.field("Car_amount").asMoney();
        // A row with no date always prints. A dated row prints when it falls on or before the
        // print date, or when later rows are included. Unprinted rows stay in client.rows so that
        // they still count in their invoice's balance.
        row.printed = selection_.includeSubsequent || !row.date.isValid() || row.date <= selection_.printDate;
        client.rows.push_back(row);
        std::vector<QVariant> values;
        for (const QString& name : rowFieldNames())
            values.push_back(report::DatasetSource::toVariant(rows_.field(name.toStdString()).value()));
        // rowFields runs parallel to rows, so a StatementLine's row number indexes both.
        client.rowFields.push_back(std::move(values));
    }
    client.statement = computeClientStatement(client.rows, terms_);
    return client;
}

void StatementClients::first()
{
    previous_.reset();
    current_.reset();
    onPrevious_ = false;
    // A pass after an earlier one finds the tables closed and reopens them.
    if (!clients_.isOpen())
        open();
    clients_.first();
    eof_ = clients_.eof();
    if (eof_)
        close();
    else
        current_ = read();
}

void StatementClients::next()
{
    // After prior stepped back, next only returns to the client that was already read.
    if (onPrevious_) {
        onPrevious_ = false;
        return;
    }
    if (eof_)
        return;
    clients_.next();
    if (clients_.eof()) {
        // The last client stays current, for its footer; nothing stays open on the tables once
        // the pages are made (the preview shows them while the user looks).
        eof_ = true;
        close();
        return;
    }
    // The client left behind becomes the previous one, so only one step back is ever possible.
    previous_ = std::move(current_);
    current_ = read();
}

void StatementClients::prior()
{
    // Stepping back from the end keeps the current client, because next kept the last client
    // current; otherwise the only step back is to the previous client.
    if (eof_)
        eof_ = false;
    else if (previous_)
        onPrevious_ = true;
}

int StatementClients::fieldIndex(const QString& name) const
{
    const int own = indexIn(clientFields_, name);
    if (own >= 0)
        return own;
    const int figure = indexIn(figureFields, name);
    // Example: with 40 client fields, Curr_1 is figure 2 and field 42, and value subtracts the
    // same 40 to find it again.
    return figure < 0 ? -1 : int(clientFields_.size()) + figure;
}

QVariant StatementClients::value(int field) const
{
    if (!current_ || field < 0)
        return {};
    const Client& client = current();
    if (field < int(client.fields.size()))
        return client.fields[std::size_t(field)];
    const int figure = field - int(clientFields_.size());
    const StatementTotals& totals = client.statement.totals;
    switch (figure) {
    case 0: return selection_.printDateText;
    case 1: return qint64(page_);
    case 7: return money(totals.total);
    case 8: return money(totals.interest);
    default: return figure >= 2 && figure <= 6 ? money(totals.periods[std::size_t(figure - 2)]) : QVariant();
    }
}

void StatementLines::first()
{
    position_ = 0;
    // A client with no printed line is at its end from first on.
    eof_ = lines().empty();
}

void StatementLines::next()
{
    if (eof_)
        return;
    if (position_ + 1 < lines().size())
        ++position_;
    else
        eof_ = true; // the last line stays current
}

void StatementLines::prior()
{
    if (eof_)
        eof_ = false;
    else if (position_ > 0)
        --position_;
}

int StatementLines::fieldIndex(const QString& name) const
{
    const QStringList& own = StatementClients::rowFieldNames();
    const int field = indexIn(own, name);
    if (field >= 0)
        return field;
    const int figure = indexIn(lineFields, name);
    // Example: car_days is computed field 3, so after the ten row fields its number is 13.
    return figure < 0 ? -1 : int(own.size()) + figure;
}

QVariant StatementLines::value(int field) const
{
    // A page footer may read while the master stands on the client before: none of its lines.
    if (field < 0 || position_ >= lines().size())
        return {};
    const StatementLine& line = lines()[position_];
    // line.row indexes the client's full row list, which also holds unprinted rows, so consecutive
    // lines can skip positions.
    const auto& row = clients_.current().rowFields[line.row];
    if (field < int(row.size()))
        return row[std::size_t(field)];
    switch (field - int(row.size())) {
    case 0: return money(line.debit);
    case 1: return money(line.credit);
    case 2: return money(line.balance);
    case 3: return qint64(line.days);
    case 4: return money(line.interest);
    default: return {};
    }
}

} // namespace tamdesk::ar
