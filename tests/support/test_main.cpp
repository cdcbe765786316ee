// Test entry point: each test process gets its own temporary root, with the XDG folders (settings,
// data) and TMPDIR below it, so tests run in parallel without meeting; the root is removed at exit.
// Tests run on the offscreen platform and find the program folder in TAMDESK_BIN_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tamdesk-test-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    if (!made)
        return 2;
    const fs::path root(made);
    for (const char* sub : {"config", "data", "tmp", "runtime"})
        fs::create_directories(root / sub);
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("TAMDESK_TEST_ROOT", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    if (!std::getenv("TAMDESK_BIN_DIR"))
        ::setenv("TAMDESK_BIN_DIR", TAMDESK_BIN_DIR_DEFAULT, 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    fs::remove_all(root, ignored);
    return result;
}
