/*
 * Reads the company's Periods rows as number and name pairs, then turns a month number into the
 * name of that month, French first and English second. It looks for the first row whose name
 * starts with that month's name, ignoring case.
 */
#include "ChequePeriod.h"

#include "db/Database.h"
#include "db/Dataset.h"

#include <QString>

#include <array>
#include <optional>

namespace tamdesk::cheques {

namespace {

constexpr std::array<const char*, 12> EnglishMonths{"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 12> FrenchMonths{"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                                   "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};

// The first row whose name begins with `month`, without regard to case.
std::optional<int> periodNamed(const std::vector<PeriodName>& periods, const char* month)
{
    // A prefix match, so a row named "MARCH 2024" is found for "March"; the first such row in
    // table order wins.
    const QString name = QString::fromUtf8(month);
    for (const PeriodName& period : periods)
        if (QString::fromStdString(period.month).startsWith(name, Qt::CaseInsensitive))
            return period.number;
    return std::nullopt;
}

} // namespace

std::vector<PeriodName> readPeriodNames(db::Database& company)
{
    db::Dataset rows(company);
    rows.setTableName("Periods");
    rows.open();
    std::vector<PeriodName> periods;
    for (rows.first(); !rows.eof(); rows.next())
        periods.push_back({int(rows.field("Period_no").asInteger()), rows.field("Period_mth").asText()});
    return periods;
}

int chequePeriod(const std::vector<PeriodName>& periods, int month)
{
    // With no rows there is no first row to fall back on, so 0 is returned before any lookup.
    if (periods.empty())
        return 0;
    // A month outside 1 to 12 makes the at() calls below throw std::out_of_range.
    const auto index = size_t(month - 1);
    // The French name is searched through all rows before the English one, so a French row wins
    // even when an English row comes earlier.
    if (const auto french = periodNamed(periods, FrenchMonths.at(index)))
        return *french;
    if (const auto english = periodNamed(periods, EnglishMonths.at(index)))
        return *english;
    // A month whose name begins no row takes the first row's period.
    return periods.front().number;
}

} // namespace tamdesk::cheques
