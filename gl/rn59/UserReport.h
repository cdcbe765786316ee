#pragma once
// A user-defined list report built at run time from one definition row, without widgets. The
// domain decides the company table the report lists; the report reads that table through a
// dataset that pages through it (never loading it whole), so a long list prints in flat memory.
// Nothing of the definition or of the criteria ever becomes SQL: the table name is fixed by the
// domain, columns name fields the table declares or that the runner calculates, and the criteria
// are compared with each record's values in code. A column naming any other field is left out
// and reported in the warnings.
#include "core/Money.h"
#include "reportform/ReportFrame.h"

#include "ReportLayout.h"

#include <QString>
#include <QDate>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::gl {

enum class ReportDomain { Accounts, Clients, Suppliers, Employees };

// "gl" or empty, "ar", "ap", "pa" (compared exactly); nothing for any other selector.
std::optional<ReportDomain> reportDomainOf(const QString& selector);

// One row of the definition table, as the runner reads it.
struct ReportDefinitionRow {
    QString titles[4];
    bool portrait = true;
    LayoutMemos layout;
};

// The general ledger's criteria: the account range (texts as typed) and the account type item
// (0 all, 1 assets, 2 liabilities, 3 capital, 4 revenue, 5 expenses).
struct AccountCriteria {
    QString fromAccount;
    QString toAccount;
    int accountType = 0;
};

// The clients' and suppliers' criteria. Texts as typed; an empty bound is no bound; a last date
// that is not valid stands for today. The sort item
// chooses the index (for clients 0 code, 1 name, 2 salesrep, 3 telephone, 4 territory; for
// suppliers 0 code, 1 name, 2 telephone, 3 territory).
struct PartyCriteria {
    QString fromCode, toCode;
    QString fromSalesrep, toSalesrep; // clients only
    bool dateRange = false;
    QDate fromLastDate, toLastDate;
    QString fromYtd, toYtd;
    bool printZeroBalance = false;
    QString territoryPattern;
    int sort = 0;
};

struct EmployeeCriteria {
    QString fromEmployee, toEmployee;
};

struct ReportCriteria {
    AccountCriteria accounts;
    PartyCriteria parties;
    EmployeeCriteria employees;
};

// The report with the dataset it reads; the warnings name what it left out.
class UserReportDocument : public reportform::ReportDocument {
public:
    using ReportDocument::ReportDocument;
    ~UserReportDocument() override;
    QStringList warnings;
    struct Reading;
    std::unique_ptr<Reading> reading;
};

// A definition refused before anything is read, with the message for the user.
class RefusedDefinition : public std::runtime_error {
public:
    explicit RefusedDefinition(const QString& message) : std::runtime_error(message.toStdString()), message(message) {}
    QString message;
};

// Raises RefusedDefinition for columns no page of the definition's orientation can hold.
std::unique_ptr<UserReportDocument> buildUserReport(db::Database& company, ReportDomain domain,
                                                    const ReportDefinitionRow& definition, const ReportCriteria& criteria,
                                                    const reportform::ReportHeading& heading);

// Whether a territory code matches a pattern: in each of the first three positions the pattern's
// character is "?" or equals the code's, a position past the end of a text counting as empty.
bool territoryMatches(const QString& pattern, const QString& territory);

// Whether an account type passes the account type item.
bool accountTypeMatches(int item, const QString& type);

// The year-to-date bound a run uses, and the text its edit shows during the run: the typed text
// when it reads as an amount (as an amount field reads it: the decimal separator in force or a
// point), else "0" for the lower bound and "999999999" for the upper one.
enum class YtdBound { Lower, Upper };
QString ytdBoundText(const QString& typed, YtdBound bound);
db::Money ytdBoundAmount(const QString& typed, YtdBound bound);

// Whether the employee range is crossed: both trimmed bounds given and the first text above the
// second. Leaving the upper bound then empties both.
bool employeeBoundsCrossed(const QString& from, const QString& to);

} // namespace tamdesk::gl
