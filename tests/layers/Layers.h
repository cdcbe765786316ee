#pragma once
// The layers of the source tree, lowest first, and the includes that break them: a file may include
// files of its own layer and of the layers below, a module library never includes another module
// library, and only the program's own files include the program's files. Tests belong to the layer
// of what they test; any test may include the shared test support.
#include <filesystem>
#include <string>
#include <vector>

namespace tamdesk::test {

enum class Layer {
    PlatformCore,     // platform/core: value types
    PlatformBase,     // platform/l10n, platform/settings: below the data engine
    PlatformDb,       // platform/db
    PlatformReport,   // platform/report: the report engine without a screen
    PlatformUi,       // platform/ui
    PlatformPreview,  // platform/preview: the report engine's preview and printing
    CompanyDatabase,  // companydb/
    KitCore,          // kit/core
    Kit,              // kit/, gl/ledger, gl/statements, gl/journal, gl/subledger, gl/userreport
    Export,           // export/
    ReportForm,       // reportform/: the report-module template, above the export it offers
    CalledLibraries,  // outside/ libraries, launcher/zorvat, the printed-form layouts and designer,
                      // arap/, ap/chequeform
    Invoicing,        // inv/documents, inv/closing, inv/docprint, inv/selection: what the invoicing
                      // modules share, above the ledgers and the lookups it posts to and reads from
    Modules,          // every folder whose library enters through TAMDESK_MODULE, and the other
                      // folders of the ledgers and the system manager
    TestSupport,      // tests/support
    Program,          // the launcher quarvel, bench/
    Unknown,
};

const char* layerName(Layer layer);

struct LayerBreak {
    std::string file;     // relative to the tree's root
    std::string included; // relative to the tree's root
    std::string reason;
};

// Every include of the tree's sources (.h, .cpp) that breaks the layers.
std::vector<LayerBreak> layerBreaks(const std::filesystem::path& root);

// Every widget header that a rule library's source reaches, itself or through the files of the tree
// it includes: a rule file tested without a window may not see one. A widget header is one found in
// one of widgetFolders (Qt's Widgets and PrintSupport include folders), or named through them
// ("QtWidgets/QLabel"). ruleFiles are relative to root; the break names the rule file.
std::vector<LayerBreak> widgetIncludes(const std::filesystem::path& root, const std::vector<std::string>& ruleFiles,
                                       const std::vector<std::filesystem::path>& widgetFolders);

} // namespace tamdesk::test
