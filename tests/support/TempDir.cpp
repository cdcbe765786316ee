/*
 * Gives each test a new folder under the process's temporary root, from TAMDESK_TEST_ROOT or else
 * the system temporary folder, and removes it with its contents when the TempDir is destroyed.
 */
#include "TempDir.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace tamdesk::test {

namespace fs = std::filesystem;

fs::path processTempRoot()
{
    const char* root = std::getenv("TAMDESK_TEST_ROOT");
    return root ? fs::path(root) : fs::temp_directory_path();
}

fs::path programFolder()
{
    const char* bin = std::getenv("TAMDESK_BIN_DIR");
    return bin ? fs::path(bin) : fs::path();
}

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart and the atomic counter keeps folders
    // within one process apart: process 4120's third folder is "t4120-2".
    path_ = processTempRoot() / ("t" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload reports failure instead of throwing, so a leftover folder cannot
    // throw out of the destructor.
    fs::remove_all(path_, ignored);
}

} // namespace tamdesk::test
