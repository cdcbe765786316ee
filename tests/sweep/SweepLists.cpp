/*
 * Holds the sweep's exceptions for particular windows as constant tables, keyed by a window's name
 * alone or by names joined with single spaces, most mapping to a reason or to the stored field
 * involved. The completions table is built during static initialization from the helper functions
 * below. Each helper returns the cells an entry window needs typed before its save takes the
 * entry. byDesign looks up a (window, control, route) triple in elsewhereByDesign using the same
 * space-joined key.
 */
#include "SweepLists.h"

namespace tamdesk::test {

const std::map<std::string, const char*> unreachableWindows = {
    {"hx49", "a form designer: it asks which format first, then its fields are drawn on a page"},
    {"hx50", "a form designer: it asks which format first, then its fields are drawn on a page"},
    {"hx51", "a form designer: it asks which format first, then its fields are drawn on a page"},
};

const std::map<std::string, const char*> notSaved = {
    {"rn58", "the report shown has no number, which its save asks for in a field the sweep leaves"},
    {"rnfo", "its name is the statement's key: a rename saved without its layout typed is not found "
             "under the new name, which is left to the statement's own tests"},
};

// Each entry gives the kind key, the field that takes the party, and the code typed there. Only
// mz42 names a key; the others carry Qt::Key_unknown. C1 and S1 are codes that Known lists for
// clients and suppliers.
const std::map<std::string, FirstSteps> firstSteps = {
    {"dw45", {Qt::Key_unknown, "Tamboreldbedit1", "C1"}},
    {"dw46", {Qt::Key_unknown, "Client_code_edit", "C1"}},
    {"kv44", {Qt::Key_unknown, "Tamboreldbedit1", "S1"}},
    {"kv45", {Qt::Key_unknown, "Client_code_edit", "S1"}},
    {"mz42", {Qt::Key_I, "Client_code", "C1"}},
    {"rn43", {Qt::Key_unknown, "reference", "R1"}},
};

const std::map<std::string, const char*> byInsert = {
    {"rn43", "an entry's date and reference are its key: they are typed only into a new entry"},
};

// Keys take the form "window control" with one space between the names, the same form byDesign
// builds, so a lookup must join the two names that way.
const std::map<std::string, std::string> standsFor = {
    {"dw45 Tamboreldbedit1", "Cli_code"},
    {"dw46 Client_code_edit", "Cli_code"},
    {"kv44 Tamboreldbedit1", "Sup_code"},
    {"kv45 Client_code_edit", "Sup_code"},
};

// The dw46 and kv45 DBGrid2 keys appear both here and in pickAppends: lines reach them only
// through the pick from the list of accounts.
const std::map<std::string, const char*> fixedLines = {
    {"hx42 DBGrid1", "one line per period of the year"},
    {"dw46 DBGrid1", "one line per open invoice of the client: none is added or taken away"},
    {"kv45 DBGrid1", "one line per open invoice of the supplier: none is added or taken away"},
    {"dw46 DBGrid2", "a distribution line is added by the list of accounts, which appends the account picked"},
    {"kv45 DBGrid2", "a distribution line is added by the list of accounts, which appends the account picked"},
};

const std::map<std::string, const char*> pickAppends = {
    {"dw46 DBGrid2", "the account picked comes on a line of its own, added at the end"},
    {"kv45 DBGrid2", "the account picked comes on a line of its own, added at the end"},
};

const std::set<std::string> listWindows = {"PickRowDialog", "Tkv49_frm2", "Tpayment_frm", "MonthList"};

const std::map<std::string, const char*> notStored = {
    {"dw41 Cli_du_days", "the terms typed after it give the client their own number of days"},
    {"kv49 Apchqh_dist1", "a cheque saved from its General page takes its payables amount from its lines"},
    {"kv49 Apchqh_dist2", "a cheque saved from its General page takes its bank amount from its lines"},
};

// (A sale's or a purchase's note is not checked: the unknown code the refusals type into its party
// field starts the entry over, the note emptied with it.)
const std::map<std::string, std::string> notesStoredIn = {
    {"rn43 DBMemo1", "Jglh_memo"},
    {"mz42 Fahdr_memo", "Fahdr_memo"},
    {"dw46 TransMemo", "Car_memo"},
    {"kv45 TransMemo", "Cap_memo"},
};

namespace {
// A sale or purchase in balance: its first distribution line debits what the second credits, the
// others hold nothing.
std::vector<Completion> balancedDistribution()
{
    static const char* names[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The vector is static because each Completion keeps a c_str() pointer into these strings. The
    // vector must outlive the completions table and must never grow again, and the empty check
    // ensures this by filling it only once.
    static std::vector<std::string> fields;
    if (fields.empty())
        for (const char* row : names)
            for (const char* side : {"Debit", "Credit"})
                fields.push_back(std::string(side) + row);
    std::vector<Completion> steps;
    for (const std::string& field : fields)
        steps.push_back({nullptr, 0, field.c_str(), field == "Debit1" || field == "Credit2" ? "100.00" : "0"});
    return steps;
}

// A sale or purchase needs its invoice's number as well.
std::vector<Completion> numberedInBalance()
{
    std::vector<Completion> steps = balancedDistribution();
    steps.push_back({nullptr, 0, "Account1", "1200"});
    steps.push_back({nullptr, 0, "Account2", "4000"});
    // The %L in InvoiceNum becomes the language's code, so each language's entry gets a number of
    // its own.
    steps.push_back({nullptr, 0, "InvoiceNum", "SW-%L"});
    return steps;
}

// A cheque's free distribution lines hold nothing: its payables line debits what its bank credits.
std::vector<Completion> chequeFreeLinesEmpty()
{
    static const char* names[] = {"Apchqh_dist3", "Apchqh_dist4", "Apchqh_dist5", "Apchqh_dist6",
                                  "Apchqh_dist7", "Apchqh_dist8", "Apchqh_dist9", "Apchqh_dist10"};
    std::vector<Completion> steps = {{nullptr, 0, "Apchqh_dist1", "200.00"}, {nullptr, 0, "Apchqh_dist2", "-200.00"}};
    for (const char* field : names)
        steps.push_back({nullptr, 0, field, "0"});
    return steps;
}
// A receipt or payment whose invoice lines pay 10.00 and whose distribution moves the bank by what
// the invoices' control account takes, the other rows holding nothing.
std::vector<Completion> paidInBalance()
{
    // Only the first invoice line pays; rows 1 and 2 are zeroed so that no other open invoice
    // takes a payment.
    std::vector<Completion> steps = {{"DBGrid1", 0, "Car_Payment", "10.00"}, {"DBGrid1", 1, "Car_Payment", "0"},
                                     {"DBGrid1", 2, "Car_Payment", "0"}};
    static const char* sides[] = {"Tmp_debit", "Tmp_credit"};
    for (int row = 0; row < 6; ++row)
        for (const char* side : sides)
            steps.push_back({"DBGrid2", row, side, (row == 0) == (side == sides[0]) && row < 2 ? "10.00" : "0"});
    return steps;
}
} // namespace

// Each helper call builds its own vector; dw46 and kv45 share one layout, as do dw45 and kv44.
const std::map<std::string, std::vector<Completion>> completions = {
    {"dw46", paidInBalance()},
    {"kv45", paidInBalance()},
    {"dw45", numberedInBalance()},
    {"kv44", numberedInBalance()},
    {"kv49", chequeFreeLinesEmpty()},
    // A balanced journal entry: line 1 debits what line 2 credits.
    {"rn43",
     {{"DBGrid1", 0, "Jgld_debit", "10.00"}, {"DBGrid1", 0, "Jgld_credit", "0"},
      {"DBGrid1", 1, "Jgld_debit", "0"}, {"DBGrid1", 1, "Jgld_credit", "10.00"},
      {"DBGrid1", 2, "Jgld_debit", "0"}, {"DBGrid1", 2, "Jgld_credit", "0"}}},
};

const std::map<std::string, const char*> refusedValues = {
    {"hx43 TamborelDBEdit1", "other1"}, // another user's password
};

const std::map<std::string, const char*> elsewhereByDesign = {
    {"mz42 Client_code double click", "a double click on the client's code opens the list of clients"},
    {"hx42 Comp_Ret_Earn_accnt double click", "a double click on the retained earnings account opens the list of accounts"},
    {"kv49 Apchqh_date_imp Enter", "the payee's code before it, shown read-only, is a stop of the Enter walk"},
};

const char* byDesign(const std::string& window, const std::string& control, const std::string& route)
{
    // The key joins the three names with single spaces: "kv49", "Apchqh_date_imp" and "Enter" give
    // "kv49 Apchqh_date_imp Enter", which is listed above.
    const auto found = elsewhereByDesign.find(window + " " + control + " " + route);
    return found == elsewhereByDesign.end() ? nullptr : found->second;
}

} // namespace tamdesk::test
