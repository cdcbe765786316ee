#pragma once
// Invoices written straight into the open document tables, as the entry form leaves them once
// saved, for the invoicing benchmarks: the month end then moves them into the history.
#include "db/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamdesk::bench {

// `lines` lines in invoices of one to nine lines over the clients in turn, numbered after the
// documents the company holds, current and history, dated in January 2026, each with its sums,
// taxes and payments by cash and cheque. Returns the number of invoices written.
std::int64_t fillInvoices(db::Database& company, const std::vector<std::string>& clients, std::int64_t lines);

} // namespace tamdesk::bench
