#pragma once
// Another workstation, as a process of its own (kit_record_holder), that holds one record of a
// table in edit until the test asks it to post.
#include "PeerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tamdesk::kit::test {

class RecordHolder {
public:
    RecordHolder(const std::filesystem::path& folder, const char* table, const char* code, const char* field,
                 const char* value)
        : peer_(KIT_RECORD_HOLDER, {QString::fromStdString(folder.string()), table, code, field, value})
    {
        expect("editing");
    }
    ~RecordHolder() { peer_.letGo(10000); }
    void post()
    {
        peer_.write("post");
        expect("posted");
    }

private:
    void expect(const char* line) { EXPECT_EQ(peer_.readLine(), line) << "waiting for " << line; }
    tamdesk::test::PeerProcess peer_;
};

} // namespace tamdesk::kit::test
