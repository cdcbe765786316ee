/*
 * Checks a document's header and lines before a save: checkDocument builds a DocumentChecks over
 * the caller's header, lines and rates and runs every check in a fixed order, the dates, then each
 * line while adding it to the sums, then the header totals, the empty document, and, when asked,
 * the sales accounts in the chart. The first rule broken throws DocumentSaveRefused with the
 * document's name first, and amounts are formatted only then. refuseMissingSalesAccount serves the
 * posting, which finds missing accounts itself, so that its refusal names the same line the check
 * would.
 */
#include "DocumentChecks.h"

#include "DocumentSave.h"
#include "DocumentTypeWord.h"
#include "InvoicePosting.h"

#include "db/Database.h"
#include "db/Table.h"
#include "l10n/Formatter.h"
#include "l10n/Language.h"
#include "l10n/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace tamdesk::inv {

namespace {

// Line `line` (from 1) credits `account`, which is not in the chart.
[[noreturn]] void refuseSalesAccount(const QString& documentName, std::int64_t account, size_t line, int languageId)
{
    // Kept outside the class so that the check and refuseMissingSalesAccount, which has no
    // DocumentChecks, word a missing account the same way.
    throw DocumentSaveRefused(
        l10n::Text{"%1 cannot be saved: the sales account %2 of line %3 does not exist.",
                   "%1 ne peut pas être enregistrée : le compte de vente %2 de la ligne %3 n'existe pas."}
            .in(languageId)
            .arg(documentName, QString::number(account), QString::number(line)));
}

// Holds references to the caller's header, lines and rates, so it must not outlive them;
// checkDocument makes and runs it in one statement.
class DocumentChecks {
public:
    DocumentChecks(db::Database& company, DocumentType type, const DocumentHeader& header,
                   const std::vector<DocumentLine>& lines, const TaxRates& rates, int languageId,
                   SalesAccountsRead salesAccounts)
        : company_(company), type_(type), header_(header), lines_(lines), rates_(rates), languageId_(languageId),
          salesAccounts_(salesAccounts)
    {
    }

    void run() const
    {
        // Each refusal throws, so this order decides which fault the user hears of when there are
        // several.
        checkDates();
        // Each line is added only after its own checks pass, so the sums compared below come from
        // lines that are each right.
        DocumentTotals sums;
        for (size_t i = 0; i < lines_.size(); ++i) {
            checkLine(lines_[i], i + 1);
            sums.addLine(lines_[i]);
        }
        // With no line the totals are still compared first, against the sums of no line, before
        // the refusal just below.
        checkTotals(sums);
        // A document of no line would only use up a number.
        if (lines_.empty())
            refuse({"%1 cannot be saved: it has no line.", "%1 ne peut pas être enregistrée : elle n'a aucune ligne."});
        // For ByThePosting the chart is left to the posting, which reads every account it posts to
        // and calls refuseMissingSalesAccount.
        if (salesAccounts_ == SalesAccountsRead::ByTheCheck)
            checkSalesAccounts();
    }

private:
    // The due date is the receivable's: left blank, the client's aging would count it overdue
    // since the first day of the calendar, and before the date, overdue before it was issued. The
    // date shipped may stay blank until the goods go.
    void checkDates() const
    {
        // A default Date is the blank one, the value a field never filled holds.
        if (header_.date == db::Date())
            refuse({"%1 cannot be saved: it has no date.", "%1 ne peut pas être enregistrée : elle n'a pas de date."});
        if (header_.dueDate == db::Date())
            refuse({"%1 cannot be saved: it has no due date.",
                    "%1 ne peut pas être enregistrée : elle n'a pas de date d'échéance."});
        // Only a due date strictly before the date is refused: the same day, as terms of 0 days
        // give, passes.
        if (header_.dueDate < header_.date)
            refuse({"%1 cannot be saved: its due date is before its date.",
                    "%1 ne peut pas être enregistrée : sa date d'échéance précède sa date."});
    }

    // Line `number` (from 1); its number and amounts are written out only for a refusal.
    void checkLine(const DocumentLine& line, size_t number) const
    {
        if (!discountAllowed(line.discount))
            refuse({"%1 cannot be saved: the discount of line %2 (%3 %) is not between 0 and 100 %.",
                    "%1 ne peut pas être enregistrée : l'escompte de la ligne %2 (%3 %) n'est pas entre 0 et 100 %."},
                   QString::number(number), discountText(line.discount));
        // Money is compared exactly, so a line total off by a cent from what lineTotal works out
        // is refused.
        const db::Money worked = lineTotal(line.qtyShip, line.price, line.discount);
        if (line.total != worked)
            refuse({"%1 cannot be saved: the total of line %2 (%3) is not its quantity shipped times its price less "
                    "its discount (%4).",
                    "%1 ne peut pas être enregistrée : le total de la ligne %2 (%3) n'est pas sa quantité livrée fois "
                    "son prix moins l'escompte (%4)."},
                   QString::number(number), amount(line.total), amount(worked));
        // A text line passes the total check above only when its price or quantity gives 0; this
        // also refuses it any tax.
        if (isTextLineCode(line.lineCode) && (line.total != db::Money() || line.tax1 != db::Money()
                                              || line.tax2 != db::Money()))
            refuse({"%1 cannot be saved: line %2 is a line of text, which carries no amount and no tax.",
                    "%1 ne peut pas être enregistrée : la ligne %2 est une ligne de texte, qui ne porte ni montant ni "
                    "taxe."},
                   QString::number(number));
        // The due taxes come from the line's own tax flags and the ship-to postal code, not from
        // the client's current flags.
        const LineTaxes due = lineTaxes(line.total, line.tax1Code, line.tax2Code, header_.shpCp, rates_);
        // Both taxes are walked in one loop, so tax 1 is reported before tax 2 when both differ.
        const struct {
            db::Money stated;
            db::Money due;
            l10n::Text tax;
        } taxes[] = {{line.tax1, due.tax1, {"tax 1", "taxe 1"}}, {line.tax2, due.tax2, {"tax 2", "taxe 2"}}};
        for (const auto& tax : taxes)
            if (tax.stated != tax.due)
                refuse({"%1 cannot be saved: the %2 of line %3 (%4) is not what its tax codes and the company's "
                        "rates give (%5).",
                        "%1 ne peut pas être enregistrée : la %2 de la ligne %3 (%4) n'est pas ce que donnent ses "
                        "codes de taxe et les taux de la compagnie (%5)."},
                       tax.tax.in(languageId_), QString::number(number), amount(tax.stated), amount(tax.due));
    }

