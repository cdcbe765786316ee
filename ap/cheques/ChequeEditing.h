#pragma once
// The cheque editor's rules without widgets: the running cheque amount as lines are typed, the
// distribution recomputed from the lines, and the checks a cheque passes before it is saved, in
// their order. The form calls these and shows what they answer.
#include "ChequeMessages.h"
#include "ChequeRecords.h"
#include "ChequeRules.h"

#include "kit/core/AmountInWords.h"

#include <functional>
#include <optional>
#include <string>

namespace tamdesk::cheques {

// A cheque being edited: its header and its working lines, with the flag that says lines changed
// since the editor moved to this cheque (neither a save nor a cancel clears it).
struct ChequeEdit {
    Cheque cheque;
    bool linesChanged = false;

    bool hasSupplier() const { return !cheque.header.supplier.empty(); }
    // Whether another working line than `except` already pays the invoice.
    bool includes(const std::string& invoice, std::optional<std::size_t> except = std::nullopt) const;

    // A line's amount typed: the payment is the amount less the discount's size.
    void enterAmount(std::size_t line, db::Money amount);
    // A line's discount typed: the payment is the amount less the discount, with its sign.
    void enterDiscount(std::size_t line, db::Money discount);
    void deleteLine(std::size_t line);

    // The ten amounts from the lines (those typed are replaced): line 1 the invoices (line 4 on a
    // cheque without supplier, whose line 1 account is then 0), 2 minus the payments, 3 minus the
    // discounts.
    void recomputeDistribution();
};

// A supplier transaction row as the invoice picker reads it, in the order of the supplier's rows.
struct SupplierRow {
    std::string invoice;
    std::optional<db::Date> date;
    std::optional<db::Date> dueDate;
    db::Money amount;
    std::string reference;
    std::string memo;
};

// The invoices the picker offers: one per invoice, its rows summed (its date, due date, reference
// and memo from its first row), only those whose sum is above zero, whatever their due dates; in
// the rows' order.
std::vector<SupplierRow> openInvoices(const std::vector<SupplierRow>& rows);

// The words of an amount in the editor: the non-negotiable text for zero or less, as the list
// writes them, nothing for another language (the words stay as they are); a refusal for an amount
// too large to be written.
std::optional<kit::AmountWords> editorWords(db::Money amount, int languageId, const kit::CurrencyWords& words);

// Where the editor puts the user after a refused save.
enum class SaveFocus { None, SupplierCode, DistributionAccount, DistributionPage };

struct SaveRefusal {
    std::optional<ChequeMessage> message; // none: the save stops silently on the distribution page
    SaveFocus focus = SaveFocus::None;
    int row = 0; // distribution row (1 to 10) for DistributionAccount
    QString text; // a refusal of the amount in words, in the user's language
};

struct SaveLookups {
    std::function<bool(const std::string&)> supplierExists;
    std::function<bool(std::int64_t)> accountExists;
    // The accounts and the supplier's invoices as the books and the list's other cheques leave them,
    // read at the save (readChequeBooks).
    std::function<ChequeBooks(const ChequeHeader&)> books;
};

// Steps 2 to 7 of a save, in order, on a cheque whose pending line was already posted: the
// recompute when lines changed and the distribution page is not the one shown (a cheque without
// supplier then stops there silently), then the supplier, accounts and balance. Then the bank line
// takes the company's bank account, the cheque's amount becomes what it pays, and the run's own
// check (chequeFault) refuses, in a sentence that says why, what the run would refuse. On success
// the words follow the amount; an amount too large for words is refused.
std::optional<SaveRefusal> prepareSave(ChequeEdit& edit, bool distributionShown, const SaveLookups& lookups,
                                       int languageId, const kit::CurrencyWords& words);

// Rows 3 to 10 refuse the bank and payables control accounts; 0 is no account.
std::optional<ChequeMessage> checkFreeAccount(std::int64_t account, std::int64_t bankAccount,
                                              std::int64_t payablesAccount, bool accountExists);
// The same against every bank account of the control record.
std::optional<ChequeMessage> checkFreeAccount(std::int64_t account, const ChequeAccounts& accounts, bool accountExists);

} // namespace tamdesk::cheques
