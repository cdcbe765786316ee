#pragma once
// A database built under a hidden name beside its final place and moved into place only when it is
// whole, on the storage of its data root. For a folder of SQLite files the build is a FolderSwap; on
// a PostgreSQL server it is a schema under the target's one hidden name (".data1.creating" beside
// "data1"), renamed into place by the server. An error leaves nothing behind. What a crash leaves is
// removed by a later build: hidden folders by the sweeps of the callers (interruptedBuilds), a
// hidden schema by the next build of the same target, which drops it first. Callers hold what keeps
// two builds of one target apart (the company's use lock).
#include "companydb/FolderSwap.h"

#include <filesystem>
#include <optional>

namespace tamdesk::companydb {

class DatabaseBuild {
public:
    // Makes the hidden place and an empty database in it.
    explicit DatabaseBuild(const std::filesystem::path& target);
    ~DatabaseBuild(); // removes the build unless committed
    DatabaseBuild(const DatabaseBuild&) = delete;
    DatabaseBuild& operator=(const DatabaseBuild&) = delete;

    const std::filesystem::path& path() const { return building_; }

    // Moves the build into place. The target must not exist (a folder may replace an empty folder
    // when asked); nothing is ever replaced otherwise.
    void commit(bool replaceEmptyFolder = false);

private:
    std::optional<FolderSwap> folder_;
    std::filesystem::path target_;
    std::filesystem::path building_;
    bool committed_ = false;
};

// The hidden place of a server database's build beside `target`, named to the engine on the
// target's server, with what a crash left there dropped.
std::filesystem::path clearedServerBuildPlace(const std::filesystem::path& target);

// Whether the place of a database is taken: its schema exists on a server; anything at all lies at
// the path in a folder (a link, a file, a folder with or without a database).
bool databasePlaceTaken(const std::filesystem::path& folder);

// Removes a database and never raises: what cleans up after a failure must not hide that failure.
void removeDatabaseQuietly(const std::filesystem::path& folder) noexcept;

} // namespace tamdesk::companydb
