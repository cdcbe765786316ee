// Work files of writers that were killed are removed, and only those: a live writer's, another
// user's and a link stay.
#include "core/AtomicFile.h"

#include "TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace tamdesk::files {
namespace {

// Sets both the access and modification times of path to an hour ago, without following a symbolic
// link, so every work file is old when removeLeftWorkFiles runs. The result of lutimes is not
// checked.
void age(const QString& path)
{
    const timeval old{::time(nullptr) - 3600, 0};
    const timeval times[2] = {old, old};
    ::lutimes(QFile::encodeName(path).constData(), times);
}

// Makes three work files for one target. Only live keeps its descriptor open; killed and others
// have theirs closed before the clean-up.
TEST(AtomicFile, OnlyTheUsersOwnWorkFilesThatNoWriterHoldsAreLeftOvers)
{
    test::TempDir dir;
    const QString target = QString::fromStdString((dir / "report.pdf").string());
    const WorkFile live = createWorkFile(target, Access::Document);
    const WorkFile killed = createWorkFile(target, Access::Document);
    const WorkFile others = createWorkFile(target, Access::Document);
    ASSERT_FALSE(live.path.isEmpty());
    EXPECT_TRUE(QFileInfo(live.path).fileName().startsWith(".report.pdf."));
    ::close(killed.descriptor);
    ::close(others.descriptor);
    // Giving a file to another owner needs root. Without root, others stays the user's own and is
    // removed like killed, which the last check expects.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(others.path).constData(), 65534, 65534), 0);
    }
    for (const QString& path : {live.path, killed.path, others.path})
        age(path);

    removeLeftWorkFiles(target);
    EXPECT_TRUE(QFile::exists(live.path));
    EXPECT_FALSE(QFile::exists(killed.path));
    EXPECT_EQ(QFile::exists(others.path), root); // without root the file stayed the user's own
    ::close(live.descriptor);
}

// Umask 0277 clears every bit but the owner's read (0666 & ~0277 = 0400), yet the private file
// must still come out 0600.
TEST(AtomicFile, APrivateFileIsTheUsersAloneWhateverTheUmask)
{
    test::TempDir dir;
    const QString target = QString::fromStdString((dir / "private").string());
    // The umask is put back before any assertion, since a failed ASSERT returns from the test and
    // would leave 0277 in place for later tests.
    const mode_t saved = ::umask(0277);
    const auto failed = writeWhole(target, "secret", Access::Private);
    ::umask(saved);
    ASSERT_FALSE(failed) << failed->toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
}

} // namespace
} // namespace tamdesk::files
