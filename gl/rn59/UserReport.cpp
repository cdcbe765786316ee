/*
 * Builds a user-defined list report from one definition row. It first checks that the columns fit
 * the page, then opens the domain's company table through a dataset and installs the calculated
 * fields and the record filter that carry the typed criteria. Each column whose field the source
 * knows becomes a heading in the page header and a data item in the detail band, and a totalled
 * column also gets a sum, a rule and a total in the summary. The Reading the document owns keeps
 * the dataset, its source and any second dataset alive as long as the report, because the
 * installed callbacks and items point into them.
 */
#include "UserReport.h"
#include "kit/core/CodeRange.h"
#include "kit/core/WholeNumber.h"

#include "ColumnPlacement.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "kit/core/FieldInput.h"
#include "core/MoneyMetaType.h"
#include "l10n/Formatter.h"
#include "l10n/Text.h"
#include "report/DatasetSource.h"
#include "report/Sum.h"

#include <array>
#include <optional>

namespace tamdesk::gl {

using report::Band;
using report::ReportItem;

std::optional<ReportDomain> reportDomainOf(const QString& selector)
{
    if (selector.isEmpty() || selector == QLatin1String("gl"))
        return ReportDomain::Accounts;
    if (selector == QLatin1String("ar"))
        return ReportDomain::Clients;
    if (selector == QLatin1String("ap"))
        return ReportDomain::Suppliers;
    if (selector == QLatin1String("pa"))
        return ReportDomain::Employees;
    return std::nullopt;
}

bool territoryMatches(const QString& pattern, const QString& territory)
{
    for (int i = 0; i < 3; ++i) {
        const QChar want = i < pattern.size() ? pattern[i] : QChar();
        const QChar have = i < territory.size() ? territory[i] : QChar();
        if (want != QLatin1Char('?') && want != have)
            return false;
    }
    return true;
}

// An item passes a type whose first letter, compared case-sensitively, is one of its letters: item
// 2 takes P or L and item 5 takes E or D. An empty type passes only item 0 or an item outside 1 to
// 5.
bool accountTypeMatches(int item, const QString& type)
{
    const auto begins = [&](const char* letters) {
        for (const char* letter = letters; *letter; ++letter)
            if (type.startsWith(QLatin1Char(*letter)))
                return true;
        return false;
    };
    switch (item) {
    case 1: return begins("A");
    case 2: return begins("PL");
    case 3: return begins("C");
    case 4: return begins("R");
    case 5: return begins("ED");
    default: return true;
    }
}

namespace {

// Text the parser refuses and text that parses to null both give nothing, which the callers turn
// into the default bound.
std::optional<db::Money> typedAmount(const QString& typed)
{
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Money, typed);
    if (!input.accepted() || input.value.isNull())
        return std::nullopt;
    return input.value.toMoney();
}

} // namespace

// "200" stays "200", while "abc" or an empty edit gives "0" as a lower bound and "999999999" as an
// upper one.
QString ytdBoundText(const QString& typed, YtdBound bound)
{
    if (typedAmount(typed))
        return typed;
    return bound == YtdBound::Lower ? QStringLiteral("0") : QStringLiteral("999999999");
}

// The upper default is 999,999,999 whole units, multiplied by Money's scale into its raw form.
db::Money ytdBoundAmount(const QString& typed, YtdBound bound)
{
    return typedAmount(typed).value_or(bound == YtdBound::Lower ? db::Money() : db::Money::fromRaw(999'999'999 * db::Money::scale));
}

// Emptiness is tested on the trimmed texts, but the texts are compared as given, case-sensitively:
// "E03" before "E01" is crossed, while an empty upper bound never is.
bool employeeBoundsCrossed(const QString& from, const QString& to)
{
    return !from.trimmed().isEmpty() && !to.trimmed().isEmpty() && QString::compare(from, to, Qt::CaseSensitive) > 0;
}

