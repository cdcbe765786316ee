/*
 * Checks the include rules of a source tree by reading its files as plain text, without a
 * preprocessor, so an include inside a conditional block counts as written. sources lists the
 * tree's .h and .cpp files, moduleFolders finds the module library folders among them, placeOf
 * gives each file its layer, and resolve turns a quoted include into a path of the tree.
 * layerBreaks compares the place of each including file with the place of each file it includes
 * and gives at most one reason per include. widgetIncludes walks the quoted includes outward from
 * each rule file, breadth first, and reports every angle-bracket include that names a widget
 * header.
 */
#include "Layers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
#include <regex>
#include <set>
#include <sstream>

namespace tamdesk::test {

namespace fs = std::filesystem;

namespace {

// When text is shorter than prefix, compare takes all of text and the result is never equal.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isTest(const std::string& file)
{
    // Matches a tests folder anywhere in the path, such as "sysmgr/bb22/tests/RulesTest.cpp", or
    // the top-level "tests/".
    return file.find("/tests/") != std::string::npos || startsWith(file, "tests/");
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether a source enters a module library: through the module contract's macros, or the report
// module's one.
bool enters(const std::string& source)
{
    // "TAMDESK_MODULE_ENTRY(\"" does not contain "TAMDESK_MODULE(\"", because an underscore
    // follows MODULE, so each macro is searched for separately.
    return source.find("TAMDESK_MODULE(\"") != std::string::npos
        || source.find("TAMDESK_MODULE_ENTRY(\"") != std::string::npos
        || source.find("TAMDESK_REPORT_MODULE(\"") != std::string::npos;
}

// The folders of module libraries: those whose own (not test) sources enter through the module
// contract's macro.
std::set<std::string> moduleFolders(const fs::path& root, const std::vector<std::string>& files)
{
    // kit/ and reportform/ never count, even when they contain the macro text; the trailing slash
    // keeps "sysmgr/aa11/" from prefix-matching "sysmgr/aa110/x.cpp".
    std::set<std::string> folders;
    for (const std::string& file : files)
        if (!isTest(file) && !startsWith(file, "kit/") && !startsWith(file, "reportform/")
            && enters(readAll(root / file)))
            folders.insert(fs::path(file).parent_path().string() + "/");
    return folders;
}

struct Place {
    Layer layer;
    std::string module; // the module folder, for module files
};

Place placeOf(const std::string& file, const std::set<std::string>& modules)
{
    // Checked before the prefix table, so every file of a module folder carries that folder, which
    // the cross-module rule compares.
    for (const std::string& folder : modules)
        if (startsWith(file, folder))
            return {Layer::Modules, folder};
    // The first matching prefix wins, so each narrower prefix comes before its broader one:
    // "kit/core/" before "kit/", "sysmgr/formlayout/" before "sysmgr/", "inv/documents/" before
    // "inv/", "tests/support/" before "tests/".
    const std::pair<const char*, Layer> prefixes[] = {
        {"platform/core/", Layer::PlatformCore},   {"platform/db/", Layer::PlatformDb},
        {"platform/settings/", Layer::PlatformBase}, {"platform/l10n/", Layer::PlatformBase},
        {"platform/ui/", Layer::PlatformUi},       {"platform/report/", Layer::PlatformReport},
        {"platform/preview/", Layer::PlatformPreview},
        {"companydb/", Layer::CompanyDatabase},    {"kit/core/", Layer::KitCore},
        {"kit/", Layer::Kit},                      {"gl/ledger/", Layer::Kit},
        {"gl/statements/", Layer::Kit},            {"gl/journal/", Layer::Kit},
        {"gl/subledger/", Layer::Kit},             {"gl/userreport/", Layer::Kit},
        {"ap/cheques/", Layer::Kit},
        {"export/", Layer::Export},                {"reportform/", Layer::ReportForm},
        {"outside/", Layer::CalledLibraries},
        {"launcher/zorvat/", Layer::CalledLibraries}, {"tests/support/", Layer::TestSupport},
        {"sysmgr/formlayout/", Layer::CalledLibraries}, {"sysmgr/formdesigner/", Layer::CalledLibraries},
        {"arap/", Layer::CalledLibraries},            {"ap/chequeform/", Layer::CalledLibraries},
        {"sysmgr/", Layer::Modules},               {"gl/", Layer::Modules},
        {"ar/", Layer::Modules},                   {"ap/", Layer::Modules},
        {"inv/documents/", Layer::Invoicing},      {"inv/docprint/", Layer::Invoicing},
        {"inv/closing/", Layer::Invoicing},        {"inv/selection/", Layer::Invoicing},
        {"inv/", Layer::Modules},
        {"launcher/", Layer::Program},             {"bench/", Layer::Program},
        {"tests/", Layer::Program},
    };
    for (const auto& [prefix, layer] : prefixes)
        if (startsWith(file, prefix))
            return {layer, {}};
    // Any other path lies in no layer, and layerBreaks reports it whether it includes or is
    // included.
    return {Layer::Unknown, {}};
}

// The file an include names: beside the including file or in a folder above it, then below the
// include roots of the tree. Nothing for the headers of other libraries.
std::optional<std::string> resolve(const fs::path& root, const std::string& file, const std::string& name)
{
    // Tries each folder from the file's own up to the root: for "gl/aa11/Rules.cpp" naming
    // "ledger/Posting.h", it tries gl/aa11/ledger/Posting.h and then gl/ledger/Posting.h; the
    // empty path is the last one tried.
    for (fs::path folder = fs::path(file).parent_path();; folder = folder.parent_path()) {
        if (fs::is_regular_file(root / folder / name))
            return (folder / name).lexically_normal().string();
        if (folder.empty())
            break;
    }
    // The include folders the libraries give their users: the folders above, and those whose headers
    // are named without a folder ("JournalEntry.h"). arap/files has a ClientRules.h of its own: its
    // folder's files find it beside them, and the client file's module, which reads as taking
    // invoicing's, lies above both.
    for (const char* includeRoot : {"platform", "gl", "launcher", "launcher/app", "tests/support", "gl/journal",
                                    "gl/userreport", "sysmgr/formlayout", "sysmgr/formdesigner", "launcher/zorvat",
                                    "inv/documents", "inv/docprint", "inv/selection"})
        if (fs::is_regular_file(root / includeRoot / name))
            return (fs::path(includeRoot) / name).lexically_normal().string();
    // Qt, standard and other unfound headers end here, and layerBreaks skips them.
    return std::nullopt;
}

std::vector<std::string> sources(const fs::path& root)
{
    std::vector<std::string> files;
    // Walks the tree once, collecting relative paths of .h and .cpp files.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // Build trees (build/, or another one such as a Release build beside it) hold generated files.
        const bool buildTree = it->is_directory() && fs::exists(it->path() / "CMakeCache.txt");
        // A folder holding CMakeCache.txt is a build tree whatever its name;
        // disable_recursion_pending keeps the walk out of it, as it does for "build", hidden
        // folders and "data".
        if (it->is_directory() && (name == "build" || buildTree || name.front() == '.' || name == "data")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (it->is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(it->path().lexically_relative(root).string());
    }
    // Sorted so that the breaks come in the same order on every file system.
    std::sort(files.begin(), files.end());
    return files;
}

bool isWidgetHeader(const std::string& header, const std::vector<fs::path>& widgetFolders)
{
    // A prefix catches "QtWidgets/QComboBox" without any file; a bare name such as "QLabel" counts
    // only if some widget folder holds it.
    if (startsWith(header, "QtWidgets/") || startsWith(header, "QtPrintSupport/"))
        return true;
    return std::any_of(widgetFolders.begin(), widgetFolders.end(),
                       [&](const fs::path& folder) { return fs::is_regular_file(folder / header); });
}

} // namespace

const char* layerName(Layer layer)
{
    // Gives the layer names used in break reasons; Unknown falls through to "no layer".
    switch (layer) {
    case Layer::PlatformCore: return "platform/core";
    case Layer::PlatformBase: return "platform/l10n, settings";
    case Layer::PlatformDb: return "platform/db";
    case Layer::PlatformReport: return "platform/report";
    case Layer::PlatformUi: return "platform/ui";
    case Layer::PlatformPreview: return "platform/preview";
    case Layer::CompanyDatabase: return "company database";
    case Layer::KitCore: return "kit core";
    case Layer::Kit: return "kit";
    case Layer::Export: return "export";
    case Layer::ReportForm: return "report-module template";
    case Layer::CalledLibraries: return "libraries that modules call";
    case Layer::Invoicing: return "invoicing libraries";
    case Layer::Modules: return "module libraries";
    case Layer::TestSupport: return "test support";
    case Layer::Program: return "program";
    case Layer::Unknown: break;
    }
    return "no layer";
}

std::vector<LayerBreak> layerBreaks(const fs::path& root)
{
    // Only quoted includes are checked; angle-bracket ones name headers outside the tree.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const std::vector<std::string> files = sources(root);
    const std::set<std::string> modules = moduleFolders(root, files);
    std::vector<LayerBreak> breaks;
    for (const std::string& file : files) {
        const Place place = placeOf(file, modules);
        std::istringstream lines(readAll(root / file));
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, includeLine))
                continue;
            const auto included = resolve(root, file, match[1].str());
            if (!included)
                continue;
            const Place target = placeOf(*included, modules);
            // The first matching case gives the only reason: sysmgr/bb22/Rules.h including
            // tests/support/TempDir.h is reported as a layer break and not as "a library includes
            // a test file", since that check comes later.
            if (place.layer == Layer::Unknown)
                breaks.push_back({file, *included, "the file lies in no layer"});
            else if (isTest(file) && target.layer == Layer::TestSupport)
                continue;
            else if (target.layer == Layer::Unknown)
                breaks.push_back({file, *included, "the included file lies in no layer"});
            else if (target.layer > place.layer)
                breaks.push_back({file, *included,
                                  std::string(layerName(place.layer)) + " includes " + layerName(target.layer)});
            else if (target.layer == Layer::Modules && place.layer == Layer::Modules && target.module != place.module)
                breaks.push_back({file, *included, "a module library includes another module library"});
            else if (!isTest(file) && isTest(*included))
                breaks.push_back({file, *included, "a library includes a test file"});
        }
    }
    return breaks;
}

