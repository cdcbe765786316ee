#pragma once
// A database taken out of its place while what names it (a company's row) is deleted, then removed
// for good, or put back when the deletion fails: the counterpart of DatabaseBuild, on the storage of
// its data root. On a server its schema is renamed to the target's hidden build name; in a folder
// the folder is moved into a hidden folder of the form of an unfinished build. Either way a crash
// before the removal leaves nothing that a later creation does not sweep away. Callers hold what
// keeps other users of the database away (the company's use lock, taken exclusively).
#include <filesystem>

namespace tamdesk::companydb {

class DatabaseRemoval {
public:
    // Sets aside the database at `folder`, when there is one. In a folder it must be a real folder
    // directly beside the data root `dataRoot`: otherwise nothing is touched and the error
    // (std::runtime_error) says so in the user's language.
    DatabaseRemoval(const std::filesystem::path& dataRoot, const std::filesystem::path& folder);
    ~DatabaseRemoval(); // puts the database back unless removed; never raises
    DatabaseRemoval(const DatabaseRemoval&) = delete;
    DatabaseRemoval& operator=(const DatabaseRemoval&) = delete;

    // Removes what was set aside (nothing when there was no database).
    void remove();

private:
    std::filesystem::path folder_;
    std::filesystem::path hidden_; // empty: nothing set aside
    bool onServer_ = false;
    bool removed_ = false;
};

} // namespace tamdesk::companydb