    void checkTotals(const DocumentTotals& sums) const
    {
        const struct {
            db::Money stated;
            db::Money sum;
            l10n::Text field;
        } totals[] = {{header_.total, sums.total, {"sub-total", "sous-total"}},
                      {header_.tax1, sums.tax1, {"tax 1", "taxe 1"}},
                      {header_.tax2, sums.tax2, {"tax 2", "taxe 2"}}};
        for (const auto& total : totals)
            if (total.stated != total.sum)
                refuse({"%1 cannot be saved: its %2 (%3) is not the sum of its lines (%4).",
                        "%1 ne peut pas être enregistrée : le champ %2 (%3) n'est pas la somme de ses lignes (%4)."},
                       total.field.in(languageId_), amount(total.stated), amount(total.sum));
        // Reached only when the sub-total and both taxes already equal the lines' sums.
        const db::Money added = header_.total + header_.tax1 + header_.tax2;
        if (header_.gTotal != added)
            refuse({"%1 cannot be saved: its total (%2) is not its sub-total plus its taxes (%3).",
                    "%1 ne peut pas être enregistrée : le total (%2) n'est pas le sous-total plus les taxes (%3)."},
                   amount(header_.gTotal), amount(added));
    }

    void checkSalesAccounts() const
    {
        // The chart is opened once for all lines.
        db::Table chart(company_, "glm");
        // Holds the accounts already found, so an account repeated over many lines is read once; a
        // missing one throws before it would be stored.
        std::set<std::int64_t> found;
        for (size_t i = 0; i < lines_.size(); ++i) {
            const DocumentLine& line = lines_[i];
            // Lines that credit no sales account, such as one of no amount, are not looked up.
            if (!creditsSalesAccount(line) || found.contains(line.salesAccnt))
                continue;
            if (!chart.idByKey({std::int64_t{line.salesAccnt}}))
                refuseSalesAccount(document(), line.salesAccnt, i + 1, languageId_);
            found.insert(line.salesAccnt);
        }
    }

    // The language's formats, made for a refusal alone: a document that passes formats nothing.
    l10n::Formatter formatter() const
    {
        // French takes the Canadian French formats; any other language id takes the Canadian
        // English ones.
        return l10n::Formatter(languageId_ == l10n::French ? l10n::canadianFrench().formats
                                                           : l10n::canadianEnglish().formats);
    }
    QString amount(db::Money value) const { return formatter().formatMoney("0.00", value); }
    // A discount as it stands; one that is no number, or infinite, is named so and not as the 0
    // the formats would print.
    QString discountText(double discount) const
    {
        // The formats would print NaN or infinity as 0, which would hide why the discount failed.
        return std::isfinite(discount) ? formatter().formatFloat(QString(), discount) : QString::number(discount);
    }

    // The message with the document's name first, then `arguments`.
    template <typename... Arguments>
    [[noreturn]] void refuse(const l10n::Text& text, const Arguments&... arguments) const
    {
        // The document's name is always %1, so every message's own arguments begin at %2.
        throw DocumentSaveRefused(text.in(languageId_).arg(document(), arguments...));
    }

    // The document's name, made for a refusal alone, as the formats are.
    QString document() const { return documentName(type_, header_.invoice, languageId_); }

    db::Database& company_;
    DocumentType type_;
    const DocumentHeader& header_;
    const std::vector<DocumentLine>& lines_;
    const TaxRates& rates_;
    int languageId_;
    SalesAccountsRead salesAccounts_;
};

} // namespace

void checkDocument(db::Database& company, DocumentType type, const DocumentHeader& header,
                   const std::vector<DocumentLine>& lines, const TaxRates& rates, int languageId,
                   SalesAccountsRead salesAccounts)
{
    // The temporary lives until run returns, which keeps its references to the arguments valid.
    DocumentChecks(company, type, header, lines, rates, languageId, salesAccounts).run();
}

void refuseMissingSalesAccount(const std::vector<DocumentLine>& lines, std::int64_t account,
                               const QString& documentName, int languageId)
{
    // Finds the first line in entry order that credits the account; its position plus one is the
    // number the user sees.
    const auto line = std::ranges::find_if(
        lines, [&](const DocumentLine& l) { return creditsSalesAccount(l) && l.salesAccnt == account; });
    // When no posting line credits that account, it returns without throwing and the caller
    // refuses in its own words.
    if (line != lines.end())
        refuseSalesAccount(documentName, account, size_t(line - lines.begin()) + 1, languageId);
}

} // namespace tamdesk::inv
