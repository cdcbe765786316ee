/*
 * Tests the settings store against real files in a temporary folder: defaults when no file exists,
 * section and value names in any case, exact round trips read by a second Store on the same file,
 * the redirected process store behind the shorthands, a write that fails under a file size limit,
 * and file and folder modes under several umasks. A last test parses a large text through IniFile
 * alone, with no Store or file. Each fixture test gets its own TempDir and a Store over
 * tamdesk.ini inside it, so tests share no file.
 */
#include "settings/IniFile.h"
#include "settings/Settings.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace tamdesk::settings;
using tamdesk::test::FileSizeLimit;
using tamdesk::test::TempDir;

namespace {

// dir is declared before store because members are initialised in declaration order and the
// store's path is built from dir.
struct SettingsFixture : ::testing::Test {
    TempDir dir;
    Store store{dir / "tamdesk.ini"};

    // Puts raw text into the store's file without going through Store::write, so reads can be
    // checked against spellings the store would not write itself. A failing ASSERT_TRUE here ends
    // only this helper, not the calling test.
    void writeFile(const char* text)
    {
        QFile f(QString::fromStdString(store.file().string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

// A key from settings::keys and the text a read must yield when nothing is stored for it.
struct DefaultCase {
    const Key* key;
    const char* expected;
};

} // namespace

// Nothing has been written in the fresh folder, so every read below must fall back to the key's
// default.
TEST_F(SettingsFixture, MissingFileYieldsEveryDefault)
{
    const DefaultCase cases[] = {
        {&keys::DateFmt, "DD/MM/YYYY"},  {&keys::CurrSmbl, "$"},      {&keys::CurrAlign, "L"},
        {&keys::Intl, "N"},              {&keys::customer, "Your company inc."},
        {&keys::language, "10"},         {&keys::payroll, "n"},       {&keys::tracker, "n"},
        {&keys::showtips, "y"},          {&keys::Form, "520,20,36,750,N"},
        {&keys::bannerads, "y"},
    };
    // The key's name is streamed on failure so that a mismatch says which key it was.
    for (const auto& c : cases)
        EXPECT_EQ(store.read(*c.key), QString::fromUtf8(c.expected)) << c.key->name;
}

TEST_F(SettingsFixture, DrivesDefaultToProgramFolderParentAndXdgData)
{
    // Test programs live in <build>/tests, beside the program folder <build>/tamdesk/bin.
    const auto bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path()
        / "tamdesk" / "bin";
    // Appending the program folder's tail to pgmdrive must give the canonical program folder: a
    // build at /b has /b/tamdesk/bin, so pgmdrive must read exactly /b. Because canonical()
    // resolves symlinks, pgmdrive must come back already resolved for the strings to match.
    EXPECT_EQ(store.read(keys::pgmdrive).toStdString() + "/tamdesk/bin",
              std::filesystem::canonical(bin).string());
    EXPECT_EQ(store.read(keys::datadrive),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

TEST_F(SettingsFixture, SectionAndValueNamesIgnoreCase)
{
    // Sections and names are spelt in cases other than the keys' own, and the second section
    // follows a blank line; the store's lookups must still find each value.
    writeFile("[SETTINGS]\nintl=y\ndatefmt=YYYY-MM-DD\n\n[TamDesk]\nPAYROLL=Y\n");
    EXPECT_EQ(store.read(keys::Intl), "y");
    EXPECT_EQ(store.read(keys::DateFmt), "YYYY-MM-DD");
    EXPECT_EQ(store.read(keys::payroll), "Y");
    EXPECT_EQ(store.read(keys::tracker), "n"); // still the default

    store.write("settings", "INTL", "N"); // replaces the existing value, keeps its spelling
    EXPECT_EQ(store.read(keys::Intl), "N");
    // The file is read raw to check that the write changed the existing line instead of adding a
    // second one in the caller's spelling.
    QFile f(QString::fromStdString(store.file().string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Counting without regard to case also catches a duplicate written as INTL=.
    EXPECT_EQ(text.count("intl=", Qt::CaseInsensitive), 1);
    EXPECT_TRUE(text.contains("intl=N"));
}

TEST_F(SettingsFixture, WrittenValuesReadBackExactlyInAnotherStore)
{
    // Each value tests something an INI writer must escape or keep as it is: trailing and leading
    // spaces, '=' and ';', quotes, a newline, non-ASCII text and the empty string.
    const QString values[] = {"Your company inc. ", " leading", "a=b;c", "\"quoted\"", "two\nlines",
                              "Français", ""};
    int i = 0;
    for (const QString& v : values)
        store.write("tamdesk", QString("v%1").arg(i++), v);
    // A second Store on the same path can only get the values back from disk, and its lookups use
    // other cases for both section and name.
    Store other(store.file());
    i = 0;
    for (const QString& v : values)
        EXPECT_EQ(other.read("TAMDESK", QString("V%1").arg(i++), "missing"), v);
}

TEST_F(SettingsFixture, RedirectedProcessStoreIsUsedByShorthands)
{
    // redirect changes the store of the whole process, so the shorthands read and write this
    // fixture's file from here on.
    Store::redirect(store.file());
    write(keys::showtips, "N");
    // The same value is read through the fixture's store and through the shorthand, so both must
    // see one file.
    EXPECT_EQ(store.read(keys::showtips), "N");
    EXPECT_EQ(read(keys::showtips), "N");
}

namespace {

// A file that cannot be opened yields an empty array, which never equals non-empty content.
QByteArray fileBytes(const std::filesystem::path& file)
{
    QFile f(QString::fromStdString(file.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ::umask returns the mask it replaces; the constructor keeps that mask and the destructor puts it
// back at the end of the scope.
struct Umask {
    explicit Umask(mode_t mask) : saved(::umask(mask)) {}
    ~Umask() { ::umask(saved); }
    mode_t saved;
};

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
// The result of stat is not checked, so a missing path reads as mode 0 from the zeroed struct.
mode_t modeOf(const std::filesystem::path& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

// Two values are written first so that a file exists whose exact bytes can be compared after the
// failed write.
TEST_F(SettingsFixture, AWriteThatCannotBeCompletedLeavesTheEarlierFileWholeAndSaysWhy)
{
    store.write("tamdesk", "datadrive", "/srv/books");
    store.write("tamdesk", "language", "21062");
    const QByteArray before = fileBytes(store.file());
    // An empty snapshot would let the comparison after the failure pass without testing anything.
    ASSERT_FALSE(before.isEmpty());
    try {
        // Inside this scope the oversized write is expected to fail with EFBIG, the error POSIX
        // gives when a file would grow past its size limit; the store must turn it into a
        // std::runtime_error whose message contains strerror(EFBIG).
        const FileSizeLimit fullDisk(1024);
        store.write("tamdesk", "customer", QString(4096, u'x'));
        // Reached only when write returned normally instead of throwing.
        ADD_FAILURE() << "the write was reported done";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(std::strerror(EFBIG)), std::string::npos) << e.what();
    }
    // The file must be byte for byte what it was, so a failed write may not leave a partly written
    // file in its place.
    EXPECT_EQ(fileBytes(store.file()), before);
    EXPECT_EQ(store.read("tamdesk", "datadrive"), "/srv/books");
    // No work file stays beside it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "tamdesk.ini" || entry.path().filename() == "tamdesk.ini.lock")
            << entry.path();
}

// Not a fixture test: each round needs its own nested path, several folders deep, that the store
// has to create.
TEST(Settings, TheFileAndItsFolderAreTheUsersAloneWhateverTheUmask)
{
    // The folders made above it follow the umask but are never writable by others.
    for (const auto& [mask, above] : {std::pair{mode_t(0), mode_t(0755)}, std::pair{mode_t(022), mode_t(0755)},
                                     std::pair{mode_t(077), mode_t(0700)}}) {
        // A fresh folder each round, so the folders made in the round before do not already exist.
        TempDir dir;
        // Set before the store creates anything and restored when the round ends.
        const Umask umask(mask);
        Store store(dir / "home" / ".config" / "tamdesk" / "tamdesk.ini");
        store.write("tamdesk", "pgmdrive", "/opt");
        // With umask 0 or 022 the folders above come out 0755, with 077 they come out 0700: never
        // writable by group or others, not even under umask 0.
        EXPECT_EQ(modeOf(dir / "home"), above) << std::oct << mask;
        EXPECT_EQ(modeOf(dir / "home" / ".config"), above) << std::oct << mask;
        // The settings folder and file stay at 0700 and 0600 whatever the mask.
        EXPECT_EQ(modeOf(dir / "home" / ".config" / "tamdesk"), mode_t(0700)) << std::oct << mask;
        EXPECT_EQ(modeOf(store.file()), mode_t(0600)) << std::oct << mask;
        store.write("tamdesk", "pgmdrive", "/usr/local"); // replaced, still private
        // Whatever replaces the file on the second write must again be 0600.
        EXPECT_EQ(modeOf(store.file()), mode_t(0600)) << std::oct << mask;
    }
}

// Parses the text through IniFile directly, with no Store or file, to check lookups over one very
// large section and what serialize writes back.
TEST(Settings, TwentyThousandValuesReadBackEachUnderItsNameInAnyCase)
{
    // A file this size once took seconds a read: every line looked through all before it.
    constexpr int count = 20'000;
    QString text = QStringLiteral("[Settings]\n");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Key%1=value %1\n").arg(i);
    // A second header spells the first section in another case and sets key7 again after the
    // tamdesk section.
    text += QStringLiteral("[tamdesk]\nlanguage=21062\n[SETTINGS]\nkey7=seven\n");
    const IniFile ini = IniFile::parse(text);
    for (int i = 0; i < count; ++i) {
        // key7 is left out here because its later definition replaces "value 7".
        if (i != 7) {
            ASSERT_EQ(ini.value(QStringLiteral("settings"), QStringLiteral("KEY%1").arg(i)), QStringLiteral("value %1").arg(i));
        }
    }
    EXPECT_EQ(ini.value("Settings", "Key7"), "seven"); // a later line of a name wins
    EXPECT_EQ(ini.value("TAMDESK", "Language"), "21062");
    // The file keeps its sections and names as first spelt, each once.
    const QString written = ini.serialize();
    EXPECT_EQ(written.count(QStringLiteral("[Settings]")), 1);
    EXPECT_EQ(written.count(QStringLiteral("[tamdesk]")), 1);
    EXPECT_TRUE(written.contains(QStringLiteral("\nKey7=seven\n")));
    // With 20,000 values this is 20,004 newlines: the values, the two section headers and language
    // make 20,003, and the one left comes from serialize's layout; the repeated [SETTINGS] header
    // and the second key7 add no line.
    EXPECT_EQ(written.count(u'\n'), count + 3 + 1);
}
