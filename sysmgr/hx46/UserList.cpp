/*
 * Builds the user list report. Users are read from the user table in Usercode index order and
 * filtered by code range. Each one is joined to its language name and company row, then appended
 * to an in-memory source that feeds the report's master band. A summary line prints how many users
 * were listed.
 */
#include "UserList.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "report/MemorySource.h"
#include "reportform/Columns.h"

namespace tamdesk::sysmgr {

bool inUserRange(const QString& code, const QString& fromUser, const QString& toUser)
{
    // An empty upper end lists every code, whatever fromUser holds.
    if (toUser.isEmpty())
        return true;
    // Only the bounds are trimmed, never the code, and the comparison is plain case-sensitive text
    // order, so lowercase sorts after uppercase: with B to D, "C" is in, while "b" and "D1" are
    // out because both compare greater than "D". An empty fromUser makes the first test always
    // true.
    return QString::compare(code, fromUser.trimmed(), Qt::CaseSensitive) >= 0
           && QString::compare(code, toUser.trimmed(), Qt::CaseSensitive) <= 0;
}

namespace {

struct UserListReport : reportform::ReportDocument {
    UserListReport() :
        ReportDocument(QStringLiteral("List of Users")),
        users({"User_code", "User_name", "Language", "User_company", "Comp_Name"})
    {
    }
    report::MemorySource users;
};

// Searches the loaded languages one by one; an id that matches none yields an empty name.
QString languageName(std::int64_t id)
{
    for (const auto& language : l10n::LanguageManager::instance().languages())
        if (language.id == id)
            return language.name;
    return {};
}

} // namespace

std::unique_ptr<reportform::ReportDocument> buildUserList(db::Database& dataRoot, const QString& fromUser,
                                                         const QString& toUser, const reportform::ReportHeading& heading)
{
    auto document = std::make_unique<UserListReport>();
    db::Table companies(dataRoot, "comp");
    const int companyName = companies.fieldIndex("Comp_Name");
    db::Dataset users(dataRoot);
    users.setTableName("user");
    users.setIndexName("Usercode");
    users.open();
    qint64 listed = 0;
    // The isEmpty test stops the loop at once on an empty table.
    for (users.first(); !users.eof() && !users.isEmpty(); users.next()) {
        const QString code = QString::fromStdString(users.field("User_code").asText());
        if (!inUserRange(code, fromUser, toUser))
            continue;
        const std::int64_t company = users.field("User_company").asInteger();
        // A company missing from the table leaves the name column empty rather than failing.
        const auto row = companies.readByKey({db::Value(company)});
        document->users.append({code, QString::fromStdString(users.field("User_name").asText()),
                                languageName(users.field("User_language").asInteger()), qint64(company),
                                row ? QString::fromStdString(row->values[size_t(companyName)].toText()) : QString()});
        ++listed;
    }
    users.close();

    report::ReportDefinition& report = document->report;
    report.master = &document->users;
    report::Band& header = reportform::setUpReport(report, heading, l10n::text("List of Users", "List des usagers"));
    reportform::addColumns(report, header,
                           {{"User_code", 0, 85, {"User", "Usager"}},
                            {"User_name", 90, 205, {"Name", "Nom"}},
                            {"Language", 300, 125, {"Language", "Langue"}},
                            {"User_company", 430, 40, {"Company", "Compagnie"}},
                            {"Comp_Name", 475, 245}});
    report::Band& summary = report.summary();
    summary.height = 24;
    // listed is captured by value, so the summary prints the count reached when the loop ended.
    summary.addCalcText("LinesPrinted",
                        [listed] {
                            return l10n::text("Number of lines printed : %1", "Nombre de lignes imprimés : %1").arg(listed);
                        },
                        QRectF(0, 6, 300, 16));
    return document;
}

} // namespace tamdesk::sysmgr
