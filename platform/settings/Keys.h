#pragma once
// The settings the suite reads, each with its section, name and default.
#include <QString>

namespace tamdesk::settings {

struct Key {
    const char* section;
    const char* name;
    QString (*defaultValue)();
};

// The folder above the program folder, so that "pgmdrive" + "/tamdesk/bin" is the program folder.
QString defaultProgramDrive();
// The user's XDG data folder, so that the data root is ~/.local/share/tamdesk/data.
QString defaultDataDrive();

namespace keys {
#define TAMDESK_SETTING(id, section, name, value)                                                  \
    inline constexpr Key id{section, name, [] { return QStringLiteral(value); }};

// Section "Settings": regional settings and switches written by the parameters module.
TAMDESK_SETTING(DateFmt, "Settings", "DateFmt", "DD/MM/YYYY")
TAMDESK_SETTING(CurrSmbl, "Settings", "CurrSmbl", "$")
TAMDESK_SETTING(CurrAlign, "Settings", "CurrAlign", "L")
TAMDESK_SETTING(Intl, "Settings", "Intl", "N")

// Section "tamdesk": the launcher's values.
TAMDESK_SETTING(customer, "tamdesk", "customer", "Your company inc.")
TAMDESK_SETTING(language, "tamdesk", "language", "10")
inline constexpr Key pgmdrive{"tamdesk", "pgmdrive", defaultProgramDrive};
inline constexpr Key datadrive{"tamdesk", "datadrive", defaultDataDrive};
// The storage of the data root: empty for its folder of SQLite files, else the libpq connection
// string of the PostgreSQL server that holds it (never with a password: that lives in ~/.pgpass).
TAMDESK_SETTING(dataserver, "tamdesk", "dataserver", "")
TAMDESK_SETTING(payroll, "tamdesk", "payroll", "n")
TAMDESK_SETTING(tracker, "tamdesk", "tracker", "n")
TAMDESK_SETTING(showtips, "tamdesk", "showtips", "y")
TAMDESK_SETTING(Form, "tamdesk", "Form", "520,20,36,750,N")
TAMDESK_SETTING(bannerads, "tamdesk", "bannerads", "y")

#undef TAMDESK_SETTING
} // namespace keys

} // namespace tamdesk::settings
