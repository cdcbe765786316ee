// Test entry point: each test process gets its own temporary root, with the XDG folders (settings,
// data) and TMPDIR below it, so tests run in parallel without meeting; the root is removed at exit.
// Tests run on the offscreen platform and find the program folder in TAMDESK_BIN_DIR. Their X run
// (the xcb platform) works on the display the test command started and names in TAMDESK_X_DISPLAY,
// never on the one a developer works at: without it, the run skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) == "xcb") {
        const char* display = std::getenv("TAMDESK_X_DISPLAY");
        if (!display || !*display) {
            std::cout << "[  SKIPPED ] no X display was started for the X run: scripts/x-display.sh start DIR, "
                         "then . DIR/env (the test command does both)"
                      << std::endl;
            return 0;
        }
        ::setenv("DISPLAY", display, 1);
        if (const char* authority = std::getenv("TAMDESK_X_AUTHORITY"); authority && *authority)
            ::setenv("XAUTHORITY", authority, 1);
    }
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
