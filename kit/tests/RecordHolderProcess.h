#pragma once
// Another workstation, as a process of its own (kit_record_holder), that holds one record of a
// table in edit until the test asks it to post.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>

namespace tamdesk::kit::test {

class RecordHolder {
public:
    RecordHolder(const std::filesystem::path& folder, const char* table, const char* code, const char* field,
                 const char* value)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(KIT_RECORD_HOLDER, {QString::fromStdString(folder.string()), table, code, field, value});
        expect("editing");
    }
    ~RecordHolder()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }
    void post()
    {
        process_.write("post\n");
        expect("posted");
    }

private:
    void expect(const char* line)
    {
        while (!process_.canReadLine())
            ASSERT_TRUE(process_.waitForReadyRead(10000)) << "waiting for " << line;
        EXPECT_EQ(process_.readLine().trimmed(), line);
    }
    QProcess process_;
};

} // namespace tamdesk::kit::test
