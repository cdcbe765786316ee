#include "settings/Settings.h"

#include "TempDir.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace tamdesk::settings;
using tamdesk::test::TempDir;

namespace {

struct SettingsFixture : ::testing::Test {
    TempDir dir;
    Store store{dir / "tamdesk.ini"};

    void writeFile(const char* text)
    {
        QFile f(QString::fromStdString(store.file().string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

struct DefaultCase {
    const Key* key;
    const char* expected;
};

} // namespace

TEST_F(SettingsFixture, MissingFileYieldsEveryDefault)
{
    const DefaultCase cases[] = {
        {&keys::DateFmt, "DD/MM/YYYY"},  {&keys::CurrSmbl, "$"},      {&keys::CurrAlign, "L"},
        {&keys::Intl, "N"},              {&keys::customer, "Your company inc."},
        {&keys::language, "10"},         {&keys::payroll, "n"},       {&keys::tracker, "n"},
        {&keys::showtips, "y"},          {&keys::Form, "520,20,36,750,N"},
        {&keys::bannerads, "y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.read(*c.key), QString::fromUtf8(c.expected)) << c.key->name;
}

TEST_F(SettingsFixture, DrivesDefaultToProgramFolderParentAndXdgData)
{
    // Test programs live in <build>/tests, beside the program folder <build>/tamdesk/bin.
    const auto bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path()
        / "tamdesk" / "bin";
    EXPECT_EQ(store.read(keys::pgmdrive).toStdString() + "/tamdesk/bin",
              std::filesystem::canonical(bin).string());
    EXPECT_EQ(store.read(keys::datadrive),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

TEST_F(SettingsFixture, SectionAndValueNamesIgnoreCase)
{
    writeFile("[SETTINGS]\nintl=y\ndatefmt=YYYY-MM-DD\n\n[TamDesk]\nPAYROLL=Y\n");
    EXPECT_EQ(store.read(keys::Intl), "y");
    EXPECT_EQ(store.read(keys::DateFmt), "YYYY-MM-DD");
    EXPECT_EQ(store.read(keys::payroll), "Y");
    EXPECT_EQ(store.read(keys::tracker), "n"); // still the default

    store.write("settings", "INTL", "N"); // replaces the existing value, keeps its spelling
    EXPECT_EQ(store.read(keys::Intl), "N");
    QFile f(QString::fromStdString(store.file().string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_EQ(text.count("intl=", Qt::CaseInsensitive), 1);
    EXPECT_TRUE(text.contains("intl=N"));
}

TEST_F(SettingsFixture, WrittenValuesReadBackExactlyInAnotherStore)
{
    const QString values[] = {"Your company inc. ", " leading", "a=b;c", "\"quoted\"", "two\nlines",
                              "Français", ""};
    int i = 0;
    for (const QString& v : values)
        store.write("tamdesk", QString("v%1").arg(i++), v);
    Store other(store.file());
    i = 0;
    for (const QString& v : values)
        EXPECT_EQ(other.read("TAMDESK", QString("V%1").arg(i++), "missing"), v);
}

TEST_F(SettingsFixture, RedirectedProcessStoreIsUsedByShorthands)
{
    Store::redirect(store.file());
    write(keys::showtips, "N");
    EXPECT_EQ(store.read(keys::showtips), "N");
    EXPECT_EQ(read(keys::showtips), "N");
}
