#pragma once
// What a statement's bands read: the selected clients, each with its rows and figures, in one
// ordered pass over the clients and over the receivable rows in client order (a seek to each
// client's first row, never a query of all rows). Only the client being printed and the one
// before it (which a page footer may still close) are held in memory; nothing is locked or
// written, and the tables are closed once the last client is passed.
#include "ClientStatement.h"
#include "StatementSelection.h"

#include "db/Dataset.h"
#include "report/DataSource.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tamdesk::ar {

// The selected clients, in code order, with the figures of their statements: the client's own
// fields, "Cli_date" (the print date as typed), "Cli_page" (the page within the client's
// statement, as the page header last set it) and "Curr_1" to "Curr_7" (the five aging amounts,
// the statement total, the total interest).
class StatementClients : public report::DataSource {
public:
    StatementClients(db::Database& company, const StatementSelection& selection, const StatementTerms& terms);
    ~StatementClients() override;

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return eof_; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using DataSource::value;

    void setPageNumber(int page) { page_ = page; }

    // The rows of the current client, all of them (the printed ones are the statement's lines), and
    // a value of one row by name.
    struct Client {
        std::vector<QVariant> fields;
        std::vector<ReceivableRow> rows;
        std::vector<std::vector<QVariant>> rowFields; // the rows' own fields, as `rowFieldNames`
        ClientStatement statement;
    };
    const Client& current() const { return onPrevious_ ? *previous_ : *current_; }
    static const QStringList& rowFieldNames();

private:
    void open();
    void close();
    // The client the cursor stands on, with its rows read from the receivable rows' cursor.
    Client read();

    const StatementSelection selection_;
    const StatementTerms terms_;
    db::Dataset clients_;
    db::Dataset rows_;
    QStringList clientFields_;
    std::optional<Client> current_;
    std::optional<Client> previous_;
    bool onPrevious_ = false;
    bool eof_ = true;
    int page_ = 0;
};

// The printed rows of the current client, with "car_debit", "car_credit", "car_balance",
// "car_days" and "car_interest" beside the row's own fields.
class StatementLines : public report::DataSource {
public:
    explicit StatementLines(const StatementClients& clients) : clients_(clients) {}

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return eof_; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using DataSource::value;

private:
    const std::vector<StatementLine>& lines() const { return clients_.current().statement.lines; }

    const StatementClients& clients_;
    std::size_t position_ = 0;
    bool eof_ = true;
};

} // namespace tamdesk::ar
