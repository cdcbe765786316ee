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

const std::map<std::string, std::string> standsFor = {
    {"dw45 Tamboreldbedit1", "Cli_code"},
    {"dw46 Client_code_edit", "Cli_code"},
    {"kv44 Tamboreldbedit1", "Sup_code"},
    {"kv45 Client_code_edit", "Sup_code"},
};

const std::map<std::string, const char*> fixedLines = {
    {"hx42 DBGrid1", "one line per period of the year"},
};

const std::map<std::string, const char*> elsewhereByDesign = {
};

const char* byDesign(const std::string& window, const std::string& control, const std::string& route)
{
    const auto found = elsewhereByDesign.find(window + " " + control + " " + route);
    return found == elsewhereByDesign.end() ? nullptr : found->second;
}

} // namespace tamdesk::test
