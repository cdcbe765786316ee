#include "UserList.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "report/MemorySource.h"

namespace tamdesk::sysmgr {

bool inUserRange(const QString& code, const QString& fromUser, const QString& toUser)
{
    if (toUser.isEmpty())
        return true;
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
    for (users.first(); !users.eof() && !users.isEmpty(); users.next()) {
        const QString code = QString::fromStdString(users.field("User_code").asText());
        if (!inUserRange(code, fromUser, toUser))
            continue;
        const std::int64_t company = users.field("User_company").asInteger();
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
    const double top = reportform::HeadingLinesHeight + 6;
    const report::FontSpec bold{QStringLiteral("Arial"), 8, true};
    const struct {
        const char* name;
        l10n::Text caption;
        double left;
    } headings[] = {{"UserHeading", {"User", "Usager"}, 0},
                    {"NameHeading", {"Name", "Nom"}, 90},
                    {"LanguageHeading", {"Language", "Langue"}, 300},
                    {"CompanyHeading", {"Company", "Compagnie"}, 430}};
    for (const auto& heading : headings)
        header.addLabel(heading.name, heading.caption(), QRectF(heading.left, top, 120, 16)).font = bold;
    header.height = top + 20;
    report::Band& detail = report.detail();
    detail.height = 16;
    detail.addDataText("User_code", "User_code", QRectF(0, 0, 85, 16));
    detail.addDataText("User_name", "User_name", QRectF(90, 0, 205, 16));
    detail.addDataText("QRLabel9", "Language", QRectF(300, 0, 125, 16));
    detail.addDataText("User_company", "User_company", QRectF(430, 0, 40, 16));
    detail.addDataText("Comp_Name", "Comp_Name", QRectF(475, 0, 245, 16));
    report::Band& summary = report.summary();
    summary.height = 24;
    summary.addCalcText("LinesPrinted",
                        [listed] {
                            return l10n::text("Number of lines printed : %1", "Nombre de lignes imprimés : %1").arg(listed);
                        },
                        QRectF(0, 6, 300, 16));
    return document;
}

} // namespace tamdesk::sysmgr
