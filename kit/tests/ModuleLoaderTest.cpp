/*
 * Checks how ModuleLoader turns an option code into a library name, a selector and an entry point;
 * that it refuses bad codes and unsuitable libraries before calling them; how it passes the link
 * section; and when it shows the wait cursor. ConstructDllName and isPlainOptionCode are tested as
 * plain functions. The loader tests run real shared libraries from the test module folder. Some
 * open a library again with RTLD_NOLOAD to read probe functions it exports, which record what the
 * module saw. run(code, link) returns a LaunchResult with a status and a message.
 */
#include "kit/ModuleLoader.h"
#include "kit/core/OptionCode.h"
#include "modules/ContextProbe.h"

#include "GuiApp.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <dlfcn.h>
#include <fstream>

namespace tamdesk::kit {

using kitcore::ConstructDllName;
using kitcore::isPlainOptionCode;
using kitcore::ModuleLibraryName;
namespace {

using Status = LaunchResult::Status;

// Folder of the built test module libraries, as given by the build.
const std::filesystem::path moduleFolder = KIT_TEST_MODULE_DIR;

TEST(OptionCode, SharedReportLibrariesSelectorsAndEntryPoints)
{
    struct Case {
        const char* code;
        const char* library;
        std::optional<std::string> selector;
        // Only the listed lower-case code-table libraries use a different entry point.
        const char* entry = "ShowDllForm";
    };
    // Each report family has a base code served by rn59 and the base code with one more trailing 1
    // served by rn58, as with bq701 to rn59 and bq7011 to rn58, each with the family's two-letter
    // selector. Matching is case sensitive: RN59 and DWMUSK keep their own names and take the
    // default entry.
    const Case cases[] = {
        {"rn59", "rn59", "gl"},   {"rn58", "rn58", "gl"},    {"kv47", "rn59", "ap"},
        {"kv471", "rn58", "ap"},  {"dw49", "rn59", "ar"},    {"dw491", "rn58", "ar"},
        {"bq701", "rn59", "pa"},  {"bq7011", "rn58", "pa"},  {"rn43", "rn43", std::nullopt},
        {"RN59", "RN59", std::nullopt}, {"kv4711", "kv4711", std::nullopt},
        // The code tables of the data root, reached from the Tools menu by their library names.
        {"dwmusk", "dwmusk", std::nullopt, "DwMuskitory"}, {"kvmusk", "kvmusk", std::nullopt, "KvMuskitory"},
        {"dwpelts", "dwpelts", std::nullopt, "Ar_Terms"}, {"DWMUSK", "DWMUSK", std::nullopt},
    };
    for (const Case& c : cases) {
        const ModuleLibraryName name = ConstructDllName(c.code);
        EXPECT_EQ(name.library, c.library) << c.code;
        EXPECT_EQ(name.selector, c.selector) << c.code;
        EXPECT_EQ(name.entry, c.entry) << c.code;
    }
}

TEST(OptionCode, OnlyPlainIdentifiersNameALibrary)
{
    for (const char* code : {"hx42", "svcreate", "VROSK", "rn_59"})
        EXPECT_TRUE(isPlainOptionCode(code)) << code;
    for (const char* code : {"", "../hx42", "sub/hx42", "hx42.so", "hx 42", "hx42\n", "é42"})
        EXPECT_FALSE(isPlainOptionCode(code)) << code;
    // Letters, digits and underscore up to 64 characters are accepted; 65 characters are refused.
    EXPECT_TRUE(isPlainOptionCode(std::string(64, 'a')));
    EXPECT_FALSE(isPlainOptionCode(std::string(65, 'a')));
}

TEST(ModuleLoader, ProgramFolderIsTheFolderOfTheKitLibrary)
{
    // Compared with the canonical path, since programFolder is expected to return the resolved
    // folder of the kit library.
    EXPECT_EQ(ModuleLoader::programFolder(), std::filesystem::canonical(KIT_PROGRAM_FOLDER));
}

TEST(ModuleLoader, FailuresAreReportedWithoutCallingTheModule)
{
    struct Case {
        const char* code;
        Status status;
        std::string message; // the whole message, or its beginning when `prefixOnly`
        bool prefixOnly;
    };
    // Load failures read "error loading option", the code, two spaces, then the reason. The
    // prefix-only cases end with the dynamic loader's own text, so only their start is compared. A
    // code with a path in it is refused as a code before any file is looked up.
    const Case cases[] = {
        {"denied", Status::AccessDenied, "Access denied...", false},
        {"throwing", Status::Failed, "module failure", false},
        {"noentry", Status::NoEntryPoint, "error loading option noentry  ", true},
        {"missing", Status::LoadFailed, "error loading option missing  ", true},
        // The module contract's marks: a library without them, built for another contract, or
        // serving another option is refused before its ShowDllForm runs.
        {"nomark", Status::LoadFailed, "error loading option nomark  not a module library of this suite (no contract mark)",
         false},
        {"oldcontract", Status::LoadFailed, "error loading option oldcontract  built for module contract 0, not 1",
         false},
        {"strayname", Status::LoadFailed, "error loading option strayname  the library serves option rn58", false},
        {"../modules/denied", Status::LoadFailed,
         "error loading option ../modules/denied  not a valid option code", false},
    };
    const ModuleLoader loader(moduleFolder);
    for (const Case& c : cases) {
        TLinkSection link;
        const LaunchResult result = loader.run(c.code, link);
        EXPECT_EQ(result.status, c.status) << c.code;
        if (c.prefixOnly)
            EXPECT_EQ(result.message.substr(0, c.message.size()), c.message) << c.code;
        else
            EXPECT_EQ(result.message, c.message) << c.code;
    }
}

TEST(ModuleLoader, LoadFailureCarriesTheLoadersOwnText)
{
    tamdesk::test::TempDir folder;
    // A file with a .so name that is not an ELF library, so dlopen fails for a reason other than
    // the file being absent.
    std::ofstream(folder / "notelf.so") << "this is not a library";
    const ModuleLoader loader(folder.path());
    TLinkSection link;

    const LaunchResult missing = loader.run("absent", link);
    // The library path is the folder plus the code plus ".so", and the dynamic loader's text
    // follows the two spaces unchanged.
    EXPECT_EQ(missing.message, "error loading option absent  " + (folder / "absent.so").string()
                                   + ": cannot open shared object file: No such file or directory");
    const LaunchResult notElf = loader.run("notelf", link);
    EXPECT_EQ(notElf.status, Status::LoadFailed);
    EXPECT_NE(notElf.message.find((folder / "notelf.so").string()), std::string::npos) << notElf.message;
}

TEST(ModuleLoader, CallsWithACopyAndTheSelectorThenClearsTheSelector)
{
    const ModuleLoader loader(moduleFolder);
    TLinkSection link;
    link.Link_user = "Jane";
    link.Link_company = "2";
    link.Link_language = 21062;
    link.Link_session = 7;
    link.Link_parameter = "left over";

    const LaunchResult result = loader.run("kv471", link); // served by rn58 with selector "ap"
    EXPECT_EQ(result.status, Status::Done);
    EXPECT_TRUE(result.message.empty());

    // RTLD_NOLOAD returns a handle only if the library is already loaded, so a non-null handle
    // proves that run left it loaded.
    void* library = ::dlopen((moduleFolder / "rn58.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the library stays loaded after the call";
    const auto probe = reinterpret_cast<test::ReceivedContextEntry>(::dlsym(library, "ReceivedContext"));
    ::dlclose(library); // drops only the reference taken just now
    ASSERT_NE(probe, nullptr);

    TLinkSection expected = link;
    expected.Link_parameter = "ap";
    // The module received a copy of the link in which only Link_parameter was replaced, by the
    // selector "ap".
    EXPECT_EQ(probe().received, expected);
    EXPECT_EQ(link.Link_user, "Jane") << "the module changed only its own copy";
    EXPECT_EQ(link.Link_parameter, "") << "the selector is cleared after the call";

    link.Link_parameter = "stale";
    // The stale parameter is overwritten by rn58's own selector "gl"; the probe's call count
    // covers both runs because the library stayed loaded between them.
    EXPECT_EQ(loader.run("rn58", link).status, Status::Done);
    EXPECT_EQ(probe().calls, 2);
    EXPECT_EQ(probe().received.Link_parameter, "gl");
    EXPECT_EQ(link.Link_parameter, "");

    link.Link_parameter = "stale";
    EXPECT_EQ(loader.run("missing", link).status, Status::LoadFailed);
    EXPECT_EQ(link.Link_parameter, "") << "cleared after a failed load too";
}

TEST(ModuleLoader, TheWaitCursorShowsWhileTheLibraryLoadsOnly)
{
    test::guiApp();
    TLinkSection link;
    EXPECT_EQ(ModuleLoader(moduleFolder).run("cursorprobe", link).status, Status::Done);
    void* library = ::dlopen((moduleFolder / "cursorprobe.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    using Shape = int (*)();
    const auto atLoad = reinterpret_cast<Shape>(::dlsym(library, "CursorAtLoad"));
    const auto atCall = reinterpret_cast<Shape>(::dlsym(library, "CursorAtCall"));
    ::dlclose(library);
    ASSERT_TRUE(atLoad && atCall);
    // The probe recorded the override cursor when it was loaded and again at its entry call: the
    // wait cursor at load, -1 at the call, and no override remains after run.
    EXPECT_EQ(atLoad(), int(Qt::WaitCursor));
    EXPECT_EQ(atCall(), -1) << "the module runs with the user's cursor";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace tamdesk::kit