// The table is declared before the source so that it exists when the source is built over it.
// Members are destroyed in reverse, so the source goes before the table it reads. netPay is set
// only for employees.
struct UserReportDocument::Reading {
    explicit Reading(db::Database& company) : table(company), source(table) {}
    db::Dataset table;
    report::DatasetSource source;
    std::unique_ptr<db::Dataset> netPay;
};

// Defined here, where Reading is complete, because destroying the unique_ptr member needs the full
// type.
UserReportDocument::~UserReportDocument() = default;

namespace {

struct DomainTable {
    const char* table;
    std::array<const char*, 5> indexes; // by sort item; empty: the primary index
};

// For clients and suppliers, sort item 0 is the primary index. Employees and accounts get an array
// of null pointers, which the sort step reads only for clients and suppliers. Any unlisted value
// falls back to glm.
DomainTable domainTable(ReportDomain domain)
{
    switch (domain) {
    case ReportDomain::Clients: return {"cli", {"", "cliname", "clislsm", "clitel", "CliTerr"}};
    case ReportDomain::Suppliers: return {"sup", {"", "Supname", "Suptel", "SupTerr", ""}};
    case ReportDomain::Employees: return {"emp", {}};
    case ReportDomain::Accounts: break;
    }
    return {"glm", {}};
}

QString textOf(db::Dataset& table, const char* field)
{
    return QString::fromStdString(table.field(field).asText());
}

// Each total sums fourteen period fields whose names join a prefix and a number, for example
// Glm_current1 through Glm_current14 for Glm_tot_ytd. The fields are added before buildUserReport
// opens the table.
void installAccountRules(db::Dataset& table, const AccountCriteria& criteria)
{
    for (const char* name : {"Glm_tot_ytd", "Glm_tot_budget", "Glm_tot_ly"})
        table.addCalculatedField({name, db::FieldType::Money, 0, false, db::FieldKind::Calculated});
    table.onCalcFields = [](db::Dataset& accounts) {
        const std::pair<const char*, const char*> sums[] = {
            {"Glm_tot_ytd", "Glm_current"}, {"Glm_tot_budget", "Glm_budget"}, {"Glm_tot_ly", "Glm_ly"}};
        for (const auto& [total, prefix] : sums) {
            db::Money sum;
            for (int period = 1; period <= 14; ++period)
                sum += accounts.field(prefix + std::to_string(period)).asMoney();
            accounts.field(total).setAsMoney(sum);
        }
    };
    // The range and the criteria are copied into the filter lambda, so they outlive this call. A
    // record passes when its account, read as an integer, is in the range and its type passes the
    // item.
    const kitcore::CodeRange range = kitcore::codeRange(criteria.fromAccount, criteria.toAccount);
    table.onFilterRecord = [=](db::Dataset& accounts) {
        if (!range.contains(accounts.field("Glm_account").asInteger()))
            return false;
        return accountTypeMatches(criteria.accountType, textOf(accounts, "Glm_type"));
    };
}

struct PartyFields {
    const char* code;
    const char* salesrep; // null: no salesrep rule
    const char* lastDate;
    const char* ytd;
    const char* balance;
    const char* territory;
};

// The bounds are worked out once and captured by value with the field names, so no text is parsed
// per record. A record must pass every rule in turn, and the year-to-date bounds are inclusive.
void installPartyRules(db::Dataset& table, const PartyCriteria& criteria, const PartyFields& f)
{
    const db::Money fromYtd = ytdBoundAmount(criteria.fromYtd, YtdBound::Lower);
    const db::Money toYtd = ytdBoundAmount(criteria.toYtd, YtdBound::Upper);
    const kitcore::TextRange codes = kitcore::textRange(criteria.fromCode, criteria.toCode);
    const kitcore::TextRange salesreps = kitcore::textRange(criteria.fromSalesrep, criteria.toSalesrep);
    table.onFilterRecord = [=](db::Dataset& parties) {
        if (!codes.contains(textOf(parties, f.code)))
            return false;
        if (f.salesrep && !salesreps.contains(textOf(parties, f.salesrep)))
            return false;
        // An invalid bound stands for today. A record whose last date gives no valid variant is
        // dropped whenever the range is on. With 01/01/2026 to 31/12/2026, a last sale on
        // 2025-06-15 fails.
        if (criteria.dateRange) {
            const QDate now = QDate::currentDate();
            const QDate from = criteria.fromLastDate.isValid() ? criteria.fromLastDate : now;
            const QDate to = criteria.toLastDate.isValid() ? criteria.toLastDate : now;
            const db::Value last = parties.field(f.lastDate).value();
            const QVariant date = report::DatasetSource::toVariant(last);
            if (!date.isValid() || date.toDate() < from || date.toDate() > to)
                return false;
        }
        const db::Money ytd = parties.field(f.ytd).asMoney();
        if (ytd < fromYtd || ytd > toYtd)
            return false;
        if (!criteria.printZeroBalance && parties.field(f.balance).asMoney() == db::Money())
            return false;
        return criteria.territoryPattern.isEmpty()
            || territoryMatches(criteria.territoryPattern, textOf(parties, f.territory));
    };
}

// The second dataset on Pntrx is owned by reading, so it lives as long as the report. Each
// employee's code is looked up as that table's key, and the default Money is kept when nothing is
// found.
void installEmployeeRules(db::Database& company, UserReportDocument::Reading& reading, const EmployeeCriteria& criteria)
{
    db::Dataset& table = reading.table;
    table.addCalculatedField({"Emp_Net", db::FieldType::Money, 0, false, db::FieldKind::Calculated});
    reading.netPay = std::make_unique<db::Dataset>(company);
    reading.netPay->setTableName("Pntrx");
    try {
        reading.netPay->open();
    } catch (const std::exception&) {
        reading.netPay.reset(); // no net pay written yet: every employee's net is 0
    }
    // The pointer is null when Pntrx failed to open, so each record checks it before the lookup.
    db::Dataset* netPay = reading.netPay.get();
    table.onCalcFields = [netPay](db::Dataset& employees) {
        db::Money net;
        if (netPay && netPay->findKey({employees.field("Emp_Code").value()}))
            net = netPay->field("Pntrx_salaire_net").asMoney();
        employees.field("Emp_Net").setAsMoney(net);
    };
    const kitcore::TextRange codes = kitcore::textRange(criteria.fromEmployee.trimmed(), criteria.toEmployee.trimmed());
    table.onFilterRecord = [=](db::Dataset& employees) { return codes.contains(textOf(employees, "Emp_Code")); };
}

// The fields whose heading and data print right-aligned, by domain (names compared exactly).
bool rightAligned(ReportDomain domain, const QString& field)
{
    static const QStringList accountsLeft = {"Glm_account", "Glm_type", "Glm_description"};
    static const QStringList clientsRight = {"cli_credit_limit", "cli_discount", "cli_current_bal",
                                             "cli_sales_mth", "cli_last_sale", "cli_sales_ytd"};
    static const QStringList suppliersRight = {"Sup_credit_limit", "Sup_pmt_discount", "Sup_purch_discount",
                                               "Sup_current_bal", "Sup_purch_mth", "Sup_last_purch", "Sup_purch_ytd"};
    static const QStringList employeesLeft = {
        "Emp_Code", "Emp_Name", "Emp_Adr1", "Emp_Adr2", "Emp_City", "Emp_Province", "Emp_Prov_Code",
        "Emp_Postal_Code", "Emp_Telephone", "Emp_Occupation", "Emp_Sin", "Emp_Birth_Date", "Emp_Start_Date",
        "Emp_End_Date", "Emp_Pension", "Emp_Dept", "Emp_Bank_Accnt", "Emp_Active", "Emp_Fixed_Calc",
        "Emp_Current_Position", "Emp_Vacation_Entitle", "Emp_Next_Review", "Emp_Prev_Review"};
    // Accounts and employees list the fields that stay left, so calculated totals such as
    // Glm_tot_ytd and Emp_Net print right. Clients and suppliers list the fields that go right, so
    // any field not named prints left.
    switch (domain) {
    case ReportDomain::Accounts: return !accountsLeft.contains(field);
    case ReportDomain::Clients: return clientsRight.contains(field);
    case ReportDomain::Suppliers: return suppliersRight.contains(field);
    case ReportDomain::Employees: return !employeesLeft.contains(field);
    }
    return false;
}

// A column's detail text. An amount prints as its currency field shows it: the regional currency
// symbol and sign, thousands separated, two decimals.
ReportItem& addColumnData(Band& detail, UserReportDocument::Reading& reading, const QString& name, int index,
                          QRectF geometry)
{
    // The source's index of the field, which buildUserReport has already found non-negative, is
    // used as the dataset's field position as well.
    const db::Field& field = *reading.table.fields()[size_t(index)];
    if (field.type() != db::FieldType::Money)
        return detail.addDataText(name, QString::fromStdString(field.name()), geometry);
    // The formatter is copied into the lambda, which reads the current record's value each time it
    // prints; a null or invalid amount prints nothing.
    return detail.addCalcText(
        name,
        [source = &reading.source, index, formatter = l10n::Formatter()]() -> QVariant {
            const QVariant amount = source->value(index);
            if (!amount.isValid() || amount.isNull())
                return {};
            return formatter.formatCurrency(amount.value<db::Money>());
        },
        geometry);
}

QString leftOutText(const std::string& field)
{
    return l10n::text("The field %1 does not exist in this ledger; its column is not printed.",
                      "Le champ %1 n'existe pas dans ce grand livre; sa colonne n'est pas imprimée.")
        .arg(QString::fromStdString(field));
}

} // namespace