std::vector<LayerBreak> widgetIncludes(const fs::path& root, const std::vector<std::string>& ruleFiles,
                                       const std::vector<fs::path>& widgetFolders)
{
    // Takes both include forms: group 1 is the opening delimiter and group 2 the name.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::vector<LayerBreak> breaks;
    for (const std::string& ruleFile : ruleFiles) {
        // seen is kept per rule file and starts with the rule file itself, so a header that
        // includes it back is not queued again; a header reached from two rule files is walked
        // once for each.
        std::set<std::string> seen{ruleFile};
        std::queue<std::string> pending;
        pending.push(ruleFile);
        while (!pending.empty()) {
            const std::string file = pending.front();
            pending.pop();
            std::istringstream lines(readAll(root / file));
            for (std::string line; std::getline(lines, line);) {
                std::smatch match;
                if (!std::regex_search(line, match, includeLine))
                    continue;
                const std::string name = match[2].str();
                // Angle-bracket includes are checked but never followed; quoted ones are only
                // followed.
                if (match[1].str() == "<") {
                    if (isWidgetHeader(name, widgetFolders))
                        breaks.push_back({ruleFile, name,
                                          file == ruleFile ? "a rule library includes a widget header"
                                                           : "a rule library includes a widget header through " + file});
                } else if (const auto included = resolve(root, file, name); included && seen.insert(*included).second) {
                    pending.push(*included);
                }
            }
        }
    }
    return breaks;
}

} // namespace tamdesk::test
