#pragma once
// The company the ledger reports are tested on: five accounts with opening balances (two of them
// the tax accounts), posted lines in periods 1 to 3 over the general, sales and receipts journals
// with the period columns that agree with them, two unposted journal entries of period 3, and the
// control record naming the accounts. The current period is 3.
#include "ModuleFixture.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <filesystem>

namespace tamdesk::gl::test {

// Replaces the chart, lines and journal entries of the company in `folder` with the fixture's.
void fillReportCompany(const std::filesystem::path& folder);

// An installation whose company 1 is the fixture company, open as `company`.
class ReportCompanyTest : public tamdesk::test::ModuleFixture {
protected:
    void SetUp() override;
    db::Owner owner;
    db::Database company{owner};
};

} // namespace tamdesk::gl::test
