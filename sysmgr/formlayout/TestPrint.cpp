/*
 * Builds the designers' three test prints, one per kind of form. Each constructor checks the page
 * first. It then reads the sample tables into memory and adds the fields the labels need that the
 * tables lack, such as computed figures and join keys. The rows are wrapped as report sources,
 * which keep stores in the print so the report's pointers to them outlive the constructor. Last,
 * it sizes the bands from the page and places the layout's labels through rules.source, which maps
 * each source name a label uses to one of these sources.
 */
#include "TestPrint.h"

#include "LayoutPrint.h"
#include "SampleCheques.h"
#include "StatementFigures.h"
#include "kit/core/AmountInWords.h"
#include "core/MoneyMetaType.h"
#include "core/Text.h"
#include "report/Units.h"

namespace tamdesk::formlayout {

namespace {

// Every detail or second-stub row prints at this one fixed height, whatever the page row says.
constexpr double detailRowHeight = report::inches(detailRowInches);

// A field the table lacks reads as an empty QVariant instead of failing.
QVariant at(const TableRows& rows, std::size_t row, const QString& field)
{
    const int index = rows.field(field);
    return index < 0 ? QVariant() : rows.rows[row][std::size_t(index)];
}

// Adds computed fields to every row (blank until the caller sets them).
void addFields(TableRows& rows, const QStringList& fields)
{
    // New fields follow the table's own, and each row grows to match, its new cells empty.
    rows.fields << fields;
    for (auto& row : rows.rows)
        row.resize(std::size_t(rows.fields.size()));
}

void set(TableRows& rows, std::size_t row, const QString& field, QVariant value)
{
    // The field must exist; each call follows addFields for that field.
    rows.rows[row][std::size_t(rows.field(field))] = std::move(value);
}

// A field made of two fields, to join rows on both.
void addJoinKey(TableRows& rows, const QString& key, const QString& first, const QString& second)
{
    addFields(rows, {key});
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        set(rows, i, key, at(rows, i, first).toString() + u'\x1f' + at(rows, i, second).toString());
}

void addLayout(const FormLayout& layout, report::Band& header, report::Band& detail, report::Band& footer,
               const PrintRules& rules)
{
    for (const LayoutLabel& label : layout.labels) {
        // Header labels go to the first band, detail labels to the second and all others to the
        // third; which report bands these are differs by form.
        report::Band& band = label.section == Section::Header ? header : label.section == Section::Detail ? detail : footer;
        addLayoutLabel(band, label, rules);
    }
    // A cheque print leaves out the picture; statements and documents show it in the header band.
    if (layout.picture && rules.kind != FormKind::Cheque)
        addLayoutPicture(header, *layout.picture);
}

std::vector<qint64> integers(const TableRows& rows, const QStringList& fields)
{
    std::vector<qint64> values;
    for (const QString& field : fields)
        values.push_back(rows.rows.empty() ? 0 : at(rows, 0, field).toLongLong());
    return values;
}

std::unique_ptr<RowLookup> companyRow(const TestPrintData& data)
{
    const int company = data.companyNumber;
    // The lookup's key never changes, so every page shows the same company.
    return std::make_unique<RowLookup>(readTable(data.dataRoot, "comp"), "Comp_Code",
                                       [company] { return QVariant(qint64(company)); });
}

} // namespace

report::DataSource& TestPrint::keep(std::unique_ptr<report::DataSource> source)
{
    // The reference stays valid as sources_ grows because it points at the owned object, not the
    // vector's slot.
    sources_.push_back(std::move(source));
    return *sources_.back();
}

StatementTestPrint::StatementTestPrint(const TestPrintData& data, const FormLayout& layout, const PageSizes& page)
{
    // The page is checked before any table is read, so an unprintable page raises CannotPrint
    // without touching the data.
    requirePrintablePage(statementLayout(), page);
    TableRows clients = readTable(data.dataRoot, "testcli");
    addFields(clients, {"Cli_date", "Cli_page"});
    for (std::size_t i = 0; i < clients.rows.size(); ++i) {
        set(clients, i, "Cli_date", data.now.date());
        set(clients, i, "Cli_page", qint64(1));
    }
    TableRows transactions = readTable(data.dataRoot, "testcar");
    addFields(transactions, {"car_debit", "car_credit", "car_balance", "car_days", "Car_Interest"});
    // The aging limits come from the company's control table, while the sample rows come from the
    // data root.
    const auto limits = integers(readTable(data.company, "ctrl"),
                                 {"Ctrl_ar_days1", "Ctrl_ar_days2", "Ctrl_ar_days3", "Ctrl_ar_days4"});

    TableRows totals;
    totals.fields = {"Cli_code", "curr_1", "curr_2", "curr_3", "curr_4", "curr_5", "Curr_6", "Curr_7"};
    for (std::size_t c = 0; c < clients.rows.size(); ++c) {
        const QString client = at(clients, c, "Cli_code").toString();
        std::vector<std::size_t> mine;
        std::vector<ReceivableRow> rows;
        // Each client's rows keep table order, and mine records where each one sits.
        for (std::size_t t = 0; t < transactions.rows.size(); ++t) {
            if (at(transactions, t, "Car_client").toString() != client)
                continue;
            mine.push_back(t);
            rows.push_back({at(transactions, t, "Car_invoice").toString(), at(transactions, t, "Car_date").toDate(),
                            at(transactions, t, "Car_du_date").toDate(), at(transactions, t, "Car_type").toString(),
                            at(transactions, t, "Car_amount").value<db::Money>()});
        }
        const Statement statement = computeStatement(rows, {limits[0], limits[1], limits[2], limits[3]}, data.now);
        for (std::size_t i = 0; i < mine.size(); ++i) {
            // computeStatement returns one line per row in the order given, so line i belongs to
            // transaction row mine[i].
            const StatementLine& line = statement.lines[i];
            set(transactions, mine[i], "car_debit", QVariant::fromValue(line.debit));
            set(transactions, mine[i], "car_credit", QVariant::fromValue(line.credit));
            set(transactions, mine[i], "car_balance", QVariant::fromValue(line.balance));
            set(transactions, mine[i], "car_days", line.days);
            set(transactions, mine[i], "Car_Interest", QVariant::fromValue(line.interest));
        }
        // The row follows totals.fields: client code, the five periods (curr_1 to curr_5), the
        // total (Curr_6) and the interest (Curr_7).
        std::vector<QVariant> row{client};
        for (const db::Money& period : statement.totals.periods)
            row.push_back(QVariant::fromValue(period));
        row.push_back(QVariant::fromValue(statement.totals.total));
        row.push_back(QVariant::fromValue(statement.totals.interest));
        totals.rows.push_back(std::move(row));
    }

    auto& clientSource = keep(memorySource(clients));
    auto transactionSource = memorySource(transactions);
    // Linked on the client code, the transactions show only the current client's rows as the
    // sub-detail walks them.
    transactionSource->linkTo(clientSource, "Cli_code", "Car_client");
    auto& transactionRows = keep(std::move(transactionSource));
    // The lookup asks the master for its current client, so totals labels read that client's
    // figures.
    auto& totalsRow = keep(std::make_unique<RowLookup>(std::move(totals), "Cli_code",
                                                       [&clientSource] { return clientSource.value("Cli_code"); }));
    auto& company = keep(companyRow(data));

    report_.name = "Thx49_qrfrm1";
    report_.master = &clientSource;
    report_.printIfEmpty = false;
    applyPage(report_, page);
    // The report's detail band, printed once per client, is the statement header; the transactions
    // are a sub-detail under it, and the footer is a page footer.
    report::Band& header = report_.detail();
    header.height = report::inches(page.headerLength);
    auto& detail = report_.addSubDetail("Detail_band", transactionRows);
    detail.band->height = detailRowHeight;
    report::Band& footer = report_.pageFooter();
    footer.height = report::inches(page.footerLength);

    PrintRules rules;
    rules.kind = FormKind::Statement;
    // Names a label may use for its source; any other name gives nullptr.
    rules.source = [&](const QString& name) -> report::DataSource* {
        if (name == "company")
            return &company;
        if (name == "client")
            return &clientSource;
        if (name == "transaction")
            return &transactionRows;
        if (name == "totals")
            return &totalsRow;
        return nullptr;
    };
    addLayout(layout, header, *detail.band, footer, rules);
}

ChequeTestPrint::ChequeTestPrint(const TestPrintData& data, const FormLayout& layout, const PageSizes& page)
{
    requirePrintablePage(chequeLayout(), page);
    // Read in ChequeName index order, so each payee's lines are adjacent, as sampleCheques needs
    // for one cheque per payee.
    TableRows lines = readTable(data.dataRoot, "tstcheque", "ChequeName");
    addFields(lines, {"Cheque_net"});
    std::vector<SampleLine> sample;
    for (std::size_t i = 0; i < lines.rows.size(); ++i) {
        const auto amount = at(lines, i, "Cheque_montant").value<db::Money>();
        const auto discount = at(lines, i, "Cheque_esc").value<db::Money>();
        set(lines, i, "Cheque_net", QVariant::fromValue(amount - discount));
        sample.push_back({at(lines, i, "Cheque_nom").toString(), at(lines, i, "Cheque_cheque").toString(), amount,
                          discount});
    }
    // The next sample number comes from the data root's control table, not the company's; an empty
    // table gives 0.
    const qint64 nextNumber = integers(readTable(data.dataRoot, "ctrl"), {"Ctrl_ap_chqno1"})[0];

    TableRows cheques;
    cheques.fields = {"Chequen_fou",  "Chequen_nom",  "Chequen_print_date", "Chequen_adr1",    "Chequen_adr2",
                      "Chequen_city", "Chequen_code_postal", "Chequen_prov",   "Chequen_country",
                      "Chequen_cheque", "Chequen_montant",  "Chequen_amount_desc"};
    for (const SampleCheque& cheque : sampleCheques(sample, nextNumber)) {
        const auto words = kit::AmountInWords(cheque.amount, data.languageId, {"Dollars", "Cents"},
                                              kit::ZeroAmount::Empty);
        // When words holds a result it could not write, the print stops with its refusal; with no
        // result the amount in words stays blank.
        if (words && !words->written())
            throw CannotPrint(words->refusal);
        // Address fields come from the cheque's first line only.
        const auto line = [&](const char* field) { return at(lines, cheque.firstLine, field); };
        cheques.rows.push_back({line("Cheque_fou"), cheque.payee, data.now.date(), line("Cheque_adr1"), line("Cheque_adr2"),
                                line("Cheque_city"), line("Cheque_code_postal"), line("Cheque_prov"),
                                line("Cheque_country"), cheque.number, QVariant::fromValue(cheque.amount),
                                words ? words->text : QString()});
    }

    auto& chequeSource = keep(memorySource(cheques));
    auto lineSource = memorySource(lines);
    // Lines link to cheques by payee name, so each cheque's second stub lists that payee's lines.
    lineSource->linkTo(chequeSource, "Chequen_nom", "Cheque_nom");
    auto& lineRows = keep(std::move(lineSource));

    report_.name = "Thx50_qrfrm1";
    report_.master = &chequeSource;
    report_.printIfEmpty = false;
    applyPage(report_, page);
    // The page header is the first stub, the report's detail is the cheque itself, on a new page
    // for each cheque, and the lines form the second stub.
    report::Band& firstStub = report_.pageHeader();
    firstStub.height = report::inches(page.headerLength);
    report::Band& cheque = report_.detail();
    cheque.height = report::inches(page.detailLength);
    cheque.forceNewPage = true;
    auto& secondStub = report_.addSubDetail("Stub2_band", lineRows);
    secondStub.band->height = detailRowHeight;

    PrintRules rules;
    rules.kind = FormKind::Cheque;
    rules.dataWidth = 73;
    rules.source = [&](const QString& name) -> report::DataSource* {
        if (name == "cheque")
            return &chequeSource;
        if (name == "line")
            return &lineRows;
        return nullptr;
    };
    addLayout(layout, firstStub, cheque, *secondStub.band, rules);
}

DocumentTestPrint::DocumentTestPrint(const TestPrintData& data, const FormLayout& layout, const PageSizes& page)
{
    requirePrintablePage(documentLayout(data.documentType), page);
    TableRows headers = readTable(data.dataRoot, "tstfahdr");
    addFields(headers, {"Fahdr_comments"});
    for (std::size_t i = 0; i < headers.rows.size(); ++i)
        set(headers, i, "Fahdr_comments", db::cutToCharacters(at(headers, i, "Fahdr_memo").toString(), 40));
    addJoinKey(headers, "Document_key", "Fahdr_doc", "Fahdr_invoice");
    TableRows lines = readTable(data.dataRoot, "tstfadet");
    addJoinKey(lines, "Document_key", "Fadet_doc", "Fadet_invoice");
    TableRows products = readTable(data.dataRoot, "tstivprod");
    addJoinKey(products, "Product_key", "Ivprod_line_code", "Ivprod_item_code");
    TableRows control = readTable(data.company, "ctrl");
    // The first field of the control table's first row is the fixed key of the control lookup; an
    // empty table gives an empty key, so control labels read blank.
    const QVariant controlKey = control.rows.empty() ? QVariant() : control.rows[0][0];

    auto& headerSource = keep(memorySource(headers));
    auto lineSource = memorySource(lines);
    lineSource->linkTo(headerSource, "Document_key", "Document_key");
    auto& lineRows = keep(std::move(lineSource));
    auto& client = keep(std::make_unique<RowLookup>(readTable(data.dataRoot, "testcli"), "Cli_code",
                                                    [&headerSource] { return headerSource.value("Fahdr_client"); }));
    auto& salesrep = keep(std::make_unique<RowLookup>(readTable(data.dataRoot, "tstslsm"), "Slsm_code",
                                                      [&headerSource] { return headerSource.value("Fahdr_slsm"); }));
    auto& product = keep(std::make_unique<RowLookup>(std::move(products), "Product_key", [&lineRows] {
        // Built from the current line the way addJoinKey built Product_key, so the lookup finds
        // that line's product.
        return QVariant(lineRows.value("Fadet_line_code").toString() + u'\x1f'
                        + lineRows.value("Fadet_item_code").toString());
    }));
    const QString controlField = control.fields.value(0);
    auto& controlRow = keep(std::make_unique<RowLookup>(std::move(control), controlField, [controlKey] { return controlKey; }));
    auto& company = keep(companyRow(data));

    report_.name = "Thx51_qrfrm1";
    report_.master = &headerSource;
    // A document print sets printIfEmpty, while the statement and cheque prints clear it.
    report_.printIfEmpty = true;
    applyPage(report_, page);
    report::Band& header = report_.detail();
    header.height = report::inches(page.headerLength);
    // Each document header starts a new page.
    header.forceNewPage = true;
    auto& detail = report_.addSubDetail("Detail_band", lineRows);
    detail.band->height = detailRowHeight;
    report::Band& footer = report_.pageFooter();
    footer.height = report::inches(page.footerLength);

    PrintRules rules;
    rules.kind = FormKind::Document;
    const DocumentSources sources{&headerSource, &lineRows, &client, &salesrep, &product, &controlRow, &company};
    rules.source = [&sources](const QString& name) { return sources.find(name); };
    addLayout(layout, header, *detail.band, footer, rules);
}

} // namespace tamdesk::formlayout
