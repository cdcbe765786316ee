#pragma once
// ModuleContext: what a module reads from its context record, each answered one way for every
// module, the lookups and QuickLink: the data root, the company number and folder, the language and
// the user. An empty company runs company 1 in the default folders of the settings.
#include "kit/core/LinkSection.h"

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace tamdesk::kitcore {

// A folder below a drive prefix of the settings ("pgmdrive", "datadrive"), in the normal form of
// every folder (companydb::normalFolder): "/srv/" and "/tamdesk/data" give "/srv/tamdesk/data".
QString folderBelowDrive(const QString& drive, std::string_view below);

class ModuleContext {
public:
    explicit ModuleContext(const kit::TLinkSection& link) : link_(link) {}

    // Link_data_dir in the normal form of every folder (no trailing separator).
    std::filesystem::path dataRoot() const;
    // The company number of Link_company (empty: 1); anything but a company number is refused
    // with "Invalid company number", so that one company is never reached under two folder names.
    int companyNumber() const;
    // The data root immediately followed by the company number.
    std::filesystem::path companyFolder() const;
    // Link_language when it is one of the two languages, English otherwise.
    int language() const;
    const std::string& userName() const { return link_.Link_user; }
    const std::string& userCode() const { return link_.Link_reserved8; } // put there by the launcher

private:
    const kit::TLinkSection& link_;
};

// A context without a company gets company 1 and the data root and program folder of the settings,
// with the data root's storage that the settings name (companydb::useDataRootStorage).
void applyEmptyContextFallback(kit::TLinkSection& link);

} // namespace tamdesk::kitcore
