/*
 * Keeps a per-user file of engine configuration entries, limited to a fixed table of five path and
 * name pairs with the values the launcher writes. Each public call turns its "path;name" text into
 * a table entry through findEntry, which throws the engine's InvalidRequest for text without a
 * semicolon or for an unknown entry, then reads or writes that pair through a settings::Store over
 * the file. writeLauncherEntries walks the table in order and writes only values that differ.
 */
#include "EngineConfiguration.h"

#include "core/Error.h"
#include "settings/Settings.h"

#include <QStandardPaths>
#include <array>

namespace tamdesk::launcher {

namespace {

struct Entry {
    const char* path;
    const char* name;
    const char* launcherValue; // what the launcher writes at every start
};

// The entries the configuration holds, in the order the launcher writes them.
constexpr std::array<Entry, 5> knownEntries{{
    {"\\DRIVERS\\PARADOX\\TABLE CREATE\\", "LEVEL", "7"},
    {"\\DRIVERS\\PARADOX\\TABLE CREATE\\", "BLOCK SIZE", "16384"},
    {"\\SYSTEM\\INIT\\", "LOCAL SHARE", "True"},
    {"\\DRIVERS\\PARADOX\\INIT\\", "LANGDRIVER", "DBWINUS0"},
    {"\\SYSTEM\\INIT\\", "LANGDRIVER", "DBWINUS0"},
}};

const Entry& findEntry(const QString& entry)
{
    // The first semicolon splits the text: "\SYSTEM\INIT\;LOCAL SHARE" gives path "\SYSTEM\INIT\"
    // and name "LOCAL SHARE". A name that holds another ';' keeps it and then matches no entry.
    const qsizetype semicolon = entry.indexOf(u';');
    if (semicolon < 0)
        throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
            "Invalid parameter passed to function.  There must be a semi-colon delimited sting passed");
    const QString path = entry.left(semicolon);
    const QString name = entry.mid(semicolon + 1);
    for (const Entry& known : knownEntries)
        if (path == QLatin1String(known.path) && name == QLatin1String(known.name))
            return known;
    throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
                             entry.toStdString() + " entry was not found in configuration file");
}

std::filesystem::path defaultFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(config.toStdString()) / "tamdesk" / "engine.cfg";
}

} // namespace

EngineConfiguration::EngineConfiguration() : file_(defaultFile()) {}

EngineConfiguration::EngineConfiguration(std::filesystem::path file) : file_(std::move(file)) {}

void EngineConfiguration::SetBdeConfigEntry(const QString& entry, const QString& value)
{
    const Entry& known = findEntry(entry);
    settings::Store(file_).write(QLatin1String(known.path), QLatin1String(known.name), value);
}

QString EngineConfiguration::value(const QString& entry) const
{
    const Entry& known = findEntry(entry);
    return settings::Store(file_).read(QLatin1String(known.path), QLatin1String(known.name));
}

void EngineConfiguration::writeLauncherEntries()
{
    // Each write locks and replaces the whole file; most starts find every entry holding its value
    // and only read it.
    settings::Store store(file_);
    for (const Entry& entry : knownEntries) {
        const QLatin1String value(entry.launcherValue);
        if (store.read(QLatin1String(entry.path), QLatin1String(entry.name)) != value)
            store.write(QLatin1String(entry.path), QLatin1String(entry.name), value);
    }
}

} // namespace tamdesk::launcher
