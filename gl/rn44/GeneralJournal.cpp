/*
 * Builds one period's general journal report in memory. The jglh entries of the period are read
 * first and numbered. Their jgld lines are then matched to them by reference and date, and each
 * matched line also adds into a per-account summary. Lines join entries by entry number, and
 * summary rows join only the last entry through the Summary flag. The header loop must run before
 * the detail loop, because it fills the map that the lines are matched through.
 */
#include "GeneralJournal.h"
#include "kit/core/WholeNumber.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "core/MoneyMetaType.h"
#include "db/Table.h"
#include "l10n/Text.h"
#include "report/MemorySource.h"

#include <QDate>

#include <map>

#include <vector>

namespace tamdesk::gl {

using db::Money;
using report::Band;
using report::FontSpec;

namespace {

// One row per account: the description comes from that account's first line, and debit and credit
// are running sums.
struct SummaryRow {
    QString description;
    Money debit;
    Money credit;
};
// Account -> its row; two lines of one account make one row with both amounts added.
using AccountSummary = std::map<std::int64_t, SummaryRow>;

const QString Amount = QStringLiteral("#,##0.00");
const QString Total = QStringLiteral("$#,###,##0.00");

// Each source's column names must follow the order in which the builder appends values. Entries
// has eight columns, and its last, Summary, is 0 except on the last entry.
struct GeneralJournalReport : reportform::ReportDocument {
    GeneralJournalReport() :
        ReportDocument(QStringLiteral("General Journal")),
        entries({"Entry", "Jglh_date", "Jglh_reference", "Jglh_memo", "Jglh_type", "Jglh_tot_debit", "Jglh_tot_credit",
                 "Summary"}),
        lines({"Entry", "Jgld_account", "Glm_description", "Jgld_debit", "Jgld_credit"}),
        summary({"Summary", "Tmp_account", "Tmp_desc", "Tmp_debit", "Tmp_credit"})
    {
    }
    report::MemorySource entries;
    report::MemorySource lines;
    report::MemorySource summary;
};

QRectF at(double left, double top, double width, double height = 16)
{
    return QRectF(left, top, width, height);
}

// A right-aligned data field, 95 wide, with the Amount mask. Returning the item lets callers
// replace the mask, as the summary band does with Total.
report::ReportItem& amountText(Band& band, const char* field, double left, double top)
{
    auto& amount = band.addDataText(field, field, at(left, top, 95));
    amount.alignment = Qt::AlignRight;
    amount.mask = Amount;
    return amount;
}

report::ReportItem& totalText(Band& band, const char* name, Money value, double left, double top)
{
    // The lambda captures value by copy, so the printed total is fixed when the report is built
    // and is not recomputed from rows.
    auto& amount = band.addCalcText(name, [value] { return QVariant::fromValue(value); }, at(left, top, 95));
    amount.alignment = Qt::AlignRight;
    amount.mask = Total;
    return amount;
}

// The description of an account, read once per account; empty for an account the chart lacks.
class Descriptions {
public:
    explicit Descriptions(db::Database& company) : glm_(company, "glm"), field_(glm_.fieldIndex("Glm_description")) {}
    QString of(std::int64_t account)
    {
        // try_emplace stores an empty string the first time an account is seen, so an account
        // missing from glm is read once and then keeps its empty description.
        auto [found, added] = known_.try_emplace(account);
        if (added)
            if (const auto row = glm_.readByKey({db::Value(account)}))
                found->second = QString::fromStdString(row->values[size_t(field_)].toText());
        return found->second;
    }

private:
    db::Table glm_;
    int field_;
    std::map<std::int64_t, QString> known_;
};

} // namespace

std::unique_ptr<reportform::ReportDocument> buildGeneralJournal(db::Database& company, const QString& period,
                                                               const reportform::ReportHeading& heading)
{
    auto document = std::make_unique<GeneralJournalReport>();
    // Text that is not a whole number gives period 0; for example "abc" selects and shows period
    // 0.
    const std::int64_t p = kitcore::wholeNumber(period).value_or(0);
    Descriptions descriptions(company);
    AccountSummary summary;
    Money journalDebit, journalCredit;

    // The entries of the period in key order, then their lines (same key order), matched by key.
    std::vector<std::vector<QVariant>> entryRows;
    // Maps (reference, Julian day of the date) to the entry's number. A later header with the same
    // reference and date overwrites the number, so matching lines go to that later entry.
    std::map<std::pair<QString, qint64>, qint64> entryOf;
    db::Dataset headers(company);
    headers.setTableName("jglh");
    headers.open();
    // Equal low and high bounds limit the dataset to rows whose leading key value is p.
    headers.setRange({db::Value(p)}, {db::Value(p)});
    qint64 entry = 0;
    // entry counts up once per header, giving 0, 1, 2… in key order; these numbers are the link
    // between entries and lines.
    for (headers.first(); !headers.eof() && !headers.isEmpty(); headers.next(), ++entry) {
        const QString reference = QString::fromStdString(headers.field("Jglh_reference").asText());
        // A null date becomes an invalid QDate. A line with a null date builds the same key, so it
        // still matches its entry.
        const QDate date = headers.field("Jglh_date").isNull() ? QDate() : headers.field("Jglh_date").asDate().toQDate();
        entryOf[{reference, date.toJulianDay()}] = entry;
        const QString memo = QString::fromStdString(headers.field("Jglh_memo").asText());
        const Money debit = headers.field("Jglh_tot_debit").asMoney();
        const Money credit = headers.field("Jglh_tot_credit").asMoney();
        // Journal totals add the stored header totals, not the lines.
        journalDebit += debit;
        journalCredit += credit;
        // Values follow the entries columns in order. An empty memo is stored as a single space,
        // and Summary starts at 0.
        entryRows.push_back({entry, date.isValid() ? QVariant(date) : QVariant(), reference,
                                  memo.isEmpty() ? QStringLiteral(" ") : memo,
                                  QString::fromStdString(headers.field("Jglh_type").asText()), QVariant::fromValue(debit),
                                  QVariant::fromValue(credit), qint64(0)});
    }
    headers.close();

    db::Dataset details(company);
    details.setTableName("jgld");
    details.open();
    details.setRange({db::Value(p)}, {db::Value(p)});
    for (details.first(); !details.eof() && !details.isEmpty(); details.next()) {
        const QDate date = details.field("Jgld_date").isNull() ? QDate() : details.field("Jgld_date").asDate().toQDate();
        const auto owner =
            entryOf.find({QString::fromStdString(details.field("Jgld_reference").asText()), date.toJulianDay()});
        if (owner == entryOf.end())
            continue; // a line without its entry prints nowhere
        const std::int64_t account = details.field("Jgld_account").asInteger();
        const Money debit = details.field("Jgld_debit").asMoney();
        const Money credit = details.field("Jgld_credit").asMoney();
        // Only lines that matched an entry get here, so unmatched lines add nothing to the lines
        // or to the summary.
        const QString description = descriptions.of(account);
        document->lines.append({owner->second, qint64(account), description, QVariant::fromValue(debit),
                                QVariant::fromValue(credit)});
        // try_emplace keeps the existing row for a repeated account, so amounts add up. For
        // example, account 1010 with debits 100.00 and 20.00 and a credit of 12.50 ends as one
        // row, 120.00 / 12.50.
        auto [row, added] = summary.try_emplace(account, SummaryRow{description, {}, {}});
        row->second.debit += debit;
        row->second.credit += credit;
    }
    details.close();

    // The account summary prints under the last entry.
    if (!entryRows.empty())
        entryRows.back().back() = qint64(1);
    // Rows are appended only after the Summary flag has been set on the last one.
    for (auto& row : entryRows)
        document->entries.append(std::move(row));
    Money summaryDebit, summaryCredit;
    // std::map iterates in ascending account number, so summary rows print sorted by account. Each
    // row carries Summary 1, which joins it to the last entry.
    for (const auto& [account, row] : summary) {
        document->summary.append({qint64(1), qint64(account), row.description, QVariant::fromValue(row.debit),
                                  QVariant::fromValue(row.credit)});
        // These totals add only matched lines, so they can differ from the journal totals, which
        // add the stored header totals.
        summaryDebit += row.debit;
        summaryCredit += row.credit;
    }
    // With no entries, no row carries the flag, so the summary has no entry to print under.
    document->lines.linkTo(document->entries, QStringLiteral("Entry"), QStringLiteral("Entry"));
    document->summary.linkTo(document->entries, QStringLiteral("Summary"), QStringLiteral("Summary"));

    report::ReportDefinition& report = document->report;
    report.master = &document->entries;
    Band& header = reportform::setUpReport(report, heading, l10n::text("General Journal", "Journal Général"));
    // The period label sits at the heading height, the column headings 20 below it, and the header
    // ends 40 below the heading lines.
    const double top = reportform::HeadingLinesHeight;
    // Shows p as parsed, not the text as typed.
    header.addLabel("PeriodShow", l10n::text("Period : %1", "Période : %1").arg(p), at(0, top, 200));
    const FontSpec bold{QStringLiteral("Arial"), 8, true};
    // The Debit and Credit columns at 525 and 625, 95 wide, are the same positions used by every
    // amount further down.
    const struct {
        const char* name;
        l10n::Text caption;
        double left;
        double width;
        bool right;
    } headings[] = {{"DateHeading", {"Date", "Date"}, 0, 70, false},
                    {"ReferenceHeading", {"Reference", "Réference"}, 75, 110, false},
                    {"DescriptionHeading", {"Description", "Description"}, 190, 240, false},
                    {"TypeHeading", {"Type", "Type"}, 435, 90, false},
                    {"DebitHeading", {"Debit", "Débit"}, 525, 95, true},
                    {"CreditHeading", {"Credit", "Crédit"}, 625, 95, true}};
    for (const auto& h : headings) {
        auto& label = header.addLabel(h.name, h.caption(), at(h.left, top + 20, h.width));
        label.font = bold;
        if (h.right)
            label.alignment = Qt::AlignRight;
    }
    header.height = top + 40;

    Band& detail = report.detail();
    detail.height = 18;
    detail.addDataText("Jglh_date", "Jglh_date", at(0, 2, 70));
    detail.addDataText("Jglh_reference", "Jglh_reference", at(75, 2, 110));
    detail.addDataText("QRMemo1", "Jglh_memo", at(190, 2, 240)).stretch = true;
    detail.addDataText("Jglh_type", "Jglh_type", at(435, 2, 90));

    auto& lines = report.addSubDetail(QStringLiteral("Lines"), document->lines);
    lines.header->height = 16;
    lines.header->addLabel("AccountHeading", l10n::text("Account", "Compte"), at(20, 0, 80)).font = bold;
    lines.header->addLabel("AccountDescriptionHeading", l10n::text("Account Description", "Description du compte"),
                           at(105, 0, 300)).font = bold;
    lines.band->height = 16;
    lines.band->addDataText("Jgld_account", "Jgld_account", at(20, 0, 80));
    lines.band->addDataText("Glm_description", "Glm_description", at(105, 0, 360));
    amountText(*lines.band, "Jgld_debit", 525, 0);
    amountText(*lines.band, "Jgld_credit", 625, 0);
    lines.footer->height = 22;
    lines.footer->addLabel("TransactionTotalLabel", l10n::text("Transaction total", "Total des transactions"),
                           at(300, 3, 200)).font = bold;
    // Transaction totals show the entry's stored Jglh_tot_debit and Jglh_tot_credit, not sums of
    // the printed lines.
    const int entryDebit = document->entries.fieldIndex(QStringLiteral("Jglh_tot_debit"));
    const int entryCredit = document->entries.fieldIndex(QStringLiteral("Jglh_tot_credit"));
    for (const auto& [name, field, left] : {std::tuple{"TransactionDebit", entryDebit, 525.0},
                                            std::tuple{"TransactionCredit", entryCredit, 625.0}}) {
        // The lambda keeps the source pointer and column index, so it reads whichever entry row is
        // current when the footer prints.
        auto& amount = lines.footer->addCalcText(name, [source = &document->entries, field] { return source->value(field); },
                                                 at(left, 3, 95));
        amount.alignment = Qt::AlignRight;
        amount.mask = Amount;
    }

    // Under the last entry: the journal's totals, then on a new page the summary by account.
    auto& accounts = report.addSubDetail(QStringLiteral("AccountSummary"), document->summary);
    accounts.header->height = 26;
    accounts.header->addLabel("JournalTotalLabel", l10n::text("Total for the journal", "Total du journal"),
                              at(300, 6, 200)).font = bold;
    // The journal totals sit in the summary sub-detail's header, which prints once under the last
    // entry.
    totalText(*accounts.header, "JournalDebit", journalDebit, 525, 6);
    totalText(*accounts.header, "JournalCredit", journalCredit, 625, 6);
    Band& summaryHeader = accounts.header->child();
    // Starting a new page here keeps the journal totals with the entries and puts the account
    // headings at the top of the summary page.
    summaryHeader.forceNewPage = true;
    summaryHeader.height = 20;
    const FontSpec underlined{QStringLiteral("Arial"), 8, true, false, true};
    summaryHeader.addLabel("SummaryAccountHeading", l10n::text("Account", "# Compte"), at(0, 0, 80)).font = underlined;
    summaryHeader.addLabel("SummaryDescriptionHeading", l10n::text("Description", "Description"), at(90, 0, 300)).font =
        underlined;
    for (const auto& [name, caption, left] : {std::tuple{"SummaryDebitHeading", l10n::Text{"Debit", "Débit"}, 525.0},
                                              std::tuple{"SummaryCreditHeading", l10n::Text{"Credit", "Crédit"}, 625.0}}) {
        auto& label = summaryHeader.addLabel(name, caption(), at(left, 0, 95));
        label.font = underlined;
        label.alignment = Qt::AlignRight;
    }
    accounts.band->height = 16;
    accounts.band->addDataText("Tmp_account", "Tmp_account", at(0, 0, 80));
    accounts.band->addDataText("Tmp_desc", "Tmp_desc", at(90, 0, 420));
    // Summary amounts switch to the Total mask, with its dollar sign, to match the journal and
    // summary totals.
    amountText(*accounts.band, "Tmp_debit", 525, 0).mask = Total;
    amountText(*accounts.band, "Tmp_credit", 625, 0).mask = Total;
    accounts.footer->height = 26;
    accounts.footer->addShape("SummaryDebitRule", report::ShapeKind::HorizontalLine, at(525, 0, 95, 3));
    accounts.footer->addShape("SummaryCreditRule", report::ShapeKind::HorizontalLine, at(625, 0, 95, 3));
    totalText(*accounts.footer, "SummaryDebit", summaryDebit, 525, 6);
    totalText(*accounts.footer, "SummaryCredit", summaryCredit, 625, 6);
    return document;
}

} // namespace tamdesk::gl
