#include "DataRoot.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace tamdesk::test {

void createDataRoot(const std::filesystem::path& root, const QStringList& arguments, const QByteArray& input)
{
    QProcess tool;
    tool.start(QString::fromStdString((programFolder() / "tamdesk-dataroot").string()),
               QStringList{"create", QString::fromStdString(root.string())} + arguments);
    ASSERT_TRUE(tool.waitForStarted(30000));
    tool.write(input);
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

} // namespace tamdesk::test
