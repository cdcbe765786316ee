// The register read back from its PDF, on both storages: each document's sums, the report's
// totals, total sales and the named payment kinds against sums read from the stored rows by an
// independent reader; which documents the ranges keep; the summary, history and client order.
#include "Register.h"

#include "DocumentCompany.h"
#include "ReportText.h"

#include "db/Value.h"
#include "l10n/LanguageManager.h"

#include "report/Run.h"

#include <QDir>
#include <QRegularExpression>

namespace tamdesk::inv::test {
namespace {

using db::Date;
using exporting::test::PrintedReport;
using exporting::test::printedText;

// The heading every register in these tests is built with.
const reportform::ReportHeading Heading{"Register Company", "ADMIN"};

// Seeds one company with invoices, an order and a history invoice, then checks the register's
// printed text against sums read back from the stored rows.
class RegisterTest : public DocumentCompanyTest {
protected:
    void SetUp() override
    {
        DocumentCompanyTest::SetUp();
        // When the base fixture skips the test, return before seeding any document.
        if (IsSkipped())
            return;
        // Invoice 9 for C1 pays by kinds 1, 2 and 3. The 99.00 paid by the unnamed second kind
        // lets the first test prove that such a kind prints no row.
        addDocument("1", "9", "C1", Date(2026, 3, 2), {{1, "10.00"}, {2, "99.00"}, {3, "5.00"}},
                    {{"AB ", "X1", "Blue widget", 2, 2, 10.0, 0, "20.00", "1.00", "1.50"},
                     // A comment: it ships nothing, and its amounts still count.
                     {"", "", "Thank you for your order", 0, 0, 0, 0, "5.00", "0.25", "0.00"}});
        // Numbers 10, 11, 12 and 100 sort before 9 as text, which the range cases rely on.
        addDocument("1", "10", "C10", Date(2026, 3, 3), {{1, "1.00"}},
                    {{"AC ", "X1", "Green widget", 3, 1, 3.333, 0, "3.33", "0.17", "0.33"}});
        // Invoice 95 pays by the third kind only, so the Cheque row sums its 2.50 with invoice 9's
        // 5.00.
        addDocument("1", "95", "C2", Date(2026, 3, 4), {{3, "2.50"}},
                    {{"AB ", "AZ100", "Azure pump", 1, 1, 1234.5, 0, "1234.50", "61.73", "123.45"}});
        // Invoice 12 has no payments, so only its lines feed the sums.
        addDocument("1", "12", "C1", Date(2026, 3, 5), {},
                    {{"AB ", "B1", "Brass bolt", 4, 4, 0.25, 0, "1.00", "0.05", "0.08"}});
        // A client missing from the file, whose code sorts after the others in binary order only.
        addDocument("1", "11", "b5", Date(2026, 3, 5), {},
                    {{"AB ", "X1", "Blue widget", 1, 1, 10.0, 0, "10.00", "0.50", "0.75"}});
        // An order that shares invoice 9's number: only a selection of type "2" prints it, and the
        // invoice sums ignore it.
        addDocument("2", "9", "C1", Date(2026, 3, 6), {{1, "7.00"}},
                    {{"AB ", "X1", "Blue widget", 5, 2, 10.0, 10, "18.00", "0.90", "1.35"}});
        // The trailing true makes invoice 100 a history document. Only a selection with current
        // false prints it, and its sums are read from fadeta, which keeps it out of the seven
        // current sums.
        addDocument("1", "100", "C1", Date(2026, 2, 27), {{1, "3.00"}},
                    {{"AB ", "X1", "Blue widget", 1, 1, 10.0, 0, "10.00", "0.50", "0.75"}}, true);
    }

    // Counts snapshots within the process, so that two prints in one test get distinct PDF names.
    int snapshots_ = 0;

    // Builds the register and returns the text read back from its report. Each call builds a fresh
    // document, so a test may change the selection and print again.
    PrintedReport print(const RegisterSelection& selection, TaxHeadings taxes = TaxHeadings::Canadian)
    {
        auto document = buildRegister(company, selection, Heading, taxes);
        // With TAMDESK_SNAPSHOT_DIR set, the report is also kept there as a PDF to look at.
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty()) {
            // The current test's name prefixes the snapshot file.
            const auto& test = *::testing::UnitTest::GetInstance()->current_test_info();
            report::runToPdf(document->report, QDir(snapshots).filePath(QStringLiteral("%1-%2.pdf").arg(test.name()).arg(++snapshots_)));
        }
        return printedText(document->report);
    }

