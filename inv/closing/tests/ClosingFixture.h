#pragma once
// What the invoicing runs' tests share: company 1 with documents written straight into the current
// and history tables (a header with every field filled, its lines numbered), the document tables
// and the control record read back, values read by the data server itself, and another
// workstation that holds a row in edit or dies in the middle of a run.
#include "LedgerFixture.h"
#include "PeerProcess.h"
#include "ServerProbe.h"

#include "inv/closing/ClosingRun.h"

#include "db/Catalogue.h"
#include "db/Database.h"
#include "db/Owner.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace tamdesk::inv::test {

using gl::test::money;
using tamdesk::test::RowValues;

struct Document {
    const char* doc;
    const char* invoice;
    std::optional<db::Date> date;
    int lines = 1;
};

class ClosingFixture : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        setControl({{"Ctrl_periods", 12}, {"Ctrl_fa_period", 5}});
    }
    void TearDown() override { setAfterClosingWriteHook({}); }

    // A header of the current (or history) tables with every field filled, and its lines.
    void add(const Document& document, bool history = false)
    {
        const std::string header = history ? "Fahdra_" : "Fahdr_";
        const std::string line = history ? "Fadeta_" : "Fadet_";
        RowValues fields{{"doc", document.doc},
                         {"invoice", document.invoice},
                         {"client", "ABC"},
                         {"order", 17},
                         {"du_date", db::Date(2025, 3, 1)},
                         {"slsm", "REP1"},
                         {"shp_nom", std::string("Ship ") + document.invoice},
                         {"shp_adr1", "1 Main St"},
                         {"shp_city", "Ottawa"},
                         {"shp_cp", "K1A 0B1"},
                         {"shp_tel", "613-555-0100"},
                         {"terms", 30},
                         {"po", "PO-9"},
                         {"date_shp", db::Date(2025, 1, 16)},
                         {"total", money("100.00")},
                         {"tax1", money("5.00")},
                         {"tax2", money("9.98")},
                         {"g_total", money("114.98")},
                         {"memo", "Deliver to the back door"},
                         {"time_order", db::Time::fromIsoText("09:30:00")},
                         {"status", 2},
                         {"pmt3", money("14.98")},
                         {"pmt_received", money("114.98")},
                         {"shp_prov", "ON"}};
        if (document.date)
            fields["date"] = *document.date;
        insertRow(company(), history ? "fahdra" : "fahdr", prefixed(header, fields));
        for (int number = 1; number <= document.lines; ++number)
            insertRow(company(), history ? "fadeta" : "fadet",
                      prefixed(line, {{"doc", document.doc},
                                      {"invoice", document.invoice},
                                      {"line", 100 + number},
                                      {"line_code", "AB "},
                                      {"item_code", "X" + std::to_string(number)},
                                      {"desc", "Widget"},
                                      {"qty_order", 3.0},
                                      {"qty_ship", 2.5},
                                      {"bo", true},
                                      {"tax1_code", true},
                                      {"price", 1.115},
                                      {"sales_accnt", 4000},
                                      {"cost", money("0.50")},
                                      {"total", money("2.79")},
                                      {"tax1", money("0.14")},
                                      {"perc_comm", 2.5}}));
    }
    void addToHistory(const Document& document) { add(document, true); }

    // The type and number of each header of a table, in key order ("1/1001").
    std::vector<std::string> keys(const char* table) const
    {
        std::string prefix = std::string(table) + "_"; // "fahdr" names its fields "Fahdr_..."
        prefix[0] = char(std::toupper(prefix[0]));
        std::vector<std::string> found;
        for (const RowValues& row : this->table(table))
            found.push_back(row.at(prefix + "doc").toText() + "/" + row.at(prefix + "invoice").toText());
        return found;
    }
    int period() const { return int(table("ctrl").front().at("Ctrl_fa_period").toInt()); }
    std::map<std::string, std::vector<RowValues>> documentTables() const
    {
        std::map<std::string, std::vector<RowValues>> tables;
        for (const char* name : {"fahdr", "fadet", "fahdra", "fadeta", "ctrl"})
            tables[name] = table(name);
        return tables;
    }

    // Runs `run` on the company's books, on the server through the connection the fixture keeps
    // open, as SubledgerFixture::withBooks does.
    template <class Run>
    auto withBooks(Run run)
    {
        return useDatabaseFor(company(), run);
    }

    // A field of a table as the data server holds it, in the rows whose key field holds `key` (every
    // row without a key field), in any order; nothing to read when the company is in a folder of files.
    void expectOnServer(const char* table, const char* field, const char* keyField, const char* key,
                        std::vector<std::string> expected)
    {
        if (!onServer())
            return;
        auto stored = companydb::test::serverValues(company().filename().string(), table, field, keyField, key);
        std::sort(stored.begin(), stored.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stored, expected) << table << '.' << field;
    }

    // The helper program with its arguments after the mode and the company folder.
    QStringList helperArguments(const char* mode, QStringList more = {}) const
    {
        return QStringList{mode, QString::fromStdString(company().string())} + more;
    }

private:
    static RowValues prefixed(const std::string& prefix, const RowValues& fields)
    {
        RowValues named;
        for (const auto& [field, value] : fields)
            named[prefix + field] = value;
        return named;
    }
};

// Another workstation holding a row in edit until it is destroyed.
class RowHolder : public tamdesk::test::PeerProcess {
public:
    explicit RowHolder(const QStringList& arguments) : PeerProcess(QStringLiteral(CLOSING_HELPER), arguments) {}
    ~RowHolder() { letGo(30000); }
};

// A workstation that starts a run and is killed right after its first write; true when it died so.
inline bool diesAfterFirstWrite(const QStringList& arguments)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(CLOSING_HELPER), arguments);
    return helper.waitForFinished(60000) && helper.exitStatus() == QProcess::CrashExit;
}

} // namespace tamdesk::inv::test
