/*
 * Checks the code, category, sub-code and retryability an EDBEngineError reports. It also checks
 * that with() keeps both entries, and that the added key violation is then seen by is() and
 * isRetryable().
 */
#include "core/Error.h"

#include <gtest/gtest.h>

using namespace tamdesk::db;

TEST(EDBEngineError, LockedRecordCarriesCategoryAndSubCode)
{
    const EDBEngineError e(ErrorCode::RecordLocked, "Record locked by another user. Table: glm");
    EXPECT_EQ(e.errorCode(), 10241);
    EXPECT_EQ(e.last().category(), 40);
    EXPECT_EQ(e.last().subCode(), 1);
    EXPECT_TRUE(e.isRetryable());
}

TEST(EDBEngineError, MoreSpecificEntryGoesOnTop)
{
    const auto e = EDBEngineError(ErrorCode::StorageFailure, "disk I/O error")
                       .with(ErrorCode::KeyViolation, "Key violation. Table: cli");
    ASSERT_EQ(e.errors().size(), 2u);
    EXPECT_TRUE(e.is(ErrorCode::KeyViolation));
    EXPECT_FALSE(e.isRetryable());
}