    // The numbers of the document rows, in the order printed.
    static QStringList documentRows(const PrintedReport& printed)
    {
        // A document row is its number, a dd/mm/yyyy date and a client code. Lines such as
        // "Salesrep: S1" or line detail fail the leading digits-then-date pattern.
        static const QRegularExpression row(QStringLiteral("^(\\d+) \\d\\d/\\d\\d/\\d{4} \\S+"));
        QStringList numbers;
        for (const QString& line : printed.lines())
            if (const auto match = row.match(line); match.hasMatch())
                numbers << match.captured(1);
        return numbers;
    }

    // The sums of one stored amount over the lines of each document of a type, by number, and over all.
    std::map<QString, QString> documentSums(const std::string& table, const std::string& type)
    {
        // The column prefix follows the table: fadet holds the current lines, and any other table
        // read here is fadeta with the Fadeta_ prefix.
        const std::string l = table == "fadet" ? "Fadet_" : "Fadeta_";
        // Four sums joined by '|' in one text: tax 1, tax 2, the line total with both taxes, and
        // the line total alone.
        const std::string sums = "SUM(" + l + "tax1) || '|' || SUM(" + l + "tax2) || '|' || SUM(" + l + "total + " + l
                                 + "tax1 + " + l + "tax2) || '|' || SUM(" + l + "total)";
        std::map<QString, QString> byNumber;
        // Turns each stored whole number into printed money, so the sums compare as the report
        // prints them.
        const auto printed = [](const std::string& line) {
            QStringList amounts;
            for (const QString& raw : QString::fromStdString(line).split('|'))
                amounts << money(raw.toLongLong());
            return amounts;
        };
        // One row per document number of the type, grouped over its lines.
        for (const std::string& line : stored("SELECT " + l + "invoice || '|' || " + sums + " FROM " + table + " WHERE "
                                              + l + "doc = '" + type + "' GROUP BY " + l + "invoice")) {
            const QString number = QString::fromStdString(line).section('|', 0, 0);
            // Only the first three sums follow a document, matching the printed "GST PST Line
            // Total" columns.
            byNumber[number] = printed(QString::fromStdString(line).section('|', 1).toStdString()).mid(0, 3).join(' ');
        }
        // The same sums without grouping give one row over every line of the type.
        const QStringList report = printed(stored("SELECT " + sums + " FROM " + table + " WHERE " + l + "doc = '" + type + "'").at(0));
        // TOTAL and SALES cannot clash with the numeric document keys. SALES is the line total
        // without taxes.
        byNumber["TOTAL"] = report.mid(0, 3).join(' ');
        byNumber["SALES"] = report.at(3);
        return byNumber;
    }

    // Sums one payment column over every invoice header, formatted as the report prints it.
    QString paymentSum(int kind)
    {
        return money(QString::fromStdString(
                         stored("SELECT SUM(Fahdr_pmt" + std::to_string(kind) + ") FROM fahdr WHERE Fahdr_doc = '1'").at(0))
                         .toLongLong());
    }

