#include "ChequeEditing.h"

#include <algorithm>
#include <map>

namespace tamdesk::cheques {

namespace {

db::Money absolute(db::Money amount)
{
    return amount < db::Money() ? -amount : amount;
}

// A clause of the run's check as a sentence of its own.
QString sentence(QString clause)
{
    if (!clause.isEmpty())
        clause[0] = clause[0].toUpper();
    return clause;
}

} // namespace

bool ChequeEdit::includes(const std::string& invoice, std::optional<std::size_t> except) const
{
    for (std::size_t line = 0; line < cheque.lines.size(); ++line)
        if (line != except && cheque.lines[line].invoice == invoice)
            return true;
    return false;
}

void ChequeEdit::enterAmount(std::size_t line, db::Money amount)
{
    ChequeLine& row = cheque.lines.at(line);
    linesChanged = true;
    const db::Money payment = amount - absolute(row.discount);
    cheque.header.amount = cheque.header.amount - row.payment + payment;
    row.amount = amount;
    row.payment = payment;
}

void ChequeEdit::enterDiscount(std::size_t line, db::Money discount)
{
    ChequeLine& row = cheque.lines.at(line);
    linesChanged = true;
    const db::Money payment = row.amount - discount;
    cheque.header.amount = cheque.header.amount - row.payment + payment;
    row.discount = discount;
    row.payment = payment;
}

void ChequeEdit::deleteLine(std::size_t line)
{
    cheque.header.amount -= cheque.lines.at(line).payment;
    cheque.lines.erase(cheque.lines.begin() + std::ptrdiff_t(line));
    linesChanged = true;
}

void ChequeEdit::recomputeDistribution()
{
    auto& distribution = cheque.header.distribution;
    if (!hasSupplier())
        distribution[0].account = 0;
    for (auto& line : distribution)
        line.amount = {};
    for (const ChequeLine& line : cheque.lines) {
        distribution[hasSupplier() ? 0 : 3].amount += line.amount;
        distribution[1].amount -= line.payment;
        distribution[2].amount -= line.discount;
    }
}

std::vector<SupplierRow> openInvoices(const std::vector<SupplierRow>& rows)
{
    std::vector<SupplierRow> invoices;
    std::map<std::string, std::size_t> position;
    for (const SupplierRow& row : rows) {
        const auto [found, added] = position.try_emplace(row.invoice, invoices.size());
        if (added)
            invoices.push_back(row);
        else
            invoices[found->second].amount += row.amount;
    }
    std::erase_if(invoices, [](const SupplierRow& invoice) { return invoice.amount <= db::Money(); });
    return invoices;
}

std::optional<kit::AmountWords> editorWords(db::Money amount, int languageId, const kit::CurrencyWords& words)
{
    // A cheque of 0 is not negotiable, as the list writes it: printed alike whichever step made it.
    return kit::AmountInWords(amount, languageId, words, kit::ZeroAmount::NonNegotiable);
}

std::optional<SaveRefusal> prepareSave(ChequeEdit& edit, bool distributionShown, const SaveLookups& lookups,
                                       int languageId, const kit::CurrencyWords& words)
{
    ChequeHeader& header = edit.cheque.header;
    if (!distributionShown && edit.linesChanged) {
        edit.recomputeDistribution();
        if (!edit.hasSupplier())
            return SaveRefusal{std::nullopt, SaveFocus::DistributionPage, 0, {}};
    }
    if (edit.hasSupplier() && !lookups.supplierExists(header.supplier)) {
        header.supplier.clear();
        return SaveRefusal{ChequeMessage::SupplierNotFound, SaveFocus::SupplierCode, 0, {}};
    }
    const ChequeBooks books = lookups.books(header);
    auto& distribution = header.distribution;
    // Checked again here whatever route filled the line: a control account on a free line would move
    // the bank or the payables account without a row of its own.
    for (int row = 3; row <= DistributionLines; ++row) {
        const DistributionLine& line = distribution[size_t(row - 1)];
        if (line.amount == db::Money())
            continue;
        const bool exists = lookups.accountExists(line.account);
        if (!exists)
            return SaveRefusal{ChequeMessage::AccountNotFound, SaveFocus::DistributionAccount, row, {}};
        if (const auto refusal = checkFreeAccount(line.account, books.accounts, exists))
            return SaveRefusal{*refusal, SaveFocus::DistributionAccount, row, {}};
    }
    if (distribution[0].amount != db::Money() && !edit.hasSupplier())
        return SaveRefusal{ChequeMessage::PayablesForNonSupplier, SaveFocus::None, 0, {}};
    for (const DistributionLine& line : distribution)
        if (line.amount != db::Money() && line.account == 0)
            return SaveRefusal{ChequeMessage::AccountMissing, SaveFocus::None, 0, {}};
    db::Money sum;
    for (const DistributionLine& line : distribution)
        sum += line.amount;
    if (sum != db::Money())
        return SaveRefusal{ChequeMessage::OutOfBalance, SaveFocus::None, 0, {}};
    // The cheque pays out of the company's bank account as it is now, whatever the account was when
    // the cheque was made: the run posts its bank item there.
    distribution[1].account = books.accounts.bank;
    // The amount is what the bank line pays out, worked out again here: a running total can count
    // a line edit that was cancelled, and an advance pays what no line pays.
    const db::Money amount = bankPayment(header.distribution, distribution[1].account);
    header.amount = amount;
    if (const auto fault = chequeFault(storedCheque(edit.cheque), books.accounts, books.owing, languageId))
        return SaveRefusal{std::nullopt, SaveFocus::None, 0, sentence(*fault)};
    const auto text = editorWords(amount, languageId, words);
    if (text && !text->written())
        return SaveRefusal{std::nullopt, SaveFocus::None, 0, text->refusal};
    if (text)
        header.words = text->text.toStdString();
    return std::nullopt;
}

std::optional<ChequeMessage> checkFreeAccount(std::int64_t account, std::int64_t bankAccount,
                                              std::int64_t payablesAccount, bool accountExists)
{
    if (account == 0)
        return std::nullopt;
    if (!accountExists)
        return ChequeMessage::AccountNotFound;
    if (account == bankAccount || account == payablesAccount)
        return ChequeMessage::ControlAccount;
    return std::nullopt;
}

std::optional<ChequeMessage> checkFreeAccount(std::int64_t account, const ChequeAccounts& accounts, bool accountExists)
{
    if (const auto refusal = checkFreeAccount(account, accounts.bank, accounts.payables, accountExists))
        return refusal;
    if (std::ranges::find(accounts.banks, account) != accounts.banks.end())
        return ChequeMessage::ControlAccount;
    return std::nullopt;
}

} // namespace tamdesk::cheques
