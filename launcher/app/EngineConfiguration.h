#pragma once
// The data engine's configuration entries that the launcher writes at every start: a small store
// of "path;name" entries with their values, kept per user (the engine configuration has no
// machine-wide effect). Only entries the store knows can be set; the errors are the engine's.
#include <QString>
#include <filesystem>

namespace tamdesk::launcher {

class EngineConfiguration {
public:
    // The store of this user: $XDG_CONFIG_HOME/tamdesk/engine.cfg.
    EngineConfiguration();
    explicit EngineConfiguration(std::filesystem::path file);

    // Sets the value of an entry "path;name". An entry without ";" and an entry the configuration
    // does not hold fail with EDBEngineError InvalidRequest.
    void SetBdeConfigEntry(const QString& entry, const QString& value);
    // The value of an entry; empty until it was set.
    QString value(const QString& entry) const;

    // The five entries of the launcher, in their order; an entry that holds its value is not written again.
    void writeLauncherEntries();

private:
    std::filesystem::path file_;
};

} // namespace tamdesk::launcher
