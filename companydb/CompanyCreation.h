#pragma once
// Company creation, all or nothing: the company is built beside the data root under a hidden name
// (every company table from its template, the default rows of the chosen language), moved into
// place when it is whole, and only then is the company's row written to comp.DB. In a folder of
// SQLite files the build is a hidden folder, checkpointed and closed before the rename so that the
// database file alone holds the company; on the data server it is a hidden schema that the server
// renames (see DatabaseBuild). The company's use lock is held exclusively throughout, so no session
// links a company being made and no two creations of one number meet. A crash at any point leaves
// the whole company or none: hidden builds of dead creations, and a company moved into place that
// still carries its unfinished mark without having its row, are removed by the next creation. The
// row is written while the mark is still there and the mark goes after it, and a company that has
// its row is never removed, so a working company is never taken for an unfinished one and no crash
// leaves a company folder that blocks a later creation.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace tamdesk::companydb {

struct NewCompany {
    int number = 1;
    std::string name;            // Comp_Name (60 characters are kept)
    int language = 10;           // language of the default data: 10 or 21062
    bool withDefaultData = true; // false leaves every table empty
};

enum class CreationPhase { CreatingTables, CopyingData, Registering };

// Progress of a creation: tables climb from 0 to 98, the default data from 5 to 100; Registering
// (100) comes once the whole company is in place, just before its row is written.
using CreationProgress = std::function<void(CreationPhase phase, int percent)>;

class CompanyCreationError : public std::runtime_error {
public:
    enum class Reason { InvalidNumber, CompanyExists, FolderExists, InUse };
    CompanyCreationError(Reason reason, int company, std::filesystem::path folder);

    Reason reason() const { return reason_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The message in a language of the system (10 or 21062); what() holds the English one.
    std::string message(int languageId) const;

private:
    Reason reason_;
    int company_;
    std::filesystem::path folder_;
};

// Creates the company in the data root `dataRoot`. CompanyCreationError for the refusals above;
// engine errors (a template missing from the data root, a disk full) pass through, and leave
// nothing behind.
void createCompany(const std::filesystem::path& dataRoot, const NewCompany& company,
                   const CreationProgress& progress = {});

// Whether comp.DB of the data root has the company's row.
bool companyExists(const std::filesystem::path& dataRoot, int company);

} // namespace tamdesk::companydb
