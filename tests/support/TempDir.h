#pragma once
#include <filesystem>

namespace tamdesk::test {

// A fresh folder under the test process's own temporary root, removed when it goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};

// The temporary root of this test process (TMPDIR, XDG folders and settings live below it).
std::filesystem::path processTempRoot();

// The program folder that holds every built program and library.
std::filesystem::path programFolder();

} // namespace tamdesk::test