    // The line after a document's row and its lines that holds only amounts: its sums.
    static QString sumsAfter(const PrintedReport& printed, const QString& number)
    {
        // A line made only of dollar amounts, each possibly negative and followed by at most one
        // blank.
        static const QRegularExpression amounts(QStringLiteral("^(-?\\$[\\d,]+\\.\\d\\d ?)+$"));
        const QStringList lines = printed.lines();
        bool inDocument = false;
        for (const QString& line : lines) {
            // The date separates a document's own row from any other line that starts with the
            // same number.
            if (line.startsWith(number + ' ') && line.contains(QRegularExpression(QStringLiteral(" \\d\\d/\\d\\d/\\d{4} "))))
                inDocument = true;
            else if (inDocument && amounts.match(line).hasMatch())
                return line;
        }
        // Empty when the document is not printed or has no sums line after its row.
        return {};
    }
};

TEST_F(RegisterTest, SumsTotalsAndPaymentKindsEqualTheStoredRows)
{
    const PrintedReport printed = print(RegisterSelection{});
    const auto sums = documentSums("fadet", "1");
    // Seven keys: the five current invoices, TOTAL and SALES.
    ASSERT_EQ(sums.size(), 7u);
    for (const char* number : {"9", "10", "95", "12", "11"})
        EXPECT_EQ(sumsAfter(printed, number), sums.at(number)) << number << '\n' << printed.text().toStdString();
    EXPECT_TRUE(printed.hasLine("TOTAL FOR REPORT " + sums.at("TOTAL"))) << printed.text().toStdString();
    EXPECT_TRUE(printed.hasLine("Total sales " + sums.at("SALES")));
    EXPECT_TRUE(printed.hasLine("Cash " + paymentSum(1)));
    EXPECT_TRUE(printed.hasLine("Cheque " + paymentSum(3)));
    // The second kind has no name: no row, whatever the documents paid by it.
    EXPECT_FALSE(printed.text().contains("99.00"));
    // Every invoice header in fahdr counts as one printed entry.
    EXPECT_TRUE(printed.hasLine("Total number of entries printed : "
                                + QString::fromStdString(stored("SELECT COUNT(*) FROM fahdr WHERE Fahdr_doc = '1'").at(0))));
    // The comment prints its description alone; the line beside it all its columns.
    EXPECT_TRUE(printed.lines().contains("Thank you for your order"));
    // The comment line sits beside the widget line in invoice 9. Their two formats must both hold.
    EXPECT_TRUE(printed.hasLine("AB X1 Blue widget 2.00 10.00 0.00"));
    EXPECT_TRUE(printed.hasLine("Salesrep: S1"));
    EXPECT_TRUE(printed.hasLine("by : Invoice number"));
    EXPECT_TRUE(printed.hasLine("From invoice : Start From client : Start"));
    EXPECT_TRUE(printed.hasLine("GST PST Line Total"));
    // Text order of the numbers: "10" < "11" < "12" < "9" < "95".
    EXPECT_EQ(documentRows(printed), (QStringList{"10", "11", "12", "9", "95"}));
}

TEST_F(RegisterTest, RangesKeepDocumentsByTextOrder)
{
    struct Case {
        const char* type;
        const char* fromClient;
        const char* toClient;
        const char* fromNumber;
        const char* toNumber;
        QStringList printed;
    };
    const Case cases[] = {
        {"1", "", "", "9", "", {"9", "95"}},         // "10" and "12" lie before "9"
        {"1", "", "", " 9 ", "  ", {"9", "95"}},     // blanks around numbers are left out
        {"1", "", "", "", "12", {"10", "11", "12"}},
        {"1", "", "", "9", "12", {}},                // nothing lies between: nothing prints
        {"1", "C1", "C1", "", "", {"12", "9"}},
        {"1", "C1 ", "", "", "", {"10", "11", "95"}}, // the blank after the client code counts
        {"1", "", "C10", "", "", {"10", "12", "9"}},
        {"2", "", "", "", "", {"9"}},
        {"3", "", "", "", "", {}},
    };
    for (const Case& c : cases) {
        RegisterSelection selection;
        selection.type = c.type;
        selection.fromClient = c.fromClient;
        selection.toClient = c.toClient;
        selection.fromNumber = c.fromNumber;
        selection.toNumber = c.toNumber;
        const PrintedReport printed = print(selection);
        EXPECT_EQ(documentRows(printed), c.printed) << c.type << " \"" << c.fromClient << "\" \"" << c.toClient << "\" \""
                                                    << c.fromNumber << "\" \"" << c.toNumber << '"';
        // When a selection keeps no document, the report has no page at all.
        if (c.printed.isEmpty()) {
            EXPECT_EQ(printed.pages, 0);
        }
    }
    // With the numbers open and only the From client typed, only the wholly open client end keeps
    // no text. This gives "From invoice :" with nothing after it, unlike the "Start" of a fully
    // open range.
    RegisterSelection some;
    some.fromClient = "C1";
    some.toNumber = " 95";
    const PrintedReport printed = print(some);
    EXPECT_TRUE(printed.hasLine("From invoice : From client : C1")) << printed.text().toStdString();
    EXPECT_TRUE(printed.hasLine("To invoice : 95 To client :"));
}

TEST_F(RegisterTest, SummaryPrintsEachDocumentWithItsSumsAndNoLines)
{
    RegisterSelection selection;
    // The summary keeps each document's row and its sums but drops its lines.
    selection.detailed = false;
    const PrintedReport printed = print(selection);
    const auto sums = documentSums("fadet", "1");
    EXPECT_TRUE(printed.hasLine("Invoice/order/quote register - summary report"));
    for (const char* number : {"9", "10", "95", "12", "11"})
        EXPECT_EQ(sumsAfter(printed, number), sums.at(number)) << number;
    EXPECT_FALSE(printed.text().contains("Blue widget"));
    EXPECT_FALSE(printed.text().contains("Thank you"));
    EXPECT_TRUE(printed.hasLine("TOTAL FOR REPORT " + sums.at("TOTAL")));
    EXPECT_TRUE(printed.hasLine("Total sales " + sums.at("SALES")));
}

TEST_F(RegisterTest, HistoryPrintsItsOwnCaptionsAndMasks)
{
    RegisterSelection selection;
    // current false reads the history tables, which hold only invoice 100.
    selection.current = false;
    const PrintedReport printed = print(selection, TaxHeadings::Neutral);
    const auto sums = documentSums("fadeta", "1");
    EXPECT_EQ(documentRows(printed), QStringList{"100"});
    EXPECT_EQ(sumsAfter(printed, "100"), sums.at("100"));
    EXPECT_TRUE(printed.hasLine("TOTAL FOR REPORT " + sums.at("TOTAL")));
    EXPECT_TRUE(printed.hasLine("AB X1 Blue widget 1.00 $10.00 0.00"));
    // The history masks amounts with a dollar sign. 11.25 is line total 10.00 plus taxes 0.50 and
    // 0.75.
    EXPECT_TRUE(printed.hasLine("$11.25"));
    EXPECT_TRUE(printed.hasLine("Salsrep: S1"));
    EXPECT_TRUE(printed.hasLine("Cash $3.00"));
    // The Neutral setting does not change the history's tax headings.
    EXPECT_TRUE(printed.hasLine("GST PST Line Total")); // the international setting leaves the history's headings
    selection.type = "3";
    // The selection still reads the history, where no quote is kept.
    EXPECT_EQ(print(selection).pages, 0);
}

TEST_F(RegisterTest, ClientOrderShipToAndNeutralTaxHeadings)
{
    RegisterSelection selection;
    // Client order sorts by client code, then by number as text within a client. Here that is C1
    // (12, 9), C10 (10), C2 (95), b5 (11).
    selection.clientOrder = true;
    selection.shipTo = true;
    const PrintedReport printed = print(selection, TaxHeadings::Neutral);
    // Binary order: capitals before small letters.
    EXPECT_EQ(documentRows(printed), (QStringList{"12", "9", "10", "95", "11"}));
    EXPECT_TRUE(printed.hasLine("Salesrep: S1 1 Dock Road 9 Laval")) << printed.text().toStdString();
    // In the current report, Neutral tax headings replace GST and PST.
    EXPECT_TRUE(printed.hasLine("Tax 1 Tax 2 Line Total"));
    selection.shipTo = false;
    // From client C10 drops C1's documents. b5 stays because 'b' sorts after 'C'.
    selection.fromClient = "C10";
    const PrintedReport from = print(selection);
    EXPECT_EQ(documentRows(from), (QStringList{"10", "95", "11"}));
    EXPECT_FALSE(from.text().contains("Dock Road"));
}

// Sums over no line have no value: a document without lines prints no sums, and a report whose
// documents have no line prints no totals.
TEST_F(RegisterTest, DocumentsWithoutLinesPrintNoSums)
{
    // A quote with a payment but no line.
    addDocument("3", "1", "C2", Date(2026, 3, 7), {{1, "4.00"}}, {});
    RegisterSelection selection;
    selection.type = "3";
    const PrintedReport printed = print(selection);
    EXPECT_EQ(documentRows(printed), QStringList{"1"});
    EXPECT_EQ(sumsAfter(printed, "1"), "");
    EXPECT_FALSE(printed.text().contains("TOTAL FOR REPORT")) << printed.text().toStdString();
    // Its payment is not printed either.
    EXPECT_FALSE(printed.text().contains("$4.00"));
}

TEST_F(RegisterTest, FrenchCaptionsOfBothReports)
{
    // The report text is read while printing, so English can be restored before any check. A
    // failing check then never leaves French for later tests.
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    RegisterSelection selection;
    selection.type = "2";
    const PrintedReport current = print(selection);
    selection.type = "1";
    selection.current = false;
    selection.detailed = false;
    const PrintedReport history = print(selection, TaxHeadings::Neutral);
    l10n::LanguageManager::instance().setCurrent(l10n::English);
    EXPECT_TRUE(current.hasLine("Registre des factures/commandes/soumissions - rapport détaillé")) << current.text().toStdString();
    EXPECT_TRUE(current.hasLine("Par numéro de commande"));
    EXPECT_TRUE(current.hasLine("De commande : Début De client : Début"));
    EXPECT_TRUE(current.hasLine("À commande : Fin À client : Fin"));
    EXPECT_TRUE(current.hasLine("Facture Date Client Description Quantité Prix unitaire Esc. TPS TVP Total de ligne"));
    EXPECT_TRUE(current.hasLine("TOTAL DU RAPPORT"));
    EXPECT_TRUE(current.hasLine("Ventes totales"));
    EXPECT_TRUE(current.hasLine("Nombres totales d'éntrées imprimées : 1"));
    EXPECT_TRUE(history.hasLine("Registre des factures/commandes/soumissions - rapport sommaire")) << history.text().toStdString();
    EXPECT_TRUE(history.hasLine("Salsrep: S1"));
    EXPECT_TRUE(history.hasLine("Facture Date Client Description Quantité Prix unitaire Esc. TPS TVP Total de ligne"));
    EXPECT_TRUE(history.hasLine("Nombre total d'éntré imprimées : 1"));
}

} // namespace
} // namespace tamdesk::inv::test
