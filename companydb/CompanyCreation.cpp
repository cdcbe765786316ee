#include "companydb/CompanyCreation.h"

#include "companydb/CompanyUseLock.h"
#include "companydb/DataRows.h"
#include "companydb/DatabaseBuild.h"
#include "companydb/FolderSwap.h"
#include "companydb/Paths.h"
#include "companydb/Schema.h"

#include "db/Database.h"
#include "core/Error.h"
#include "db/Owner.h"
#include "db/Storage.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <fstream>
#include <optional>

namespace tamdesk::companydb {

namespace fs = std::filesystem;

namespace {

// Marks a company until its comp.DB row is written: a marked company without its row is what a
// crash between the rename and the row leaves, and may be removed. A folder carries the
// mark as a file, a schema on a server as a table.
constexpr const char* UnfinishedMark = ".tamdesk-unfinished";
constexpr const char* UnfinishedMarkTable = "tamdesk_unfinished";

constexpr int RetainedEarningsAccount = 3100;

// The default data in the order it is copied, with the progress shown before each step.
struct CopyStep {
    int progress; // -1: no progress change
    const char* table;
};
constexpr CopyStep copyPlan[] = {
    {5, "glm"},        {11, "arecfrm"},  {16, "arecfrm1"},  {22, "apchqfrm"}, {27, "apchqfrm1"},
    {33, "ctrl"},      {38, "fa1frm"},   {44, "Fa1frm1"},   {50, "fa2frm"},   {-1, "Fa1frm2"},
    {-1, "Fa2frm2"},   {-1, "Fa3frm2"},  {-1, "apchqfrm2"}, {-1, "arecfrm2"}, {55, "Fa2frm1"},
    {61, "fa3frm"},    {66, "Fa3frm1"},  {72, "rnfo"},      {77, "rnfotag"},  {83, "Periods"},
    {88, "falabs"},    {94, "arlabs"},   {-1, "slsm"},      {100, "dwpelts"},
};

using Reason = CompanyCreationError::Reason;

std::string creationMessage(Reason reason, int company, const fs::path& folder, int languageId)
{
    const bool french = languageId == FrenchLanguage;
    const std::string number = std::to_string(company);
    switch (reason) {
    case Reason::InvalidNumber:
        return french ? "Un numéro de compagnie est un nombre entier positif."
                      : "A company number is a positive whole number.";
    case Reason::CompanyExists:
        return french ? "La compagnie " + number + " existe déjà." : "Company " + number + " already exists.";
    case Reason::FolderExists:
        return french ? "Le répertoire par défaut, " + folder.string()
                            + ", existe déjà.  Tamdesk utilise ce répertoire pour emmagasiner les donnés de la "
                              "compagnie.  Veuillez détruire ce répertoire et recréez la compagnie."
                      : "The default directory, " + folder.string()
                            + ", already exists.  Tamdesk uses this directory to store the company data.  Please "
                              "cancel this session and delete this directory before creating your company.";
    case Reason::InUse:
        return french ? "La compagnie " + number + " est utilisée par une autre session."
                      : "Company " + number + " is in use by another session.";
    }
    return {};
}

void markUnfinished(db::Database& build)
{
    if (db::serverOf(build.path()))
        build.catalogue().create({UnfinishedMarkTable, {{"Unfinished", db::FieldType::Logical}}, {}, {}, false});
    else
        std::ofstream(build.path() / UnfinishedMark).close();
}

bool markedUnfinished(const fs::path& folder)
{
    if (!db::serverOf(folder))
        return fs::exists(folder / UnfinishedMark);
    if (!db::databaseExists(folder))
        return false;
    db::Owner owner;
    db::Database company(owner, folder);
    company.open();
    return company.catalogue().exists(UnfinishedMarkTable);
}

void clearUnfinishedMark(const fs::path& folder)
{
    if (!db::serverOf(folder)) {
        fs::remove(folder / UnfinishedMark);
        return;
    }
    db::Owner owner;
    db::Database company(owner, folder);
    company.open();
    company.catalogue().drop(UnfinishedMarkTable);
}

// The company's exclusive use, refused as a company in use by another session.
class CompanyLock : public ExclusiveCompanyUse {
public:
    CompanyLock(db::Database& root, int company, const fs::path& folder)
        : ExclusiveCompanyUse(root, company, [&](const db::EDBEngineError&) {
              throw CompanyCreationError(CompanyCreationError::Reason::InUse, company, folder);
          })
    {
    }
};

bool hasCompanyRow(db::Database& root, int company)
{
    db::Table comp(root, "comp");
    return comp.readByKey({db::Value(company)}).has_value();
}

// Removes what dead creations left beside a data root of folders: hidden build folders of company
// folders whose use lock nobody holds. (On a server, each build drops what a dead build of its own
// company left.)
void sweepInterruptedBuilds(db::Database& root, const fs::path& dataRoot, int company)
{
    const std::string rootName = dataRoot.filename().string();
    for (const auto& build : interruptedBuilds(dataRoot.parent_path())) {
        const std::string target = build.target.filename().string();
        if (!target.starts_with(rootName))
            continue;
        const auto number = parseCompanyNumber(std::string_view(target).substr(rootName.size()));
        if (!number)
            continue;
        try {
            std::optional<CompanyLock> lock;
            if (*number != company)
                lock.emplace(root, *number, build.target);
            removeAbandonedBuild(build.folder);
        } catch (const CompanyCreationError&) {
            // Another session is creating that company now.
        }
    }
}

// Removes what dead creations left: see sweepInterruptedBuilds, and the company (whose lock is
// ours) when it was moved into place but never got its row. A company that has its row is never
// removed.
void sweepInterruptedCreations(db::Database& root, const fs::path& dataRoot, int company, const fs::path& folder)
{
    if (!db::serverOf(dataRoot))
        sweepInterruptedBuilds(root, dataRoot, company);
    if (markedUnfinished(folder) && !hasCompanyRow(root, company))
        db::dropDatabase(folder);
}

void createTables(db::Database& root, db::Database& target, const CreationProgress& progress)
{
    const auto tables = Schema::installed().tables(TableGroup::Company);
    const int steps = int(tables.size()) + 1;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (progress)
            progress(CreationPhase::CreatingTables, int(i) * 100 / steps);
        target.catalogue().createFrom(tables[i]->name, root.catalogue(), tables[i]->name);
    }
    if (progress)
        progress(CreationPhase::CreatingTables, int(tables.size()) * 100 / steps);
}

// Each table's rows come from its template in the language, when the data root has one, else
// from the template under the table's own name.
void copyDefaultData(db::Database& root, db::Database& target, int language, const CreationProgress& progress)
{
    for (const CopyStep& step : copyPlan) {
        if (progress && step.progress >= 0)
            progress(CreationPhase::CopyingData, step.progress);
        const std::string languageTemplate = templateName(step.table, language);
        copyRows(root, root.catalogue().exists(languageTemplate) ? languageTemplate : step.table, target, step.table);
    }
}

// Takes a company whose row could not be written away again rather than leave it to the next
// creation; never raises. Where it cannot be told that the row is missing (a connection lost as
// the row was committed), the marked company stays for the next creation to judge.
void removeUnregistered(const fs::path& dataRoot, int company, const fs::path& folder) noexcept
{
    try {
        if (!companyExists(dataRoot, company))
            db::dropDatabase(folder);
    } catch (...) {
    }
}

void writeCompanyRow(db::Database& root, const NewCompany& company)
{
    db::Table comp(root, "comp");
    std::vector<db::Value> values(comp.definition().fields.size());
    values[comp.fieldIndex("Comp_Code")] = db::Value(company.number);
    values[comp.fieldIndex("Comp_Name")] = db::Value(company.name);
    values[comp.fieldIndex("Comp_Ret_Earn_accnt")] = db::Value(RetainedEarningsAccount);
    comp.insert(values);
}

} // namespace