// Everything is set up before any page prints. The column check comes before any table opens, and
// the rules are installed before the dataset opens.
std::unique_ptr<UserReportDocument> buildUserReport(db::Database& company, ReportDomain domain,
                                                    const ReportDefinitionRow& definition, const ReportCriteria& criteria,
                                                    const reportform::ReportHeading& heading)
{
    // Columns no page can hold (a definition made elsewhere than in the designer) would take the run
    // minutes and memory without printing anything readable.
    const ReadLayout layout = readLayout(definition.layout);
    if (!pageHolds(layout.columns, definition.portrait))
        throw RefusedDefinition(tooManyColumnsMessage(definition.portrait));
    // The domain's table is read once, in order (the filter's count and the printing pass each
    // walk it forward): without a small page cache every page of it would stay in memory.
    company.setPageCacheSize(reportform::ReadOncePageCacheKiB);
    auto document = std::make_unique<UserReportDocument>(QStringLiteral("User report"));
    // Attached before the rules are installed, because the rules and the report items keep
    // pointers into it.
    document->reading = std::make_unique<UserReportDocument::Reading>(company);
    auto& reading = *document->reading;
    const DomainTable table = domainTable(domain);
    reading.table.setTableName(table.table);
    switch (domain) {
    case ReportDomain::Accounts:
        installAccountRules(reading.table, criteria.accounts);
        break;
    case ReportDomain::Clients:
        installPartyRules(reading.table, criteria.parties,
                          {"Cli_code", "Cli_salesrep", "Cli_date_last_sale", "Cli_sales_ytd", "Cli_current_bal", "Cli_terr"});
        break;
    case ReportDomain::Suppliers:
        installPartyRules(reading.table, criteria.parties,
                          {"Sup_code", nullptr, "Sup_date_last_purch", "Sup_purch_ytd", "Sup_current_bal", "Sup_terr"});
        break;
    case ReportDomain::Employees:
        installEmployeeRules(company, reading, criteria.employees);
        break;
    }
    // Sort item 0, an item outside the array, or an empty name keeps the primary index; for
    // suppliers item 4 is empty.
    const int sort = criteria.parties.sort;
    if (domain == ReportDomain::Clients || domain == ReportDomain::Suppliers)
        if (sort > 0 && sort < int(table.indexes.size()) && *table.indexes[sort])
            reading.table.setIndexName(table.indexes[sort]);
    reading.table.setFiltered(true);
    reading.table.open();

    report::ReportDefinition& report = document->report;
    report.master = &reading.source;
    report.printIfEmpty = false;
    report.page.orientation = definition.portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    Band& header = reportform::setUpReport(report, heading, QString());
    // The runner's page header words its date, time and page its own way.
    header.item(QStringLiteral("QRSysData1"))->caption = QStringLiteral("Date   %1");
    header.item(QStringLiteral("QRSysData2"))->caption = l10n::text("Time: %1", "Heure : %1");
    if (ReportItem* page = header.item(QStringLiteral("QRSysData3")))
        page->caption = QStringLiteral("Page %1");
    const report::FontSpec titleFont{QStringLiteral("Arial"), 8, true};
    // Each title's slot fixes its line, 20 below the previous one, so an empty second title leaves
    // a gap. The fourth title spans HeadingLinesHeight + 60 to + 76.
    for (int i = 0; i < 4; ++i)
        if (!definition.titles[i].isEmpty()) {
            auto& title = header.addLabel(QStringLiteral("QRTitle%1").arg(i + 1), definition.titles[i],
                                          QRectF(0, reportform::HeadingLinesHeight + 20.0 * i, reportform::printableWidth(report), 16));
            title.alignment = Qt::AlignHCenter;
            title.font = titleFont;
        }
    // The headings start 84 below the heading lines, past the fourth title's bottom at 76.
    const double headingsTop = reportform::HeadingLinesHeight + 84;
    header.height = headingsTop + 20;

    for (const LayoutWarning& warning : layout.warnings)
        document->warnings << layoutWarningText(warning);
    Band& detail = report.detail();
    detail.height = 20;
    Band& summary = report.summary();
    summary.height = 80;
    const report::FontSpec headingFont{QStringLiteral("Arial"), 8, true, false, true};
    // Only printed columns are counted, so Heading1, Heading2 and the others have no gaps when a
    // column is left out.
    int columnNumber = 0;
    for (const ReportColumn& column : layout.columns) {
        const QString field = QString::fromStdString(column.field);
        const int index = reading.source.fieldIndex(field);
        if (index < 0) {
            document->warnings << leftOutText(column.field);
            continue;
        }
        ++columnNumber;
        const Qt::Alignment alignment = rightAligned(domain, field) ? Qt::AlignRight : Qt::AlignLeft;
        auto& caption = header.addLabel(QStringLiteral("Heading%1").arg(columnNumber), QString::fromStdString(column.heading),
                                        QRectF(column.left, headingsTop, column.width, 16));
        caption.font = headingFont;
        caption.alignment = alignment;
        addColumnData(detail, reading, QStringLiteral("Data%1").arg(columnNumber), index, QRectF(column.left, 2, column.width, 16))
            .alignment = alignment;
        if (!column.total)
            continue;
        // The total reads its sum by reference, so it relies on the sum staying where addSum put
        // it. The total's fixed dollar mask ignores the regional format that the data cells use.
        report::Sum& sum = report.addSum([source = &reading.source, index] { return source->value(index); }, detail);
        summary.addShape(QStringLiteral("Rule%1").arg(columnNumber), report::ShapeKind::HorizontalLine,
                         QRectF(column.left, 2, column.width, 5));
        auto& total = summary.addCalcText(QStringLiteral("Total%1").arg(columnNumber), [&sum] { return sum.total(); },
                                          QRectF(column.left, 8, column.width, 16));
        total.alignment = Qt::AlignRight;
        total.mask = QStringLiteral("$###,###,##0.00");
    }
    // A sum of 1 per detail record counts the records the filter passed.
    report::Sum& count = report.addSum([] { return QVariant(qint64(1)); }, detail);
    summary.addLabel(QStringLiteral("Qrtotlabel"), l10n::text("Number of records printed", "Nombre de fiches imprimés"),
                     QRectF(0, 56, 200, 16));
    summary.addCalcText(QStringLiteral("RecordCount"), [&count] { return count.total(); }, QRectF(205, 56, 80, 16));
    return document;
}

} // namespace tamdesk::gl
