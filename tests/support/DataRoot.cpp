#include "DataRoot.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>

#include <algorithm>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tamdesk::test {

namespace fs = std::filesystem;

void runDataRootTool(const fs::path& root, const QStringList& arguments, const QByteArray& input)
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

namespace {

// What the tool's output depends on besides its arguments: the tool and the shared libraries of the
// program folder (a library rebuilt alone does not relink the tool), by name, size and time.
std::string programIdentity()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(programFolder())) {
        const std::string name = entry.path().filename().string();
        if (name != "tamdesk-dataroot" && !(name.starts_with("lib") && name.find(".so") != std::string::npos))
            continue;
        std::error_code error;
        const auto size = entry.file_size(error);
        const auto time = entry.last_write_time(error).time_since_epoch().count();
        files.push_back(name + '\0' + std::to_string(size) + '\0' + std::to_string(time));
    }
    std::sort(files.begin(), files.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string& file : files)
        hash.addData(QByteArray::fromStdString(file + '\n'));
    return hash.result().toHex().left(16).toStdString();
}

std::string argumentsKey(const fs::path& root, const QStringList& arguments, const QByteArray& input)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::fromStdString(root.filename().string()));
    for (const QString& argument : arguments) {
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(argument.toUtf8());
    }
    hash.addData(QByteArrayView("\n", 1));
    hash.addData(input);
    return hash.result().toHex().left(24).toStdString();
}

} // namespace

std::string dataRootKey(const fs::path& root, const QStringList& arguments, const QByteArray& input)
{
    return programIdentity() + argumentsKey(root, arguments, input);
}

namespace {

fs::path cacheFolder()
{
    return TAMDESK_TEST_DATAROOT_CACHE;
}

// The tool's output for these arguments, made once for every test that asks for the same: made in
// a folder of this process's own and renamed into place, so that a process that comes second keeps
// the first one's and drops its own. The folder holds what the tool writes beside the data root
// (the companies' folders), under the data root's own name.
fs::path madeOnce(const fs::path& root, const QStringList& arguments, const QByteArray& input)
{
    const fs::path generation = cacheFolder() / programIdentity();
    const fs::path made = generation / argumentsKey(root, arguments, input);
    if (fs::is_directory(made))
        return made;
    if (!fs::exists(generation)) {
        // The roots of an earlier build are of no more use.
        std::error_code ignored;
        for (const auto& old : fs::directory_iterator(cacheFolder(), ignored))
            if (old.path() != generation)
                fs::remove_all(old.path(), ignored);
    }
    const fs::path own = generation / (made.filename().string() + ".making" + std::to_string(::getpid()));
    fs::remove_all(own);
    fs::create_directories(own);
    runDataRootTool(own / root.filename(), arguments, input);
    if (::testing::Test::HasFatalFailure())
        return {};
    std::error_code taken;
    fs::rename(own, made, taken);
    if (taken)
        fs::remove_all(own);
    return made;
}

} // namespace

void createDataRoot(const fs::path& root, const QStringList& arguments, const QByteArray& input)
{
    // Each test gets a copy of its own of a data root made once per set of arguments, instead of
    // a run of the tool (about a second of CPU, most of it hashing the first user's password). A
    // data root on a server, or a folder that already holds something the tool would see, gets the
    // tool itself.
    const fs::path place = root.parent_path();
    const bool emptyPlace = !fs::exists(place) || fs::is_empty(place);
    if (arguments.contains("--server") || root.filename().empty() || !emptyPlace) {
        runDataRootTool(root, arguments, input);
        return;
    }
    const fs::path made = madeOnce(root, arguments, input);
    if (made.empty())
        return;
    fs::create_directories(place);
    fs::copy(made, place, fs::copy_options::recursive);
}

} // namespace tamdesk::test