CompanyCreationError::CompanyCreationError(Reason reason, int company, fs::path folder)
    : std::runtime_error(creationMessage(reason, company, folder, EnglishLanguage)), reason_(reason),
      company_(company), folder_(std::move(folder))
{
}

std::string CompanyCreationError::message(int languageId) const
{
    return creationMessage(reason_, company_, folder_, languageId);
}

void createCompany(const fs::path& dataRoot, const NewCompany& company, const CreationProgress& progress)
{
    if (company.number < 1)
        throw CompanyCreationError(CompanyCreationError::Reason::InvalidNumber, company.number, {});
    if (company.language != EnglishLanguage && company.language != FrenchLanguage)
        throw std::invalid_argument("unknown language " + std::to_string(company.language));
    const fs::path root = resolvedFolder(dataRoot);
    const fs::path folder = companyFolder(root, company.number);

    db::Owner owner;
    db::Database rootDb(owner, root);
    rootDb.open();
    const CompanyLock lock(rootDb, company.number, folder);
    if (hasCompanyRow(rootDb, company.number))
        throw CompanyCreationError(CompanyCreationError::Reason::CompanyExists, company.number, folder);
    sweepInterruptedCreations(rootDb, root, company.number, folder);
    if (databasePlaceTaken(folder))
        throw CompanyCreationError(CompanyCreationError::Reason::FolderExists, company.number, folder);

    DatabaseBuild build(folder);
    {
        // The build has an owner of its own, so that its connection (the last one to the file)
        // closes before the rename: closing checkpoints the tables into the database file, which
        // must hold the whole company without its -wal file.
        db::Owner builder;
        db::Database target(builder, build.path());
        target.open();
        db::Transaction transaction(target);
        markUnfinished(target);
        createTables(rootDb, target, progress);
        if (company.withDefaultData)
            copyDefaultData(rootDb, target, company.language, progress);
        transaction.commit();
        target.checkpoint();
    }
    build.commit();
    if (progress)
        progress(CreationPhase::Registering, 100);
    // The row comes while the company still carries its mark: a crash before the row leaves a
    // marked company without a row, which the next creation of the number sweeps; a crash after it
    // leaves a working company whose leftover mark nothing reads (only a company without its row
    // is ever swept).
    try {
        writeCompanyRow(rootDb, company);
    } catch (...) {
        removeUnregistered(root, company.number, folder);
        throw;
    }
    try {
        clearUnfinishedMark(folder);
    } catch (...) {
        // The company is whole and has its row: it is made, whatever became of its mark.
    }
}

bool companyExists(const fs::path& dataRoot, int company)
{
    db::Owner owner;
    db::Database root(owner, dataRoot);
    root.open();
    return hasCompanyRow(root, company);
}

} // namespace tamdesk::companydb
