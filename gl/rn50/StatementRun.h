#pragma once
// A run of a financial statement: the template and its tags read from the current company, the
// amounts of the chosen companies added together in memory, and the filled copy to print, preview or
// copy. Nothing stored is written: not the template, not its tag rows, not any table of the data root.
#include "statements/StatementPrint.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTextDocument;

namespace tamdesk::db {
class Database;
}

namespace tamdesk::gl {

// A company of the data root as the list offers it: kept by its number, its name only shown.
struct StatementCompany {
    int code = 0;
    QString name;
    std::string passwordHash; // empty: no password
};

// The companies of the data root in name order (equal names in number order).
std::vector<StatementCompany> statementCompanies(db::Database& dataRoot);

// The company of the user with this code in the data root; `otherwise` when the user is not found.
int usersCompany(db::Database& dataRoot, const std::string& userCode, int otherwise);

// The names of the company's statements in name order.
std::vector<QString> statementNames(db::Database& company);

struct StatementChoice {
    QString name;
    QString presentationDate; // as shown in the form
    QString period;           // as typed
    std::vector<int> companies; // by number, in the list's order
};

// Whether a chosen company may be read: its password given where the company asks for one.
using CompanyOpening = std::function<bool(int company)>;

// The statement filled from the chosen companies. Nothing when the period is no whole number from 1
// to 14, the statement is not found, or a company's password was not given; a template nesting tables
// too deep (nestingRefusal) is refused with its message (std::runtime_error) before it is laid out.
std::unique_ptr<QTextDocument> runStatement(db::Database& company, const std::filesystem::path& dataRoot,
                                            const StatementChoice& choice, const CompanyOpening& mayOpen,
                                            const l10n::Formatter& formatter);

} // namespace tamdesk::gl
