#include "Lookup.h"

#include "kit/PickRowDialog.h"
#include "kit/core/ModuleContext.h"


#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/ServerAction.h"
#include "db/Storage.h"
#include "core/Error.h"
#include "l10n/LanguageManager.h"
#include "ui/Guard.h"

#include <QApplication>

#include <algorithm>
#include <exception>
#include <limits>

namespace tamdesk::outside {

namespace {
// A list on a data server that cannot be reached is told as any action on a lost connection: one
// sentence in the user's language, what the client library said under "Details".
void openForList(db::Database& database, const std::string& folder)
{
    try {
        database.open();
    } catch (const db::EDBEngineError& e) {
        if (!e.is(db::ErrorCode::StorageFailure) || !db::serverOf(folder))
            throw;
        throw db::connectionLostError(e.errors().front().message);
    }
}

std::optional<db::Value> showList(const kit::TLinkSection& link, const LookupList& list)
{
    const db::ServerActionScope action(db::ServerAction::Lookup);
    db::Owner owner;
    const std::string folder = lookupFolder(link, list.folder);
    db::Database database(owner, folder);
    openForList(database, folder);
    kit::PickRowDialog dialog(list.caption, list.columns, QApplication::activeWindow());
    {
        db::Dataset rows(database);
        rows.setSql(list.sql);
        for (const auto& [name, value] : list.params)
            rows.setParam(name, value);
        rows.open();
        dialog.load(rows, list.key);
    }
    database.close(); // nothing of the database is held while the user chooses
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}
} // namespace

void useLanguageOf(const kit::TLinkSection& link)
{
    auto& languages = l10n::LanguageManager::instance();
    const auto& listed = languages.languages();
    if (std::any_of(listed.begin(), listed.end(), [&](const l10n::Language& l) { return l.id == link.Link_language; })
        && languages.current() != link.Link_language)
        languages.setCurrent(link.Link_language);
}

std::string lookupFolder(const kit::TLinkSection& link, LookupFolder folder)
{
    const kitcore::ModuleContext context(link);
    return (folder == LookupFolder::DataRoot ? context.dataRoot() : context.companyFolder()).string();
}

std::optional<db::Value> pickRow(const kit::TLinkSection& link, const ListMaker& makeList) noexcept
{
    try {
        useLanguageOf(link);
        return showList(link, makeList(link));
    } catch (...) {
        // Shown here rather than through the caller's handler: a list that cannot be read must not
        // end the calling module.
        const std::exception_ptr error = std::current_exception();
        ui::guarded([&] { ui::showException(error); });
        return std::nullopt;
    }
}

std::string pickText(const kit::TLinkSection& link, const ListMaker& makeList) noexcept
{
    const auto chosen = pickRow(link, makeList);
    return chosen ? chosen->toText() : std::string();
}

int pickNumber(const kit::TLinkSection& link, const ListMaker& makeList) noexcept
{
    const auto chosen = pickRow(link, makeList);
    if (!chosen || chosen->kind() != db::Value::Kind::Integer)
        return 0;
    const std::int64_t number = chosen->toInt();
    return number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max() ? 0 : int(number);
}

} // namespace tamdesk::outside
