// The files an export leaves, in each of the four formats: whole or not at all on a full disk, the
// user's umask, the work files a killed export left removed at the next one, a name too long said
// as such, and the private folder of documents opened in the desktop's application.
#include "FileSizeLimit.h"
#include "SyntheticReport.h"

#include "export/Products.h"
#include "l10n/LanguageManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace tamdesk;
using namespace tamdesk::exporting;
using namespace tamdesk::exporting::test;

namespace {

const Product& product(const QString& name)
{
    for (const Product& p : products())
        if (p.name == name)
            return p;
    throw std::logic_error("no product " + name.toStdString());
}

const QStringList productNames{"Word", "Excel", "WordPerfect", "Quattro Pro"};

// Exports the report as `productName` to `target` (or to the desktop's application); the outcome's
// message, or the export's error.
QString exportAs(const QString& productName, ExportTarget target, SyntheticReport& synthetic)
{
    FilterOptions options{std::move(target), 1, INT_MAX, {report::BandType::Detail}, false};
    auto filter = product(productName).makeFilter(options);
    try {
        filter->loadSink();
        const report::Outcome outcome = runExportFilter(synthetic.report, *filter);
        return outcome.result.status == report::RunStatus::Completed ? QString() : QStringLiteral("not completed");
    } catch (const ExportError& e) {
        return QString::fromUtf8(e.what());
    }
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                         QDir::Name);
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

void makeFile(const QString& path, const QByteArray& bytes, int ageSeconds = 0)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const timeval when{::time(nullptr) - ageSeconds, 0};
    const timeval times[2] = {when, when};
    ::lutimes(QFile::encodeName(path).constData(), times);
}

struct Umask {
    explicit Umask(mode_t mask) : saved(::umask(mask)) {}
    ~Umask() { ::umask(saved); }
    mode_t saved;
};

TEST(ExportFiles, AFullDiskFailsWithTheSystemsReasonAndKeepsTheEarlierFileWhole)
{
    ensureApplication();
    SyntheticReport synthetic(200);
    for (const QString& name : productNames) {
        QTemporaryDir folder;
        const QString target = folder.filePath("ledger." + product(name).extension);
        ASSERT_EQ(exportAs(name, {target, false}, synthetic), QString()) << name.toStdString();
        const QByteArray earlier = bytesOf(target);
        QString failed;
        {
            const tamdesk::test::FileSizeLimit fullDisk(512);
            failed = exportAs(name, {target, false}, synthetic);
        }
        EXPECT_TRUE(failed.startsWith("Operation failed (" + name + ")\n")) << failed.toStdString();
        EXPECT_EQ(bytesOf(target), earlier) << name.toStdString();
        EXPECT_EQ(entriesOf(folder), QStringList{QFileInfo(target).fileName()}) << name.toStdString();
    }
}

TEST(ExportFiles, ADocumentSavedUnderAChosenNameTakesTheUsersUmask)
{
    ensureApplication();
    SyntheticReport synthetic(20);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)})
        for (const QString& name : productNames) {
            QTemporaryDir folder;
            const QString target = folder.filePath("ledger." + product(name).extension);
            {
                const Umask umask(mask);
                ASSERT_EQ(exportAs(name, {target, false}, synthetic), QString()) << name.toStdString();
            }
            EXPECT_EQ(modeOf(target), mode_t(0666 & ~mask)) << name.toStdString() << " umask " << std::oct << mask;
        }
}

TEST(ExportFiles, WorkFilesAKilledExportLeftAreRemovedAtTheNextExportOfThatName)
{
    ensureApplication();
    SyntheticReport synthetic(20);
    QTemporaryDir folder;
    const QString target = folder.filePath("ledger.xlsx");
    makeFile(folder.filePath("elsewhere.txt"), "the user's own");
    makeFile(folder.filePath(".ledger.xlsx.Ab3xY9"), "left by a killed export", 3600);
    // Not the leftovers of this name: another target's, a name of another shape, one changed a
    // moment ago (an export of this name may be writing it), and a link.
    const QStringList kept{".ledger.xlsx.Fresh1", ".ledger.xlsx.Ab3xY", ".ledger.xlsx.Ab3xY9.x", ".other.xlsx.Ab3xY9",
                           ".ledger.xlsx.Link01", "elsewhere.txt"};
    makeFile(folder.filePath(".ledger.xlsx.Fresh1"), "now");
    makeFile(folder.filePath(".ledger.xlsx.Ab3xY"), "old", 3600);
    makeFile(folder.filePath(".ledger.xlsx.Ab3xY9.x"), "old", 3600);
    makeFile(folder.filePath(".other.xlsx.Ab3xY9"), "old", 3600);
    ASSERT_TRUE(QFile::link(folder.filePath("elsewhere.txt"), folder.filePath(".ledger.xlsx.Link01")));
    const timeval old{::time(nullptr) - 3600, 0};
    const timeval times[2] = {old, old};
    ::lutimes(QFile::encodeName(folder.filePath(".ledger.xlsx.Link01")).constData(), times);

    ASSERT_EQ(exportAs("Excel", {target, false}, synthetic), QString());
    QStringList expected = kept;
    expected << "ledger.xlsx";
    expected.sort();
    EXPECT_EQ(entriesOf(folder), expected);
    EXPECT_EQ(bytesOf(folder.filePath("elsewhere.txt")), QByteArray("the user's own"));
}

TEST(ExportFiles, ANameTooLongIsSaidToBeTooLong)
{
    ensureApplication();
    SyntheticReport synthetic(5);
    QTemporaryDir folder;
    const QString failed = exportAs("Word", {folder.filePath(QString(10'000, u'n') + ".docx"), false}, synthetic);
    EXPECT_TRUE(failed.startsWith("Cannot load sink object (Word)\n")) << failed.toStdString();
    EXPECT_TRUE(failed.endsWith(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)))) << failed.toStdString();
    EXPECT_EQ(entriesOf(folder), QStringList{});
}

TEST(ExportFiles, DocumentsForTheDesktopsApplicationGoToAFolderOfTheUsersOwn)
{
    ensureApplication();
    SyntheticReport synthetic(5);
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath("tamdesk-export");
    // A folder left open to others (as once made) is closed again before a document goes in.
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_EQ(exportAs("Excel", {QString(), true}, synthetic), QString());
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A link in the folder's place is not followed: nothing is written where it points.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    const QString failed = exportAs("Excel", {QString(), true}, synthetic);
    EXPECT_TRUE(failed.startsWith("Cannot load sink object (Excel)\n")) << failed.toStdString();
    EXPECT_EQ(entriesOf(elsewhere), QStringList{});
    QFile::remove(folder);
}

} // namespace
