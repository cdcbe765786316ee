#pragma once
// The period a cheque is posted in: found by the name of its date's month at the beginning of a
// row of the company's period names, without regard to case. A French name wins over an English
// one; a month named nowhere falls into the first row's period.
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::cheques {

struct PeriodName {
    int number = 0;
    std::string month; // as the company wrote it: "Mars", "MARCH 2024", ...
};

// The company's period names in period order.
std::vector<PeriodName> readPeriodNames(db::Database& company);

// The period of month `month` (1 to 12); 0 when there are no period rows at all.
int chequePeriod(const std::vector<PeriodName>& periods, int month);

} // namespace tamdesk::cheques
