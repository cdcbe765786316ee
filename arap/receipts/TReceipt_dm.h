#pragma once
// TReceipt_dm: the tables of the cash receipts or disbursements entry while it is open: the side's
// own (SideData: the clients or suppliers, the chart of accounts, the control record of the
// company), and the entry's two work tables, private to this module instance: the open invoices of the chosen client with the payment
// typed on each, and the distribution to the accounts. A change of payment keeps the control
// account's row and the bank's row in step with the applied total.
#include "ReceiptSide.h"
#include "SideData.h"

#include "subledger/ReceiptEntry.h"

#include "core/Money.h"
#include "db/DataSource.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::arap {

// An account that is not in the chart, refused when it is put on a distribution row.
class EInvalidAccount : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TReceipt_dm : public SideData {
public:
    TReceipt_dm(db::Owner& owner, const ReceiptSide& side);

    // Opens the company's tables and makes this instance's two work tables, empty.
    void open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int session);
    void close();

    std::int64_t bankAccount() const;

    // The client (supplier) of that exact code; false leaves the table where it was.
    bool findParty(const QString& code);
    // Moves to the nearest code as it is being typed.
    void nearParty(const QString& typed);

    // Lists every invoice number of the client with its balance, from one grouped read of its rows;
    // each row's reference is `reference` and its payment 0.
    void loadInvoices(const QString& code, const QString& reference);
    // The same after a posting found an invoice changed since it was listed: the invoices with their
    // balances now, each keeping the payment typed on it while its balance is the one it was typed
    // against (a payment on a changed balance is typed again), and the distribution's two payment
    // rows set from what is kept. The row (from 1) of the invoice `changed`; 0 when it is gone.
    int readInvoicesAgain(const QString& code, const QString& reference, const std::string& changed);
    void emptyInvoices();
    // A new distribution: the control account's row, then a row for each of the side's accounts
    // that the chart holds. A control account missing from the chart stops it with EInvalidAccount.
    void seedDistribution();
    void emptyDistribution();
    // A new row for `account`, left in insertion for its amounts.
    void appendAccount(std::int64_t account);

    // The applied payments start again from 0 (a client was chosen, or not from a client).
    void startPayments(bool chosen);
    void stopPayments() { chosen_ = false; }
    bool chosen() const { return chosen_; }
    db::Money appliedTotal() const { return applied_; }
    // What the work tables hold, for the posting: the payment of every open invoice in invoice
    // order, and the distribution rows in entry order.
    std::vector<subledger::AppliedPayment> payments();
    std::vector<subledger::DistributionRow> distributionRows();

    // Pays the current invoice in full, unless its payment already is its amount.
    void payInFull();

    const ReceiptSide& side;
    db::Database DataRoot; // the templates of the work tables
    db::Dataset Invoices{Database1};     // car_temp + session
    db::Dataset Distribution{Database1}; // artmp (aptmp) + session
    db::DataSource InvoiceSource{&Invoices};
    db::DataSource DistributionSource{&Distribution};

private:
    void setInvoiceEvents();
    void setDistributionEvents();
    void paymentChanged(db::Money payment);
    // The control account's and the bank's rows set for the applied total `applied`.
    void setPaymentRows(db::Money applied);
    // Puts the rule's amounts on the first row of `account`; nothing without such a row.
    void setRowAmounts(std::int64_t account, db::Money debit, db::Money credit);
    void accountCheck(const db::Value& account);

    std::string invoicesTable_;
    std::string distributionTable_;
    bool chosen_ = false;
    bool filling_ = false; // rows being added by the module itself, not typed
    db::Money applied_{};
    db::Money previous_{};
};

} // namespace tamdesk::arap
