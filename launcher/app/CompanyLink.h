#pragma once
// The company the launcher has linked: its folder (the data root followed by the company number)
// and the company use lock that the launcher holds while the company is linked, so that no one
// deletes a company in use.
#include "db/LockManager.h"

#include <filesystem>
#include <optional>

namespace tamdesk::db {
class Owner;
}

namespace tamdesk::launcher {

class CompanyLink {
public:
    CompanyLink(db::Owner& owner, std::filesystem::path dataRoot);
    ~CompanyLink();

    // Links the company: takes its use lock, connects its folder and reads its control record once.
    // On failure the previously linked company stays linked.
    void link(int company);
    std::optional<int> company() const { return company_; }
    // Ends the link and gives back the company's use lock (no failure when the connection that held
    // it was lost: the server let go of it then).
    void unlink() { release(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    void release();

    db::Owner& owner_;
    std::filesystem::path dataRoot_;
    std::filesystem::path folder_;
    std::optional<int> company_;
    std::optional<db::HeldLock> useLock_;
};

} // namespace tamdesk::launcher
