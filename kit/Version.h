#pragma once
// The version texts of the suite, shown in the modules' status bars. Every program and library of
// one build carries the same texts, so the running file's are the build's.
#include <QString>

namespace tamdesk::kit {

// The text of a key of the running file's version information: "FileVersion" and "ProductVersion"
// (the project's version, "0.1.0"), "ProductName" ("Tamdesk"); empty for any other key.
QString GetVersionInfo(const QString& key);

// GetVersionInfo("FileVersion").
QString GetFileVersion();

} // namespace tamdesk::kit
