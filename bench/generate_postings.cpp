// Posts random balanced entries into a company made by tamdesk-dataroot, through the posting
// engine, so the ledger's lines and balances agree as a real ledger's do:
//
//   generate_postings DATAROOT COMPANY ENTRIES [SEED] [--accounts N] [--clients N] [--suppliers N]
//                     [--sales N] [--payables-rows N] [--invoice-lines N] [--server CONNINFO]
//
// It first adds accounts to the company's chart up to N (1,000 by default), then posts ENTRIES
// entries of 2 to 10 lines (periods 1 to the year's number of periods, amounts with cents; the
// lines of an entry share a journal, date and reference that no other entry has) in runs of
// 1,000 entries, and prints how many entries and lines it posted. --clients and --suppliers add
// clients and suppliers until the company holds N of each; --sales then posts N sales, purchases
// and memos over all of them through the subledger posting, in runs of 1,000 (four in five a sale
// or purchase on a new invoice, the others a debit, credit or adjustment memo against one of the
// run's), then receipts and disbursements paying about one in two of the run's sales and
// purchases, in full or in part, ten days after them, and prints how many of each it posted.
// --payables-rows writes N purchase rows per supplier straight into the supplier transactions (no
// ledger lines), for the cheque list. --invoice-lines writes N lines of open invoices over the
// clients straight into the document tables, for the invoicing month end and register. With --server the data root is the one made on that data
// server (tamdesk-dataroot create DATAROOT --server CONNINFO).
#include "InvoiceData.h"
#include "PostingData.h"
#include "ReceiptData.h"
#include "SaleData.h"

#include "ledger/Balances.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingError.h"
#include "ledger/PreparedPosting.h"
#include "subledger/SaleEntry.h"

#include "companydb/DataRootStorage.h"
#include "companydb/Paths.h"

#include "core/MemoryPolicy.h"
#include "db/Database.h"
#include "db/Owner.h"

#include "l10n/Language.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr const char* Usage =
    "usage: generate_postings DATAROOT COMPANY ENTRIES [SEED] [--accounts N] [--clients N] [--suppliers N]\n"
    "                         [--sales N] [--payables-rows N] [--invoice-lines N] [--server CONNINFO]\n";
constexpr int RunEntries = 1000;

struct Options {
    std::string dataRoot;
    int company = 0;
    long long entries = 0;
    unsigned long long seed = 1;
    int accounts = 1000;
    int clients = 0;   // 0: the clients the company has
    int suppliers = 0; // 0: the suppliers it has
    long long sales = 0;
    int payablesRows = 0; // purchase rows written per supplier
    long long invoiceLines = 0; // lines of open invoices written over the clients
    std::string server; // empty: a data root of SQLite files
};

// The value after an option, a count of 0 or more; nothing when it is missing or negative.
std::optional<long long> countAfter(int& i, int argc, char** argv)
{
    if (++i >= argc)
        return std::nullopt;
    const long long count = std::stoll(argv[i]);
    return count >= 0 ? std::optional(count) : std::nullopt;
}

std::optional<Options> parse(int argc, char** argv)
{
    std::vector<std::string> positional;
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--accounts") {
            if (++i >= argc)
                return std::nullopt;
            options.accounts = std::stoi(argv[i]);
        } else if (argument == "--clients" || argument == "--suppliers" || argument == "--sales") {
            const auto count = countAfter(i, argc, argv);
            if (!count || (argument != "--sales" && *count > std::numeric_limits<int>::max()))
                return std::nullopt;
            if (argument == "--clients")
                options.clients = int(*count);
            else if (argument == "--suppliers")
                options.suppliers = int(*count);
            else
                options.sales = *count;
        } else if (argument == "--payables-rows") {
            const auto count = countAfter(i, argc, argv);
            if (!count || *count > std::numeric_limits<int>::max())
                return std::nullopt;
            options.payablesRows = int(*count);
        } else if (argument == "--invoice-lines") {
            const auto count = countAfter(i, argc, argv);
            if (!count)
                return std::nullopt;
            options.invoiceLines = *count;
        } else if (argument == "--server") {
            if (++i >= argc || !*argv[i])
                return std::nullopt;
            options.server = argv[i];
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() < 3 || positional.size() > 4 || options.accounts < 2)
        return std::nullopt;
    const auto company = tamdesk::companydb::parseCompanyNumber(positional[1]);
    if (!company)
        return std::nullopt;
    options.dataRoot = positional[0];
    options.company = *company;
    options.entries = std::stoll(positional[2]);
    if (positional.size() == 4)
        options.seed = std::stoull(positional[3]);
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    tamdesk::core::keepFreedMemoryForReuse();
    using namespace tamdesk;
    std::optional<Options> options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception&) {
    }
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    try {
        companydb::useDataRootStorage(options->dataRoot, options->server);
        db::Owner owner;
        db::Database company(owner, companydb::companyFolder(options->dataRoot, options->company));
        company.open();
        const auto accounts = bench::fillChart(company, options->accounts);
        const auto periods = ledger::ControlRecord(company).integer("Ctrl_periods");
        const bench::EntryShape shape{2, 10, int(std::clamp<std::int64_t>(periods, 1, ledger::LastPeriod))};
        std::mt19937_64 random(options->seed);
        long long entries = 0, lines = 0;
        while (entries < options->entries) {
            const int run = int(std::min<long long>(RunEntries, options->entries - entries));
            const auto posting = bench::randomEntries(random, accounts, run, shape, bench::freshReference(company));
            bench::postAlone(company, posting);
            entries += run;
            for (const auto& entry : posting.entries)
                lines += (long long)entry.lines.size();
        }
        std::cout << entries << " entries posted (" << lines << " lines)\n";
        if (options->clients > 0 || options->suppliers > 0 || options->sales > 0 || options->payablesRows > 0
            || options->invoiceLines > 0) {
            const bench::Parties parties{bench::fillParties(company, subledger::Side::Receivables, options->clients),
                                         bench::fillParties(company, subledger::Side::Payables, options->suppliers)};
            const std::int64_t firstInvoice = bench::freshInvoice(company);
            long long sales = 0, payments = 0;
            while (sales < options->sales) {
                const int run = int(std::min<long long>(RunEntries, options->sales - sales));
                const auto entries = bench::randomSaleEntries(random, company, parties, run, firstInvoice + sales);
                bench::postEntries(company, entries);
                const auto paid = bench::randomPayments(random, company, entries, firstInvoice + sales);
                bench::postPayments(company, paid);
                sales += run;
                payments += (long long)paid.size();
            }
            std::cout << parties.clients.size() << " clients, " << parties.suppliers.size() << " suppliers, " << sales
                      << " sales, purchases and memos posted, " << payments << " receipts and disbursements\n";
            if (options->payablesRows > 0)
                std::cout << bench::fillPayableRows(company, parties.suppliers, options->payablesRows)
                          << " supplier rows written\n";
            if (options->invoiceLines > 0 && !parties.clients.empty())
                std::cout << bench::fillInvoices(company, parties.clients, options->invoiceLines) << " invoices of "
                          << options->invoiceLines << " lines written\n";
        }
        return 0;
    } catch (const subledger::SaleRefused& e) {
        std::cerr << e.message().toStdString() << "\n";
        return 1;
    } catch (const ledger::PostingError& e) {
        std::cerr << e.message(l10n::English).toStdString() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
