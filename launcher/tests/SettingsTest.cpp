/*
 * Tests how GetRegistry reads the launcher's settings from the settings store, and how the
 * launcher writes its engine configuration file. Each LauncherSettings test writes entries through
 * set and then reads a fresh LauncherSettings, checking the defaults, the yes/no switches, the
 * language fallback and the remembered tips choice. The EngineConfiguration tests write the
 * launcher's entries into a file in a temporary folder. They check that an entry is addressed by a
 * backslash path followed by a semicolon-led name, how a bad address fails, and that a file whose
 * entries already hold their values is not rewritten.
 */
#include "app/EngineConfiguration.h"
#include "app/LauncherSettings.h"

#include "core/Error.h"
#include "settings/Settings.h"

#include "TempDir.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tamdesk::launcher {
namespace {

// Writes a Latin-1 entry into the shared settings store; each later GetRegistry call reads it.
void set(const char* section, const char* name, const char* value)
{
    settings::Store::instance().write(QString::fromLatin1(section), QString::fromLatin1(name), QString::fromLatin1(value));
}

TEST(LauncherSettings, WithoutAnySettingsFileTheDefaultsRunAFreshCheckout)
{
    const LauncherSettings s = GetRegistry();
    const QString program = QString::fromLatin1(LAUNCHER_PROGRAM_FOLDER);
    EXPECT_EQ(s.programDir, QDir::cleanPath(program));
    EXPECT_EQ(s.dataDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tamdesk/data");
    EXPECT_EQ(s.language, 10);
    EXPECT_EQ(s.customer, "Your company inc.");
    EXPECT_FALSE(s.payrollShown());
    EXPECT_FALSE(s.trackerShown());
    EXPECT_TRUE(s.tipsShown());
    EXPECT_FALSE(s.international());
    EXPECT_FALSE(s.keepsDesignedPosition());
}

TEST(LauncherSettings, SwitchesReadAsTheyAreWritten)
{
    struct Case {
        const char* name;
        const char* value;
        bool (LauncherSettings::*test)() const;
        bool expected;
    };
    // Per these cases, only a single y or Y turns payroll, tracker or the designed position on,
    // and "yes" does not. Tips go off only for n, so "no" leaves them on. For Form, the fifth
    // comma-separated field decides.
    const Case cases[] = {
        {"payroll", "y", &LauncherSettings::payrollShown, true},
        {"payroll", "yes", &LauncherSettings::payrollShown, false},
        {"tracker", "Y", &LauncherSettings::trackerShown, true},
        {"showtips", "n", &LauncherSettings::tipsShown, false},
        {"showtips", "no", &LauncherSettings::tipsShown, true},
        {"Form", "520,20,36,750,y", &LauncherSettings::keepsDesignedPosition, false},
        {"Form", "520,20,36,750,Y", &LauncherSettings::keepsDesignedPosition, true},
    };
    for (const Case& c : cases) {
        set("tamdesk", c.name, c.value);
        // Calls the case's member function on a freshly read LauncherSettings, so each case sees
        // only what was written before it.
        EXPECT_EQ((GetRegistry().*c.test)(), c.expected) << c.name << "=" << c.value;
    }
    set("Settings", "intl", "y");
    EXPECT_TRUE(GetRegistry().international());
}

TEST(LauncherSettings, ALanguageThatIsNoLanguageFallsBackAndTheRestIsStillRead)
{
    set("tamdesk", "datadrive", "/srv/books/");
    set("tamdesk", "payroll", "Y");
    // A non-number, an empty value and "5" each fall back to 10. The data drive "/srv/books/" is
    // followed by "tamdesk/data" in dataDir, whatever the language.
    for (const char* language : {"abc", "", "5"}) {
        set("tamdesk", "language", language);
        const LauncherSettings s = GetRegistry();
        EXPECT_EQ(s.language, 10) << language;
        EXPECT_EQ(s.dataDir, "/srv/books/tamdesk/data");
        EXPECT_TRUE(s.payrollShown());
    }
    set("tamdesk", "language", "21062");
    // A value the reader accepts as a language is kept as written.
    EXPECT_EQ(GetRegistry().language, 21062);
}

TEST(LauncherSettings, DisableTipsIsRemembered)
{
    // DisableTips stores the choice, so a fresh read reports tips off.
    DisableTips();
    EXPECT_FALSE(GetRegistry().tipsShown());
}

TEST(EngineConfiguration, EntriesAreSetByPathAndName)
{
    test::TempDir dir;
    // writeLauncherEntries writes the launcher's fixed entries; value reads one entry by its path
    // and semicolon-led name.
    EngineConfiguration config(dir / "engine.cfg");
    config.writeLauncherEntries();
    EXPECT_EQ(config.value("\\DRIVERS\\PARADOX\\TABLE CREATE\\;BLOCK SIZE"), "16384");
    EXPECT_EQ(config.value("\\SYSTEM\\INIT\\;LOCAL SHARE"), "True");
    EXPECT_EQ(config.value("\\SYSTEM\\INIT\\;LANGDRIVER"), "DBWINUS0");

    // Returns the message of the last error carried by the EDBEngineError, or "no error" when the
    // write went through.
    const auto failure = [&](const char* entry) {
        try {
            config.SetBdeConfigEntry(QString::fromLatin1(entry), "1");
        } catch (const db::EDBEngineError& e) {
            return std::string(e.last().message);
        }
        return std::string("no error");
    };
    // Per these cases, an address without a semicolon is refused as a bad parameter, a name
    // differing only in case is not found, and a path missing a level is not found.
    EXPECT_EQ(failure("\\SYSTEM\\INIT\\LOCAL SHARE"),
              "Invalid parameter passed to function.  There must be a semi-colon delimited sting passed");
    EXPECT_EQ(failure("\\SYSTEM\\INIT\\;local share"),
              "\\SYSTEM\\INIT\\;local share entry was not found in configuration file");
    EXPECT_EQ(failure("\\SYSTEM\\;LOCAL SHARE"), "\\SYSTEM\\;LOCAL SHARE entry was not found in configuration file");
}

TEST(EngineConfiguration, AStartRewritesOnlyWhatChanged)
{
    test::TempDir dir;
    const std::filesystem::path file = dir / "engine.cfg";
    // Returns the file's inode. A write replaces the file by a rename, so a new inode means the
    // file was rewritten.
    const auto fileId = [&] {
        struct stat status {};
        ::stat(file.c_str(), &status);
        return status.st_ino;
    };
    EngineConfiguration config(file);
    config.writeLauncherEntries();
    const auto written = fileId();

    // Every entry holds its value: the file is left as it is (a write replaces it by a rename).
    config.writeLauncherEntries();
    // The same inode after the second write shows that nothing was written.
    EXPECT_EQ(fileId(), written);

    // An entry changed since is set back, and the others keep their values.
    config.SetBdeConfigEntry("\\SYSTEM\\INIT\\;LOCAL SHARE", "False");
    config.writeLauncherEntries();
    // The changed entry is set back to True while entries that held their values keep them.
    EXPECT_EQ(config.value("\\SYSTEM\\INIT\\;LOCAL SHARE"), "True");
    EXPECT_EQ(config.value("\\DRIVERS\\PARADOX\\TABLE CREATE\\;LEVEL"), "7");
    EXPECT_EQ(config.value("\\DRIVERS\\PARADOX\\INIT\\;LANGDRIVER"), "DBWINUS0");
}

} // namespace
} // namespace tamdesk::launcher
