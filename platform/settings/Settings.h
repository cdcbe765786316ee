#pragma once
// The installation's settings: one INI file per user (under the XDG config folder) with the
// sections "Settings" and "tamdesk". Section and value names are compared without regard to case;
// a missing value yields its default. Every read sees the file as it is now, so a value written by
// another module or process is picked up at the next read.
#include "settings/Keys.h"

#include <QString>
#include <filesystem>

namespace tamdesk::settings {

class Store {
public:
    explicit Store(std::filesystem::path file);

    // The store of this process: $XDG_CONFIG_HOME/tamdesk/tamdesk.ini unless redirected.
    static Store& instance();
    // Points the process's store at another file (tests use a temporary folder).
    static void redirect(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    QString read(const QString& section, const QString& name, const QString& defaultValue = {}) const;
    QString read(const Key& key) const;
    // Writes atomically; a name already present in another case keeps its spelling.
    void write(const QString& section, const QString& name, const QString& value);
    void write(const Key& key, const QString& value);

private:
    std::filesystem::path file_;
};

// Shorthands for the process's store.
inline QString read(const Key& key) { return Store::instance().read(key); }
inline void write(const Key& key, const QString& value) { Store::instance().write(key, value); }

} // namespace tamdesk::settings
