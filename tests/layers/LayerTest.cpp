// The layers of the tree hold: every include goes to the including file's own layer or below, no
// module library includes another, and only the program includes the program's files.
#include "Layers.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tamdesk::test {
namespace {

TEST(Layers, NoFileOfTheTreeIncludesALayerAboveItsOwn)
{
    // Scans the real source tree, and each break gets its own failure line, so one run lists them
    // all.
    const auto breaks = layerBreaks(TAMDESK_SOURCE_DIR);
    for (const LayerBreak& b : breaks)
        ADD_FAILURE() << b.file << " includes " << b.included << ": " << b.reason;
    EXPECT_TRUE(breaks.empty());
}

// Splits text at separator and drops empty pieces, so a trailing newline or "a::b" adds no empty
// entry.
std::vector<std::string> linesOf(const std::string& text, char separator)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, separator);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The build lists the sources of every module's rule library, and where Qt keeps its widget headers.
TEST(Layers, NoRuleLibraryReachesAWidgetHeader)
{
    // The build-generated file lists one rule source per line, relative to the source tree.
    std::ifstream listed(TAMDESK_RULE_SOURCES);
    std::ostringstream text;
    text << listed.rdbuf();
    const std::vector<std::string> ruleFiles = linesOf(text.str(), '\n');
    // An empty list would let the check pass without looking at anything, so it fails instead.
    ASSERT_FALSE(ruleFiles.empty()) << "no rule sources listed in " << TAMDESK_RULE_SOURCES;
    std::vector<std::filesystem::path> widgetFolders;
    // The build gives the widget header folders as one colon-separated string.
    for (const std::string& folder : linesOf(TAMDESK_WIDGET_HEADER_FOLDERS, ':'))
        widgetFolders.emplace_back(folder);
    ASSERT_FALSE(widgetFolders.empty());

    const auto breaks = widgetIncludes(TAMDESK_SOURCE_DIR, ruleFiles, widgetFolders);
    for (const LayerBreak& b : breaks)
        ADD_FAILURE() << b.file << " includes " << b.included << ": " << b.reason;
    EXPECT_TRUE(breaks.empty());
}

// Rule files that reach a widget header directly, by its folder's name and through a form header,
// beside one that reaches only Qt Core and a header of the tree.
TEST(Layers, RuleFilesReachingAWidgetHeaderAreFound)
{
    TempDir tree;
    const auto write = [&](const char* file, const std::string& text) {
        std::filesystem::create_directories((tree / file).parent_path());
        std::ofstream(tree / file) << text;
    };
    // A fake Qt tree: QtWidgets holds QWidget and QLabel, and QtCore holds only QString, which is
    // not a widget header.
    write("qt/QtWidgets/QWidget", "");
    write("qt/QtWidgets/QLabel", "");
    write("qt/QtCore/QString", "");
    write("gl/aa11/Rules.cpp", "#include \"Rules.h\"\n#include <QString>\n");
    // aa11's Rules.h and Taa11_frm.h include each other; each file is walked once, and the break
    // names Taa11_frm.h as the file that holds the include.
    write("gl/aa11/Rules.h", "#include \"Taa11_frm.h\"\n");
    write("gl/aa11/Taa11_frm.h", "#include \"Rules.h\"\n#include <QLabel>\n");
    write("gl/bb22/Rules.cpp", "#include <QWidget>\n");
    // No QComboBox file exists here; the "QtWidgets/" prefix alone makes it a widget header.
    write("gl/cc33/Rules.cpp", "#include <QtWidgets/QComboBox>\n");
    // dd44 reaches only QString and a plain header, so it is missing from the expected list.
    write("gl/dd44/Rules.cpp", "#include <QString>\n#include \"ledger/Posting.h\"\n");
    write("gl/ledger/Posting.h", "#include <vector>\n");

    std::vector<std::string> found;
    for (const LayerBreak& b : widgetIncludes(tree.path(),
                                              {"gl/aa11/Rules.cpp", "gl/bb22/Rules.cpp", "gl/cc33/Rules.cpp", "gl/dd44/Rules.cpp"},
                                              {tree / "qt/QtWidgets"}))
        found.push_back(b.file + " > " + b.included + ": " + b.reason);
    const std::vector<std::string> expected = {
        "gl/aa11/Rules.cpp > QLabel: a rule library includes a widget header through gl/aa11/Taa11_frm.h",
        "gl/bb22/Rules.cpp > QWidget: a rule library includes a widget header",
        "gl/cc33/Rules.cpp > QtWidgets/QComboBox: a rule library includes a widget header",
    };
    // Results follow the order of the rule files given, and within each rule file the
    // breadth-first order of its walk.
    EXPECT_EQ(found, expected);
}

// A small tree with one include of each kind, so that a check that stopped finding breaks shows.
TEST(Layers, EachKindOfBreakIsFound)
{
    TempDir tree;
    const auto write = [&](const char* file, const std::string& text) {
        std::filesystem::create_directories((tree / file).parent_path());
        std::ofstream(tree / file) << text;
    };
    write("platform/core/Money.h", "");
    write("platform/l10n/Formatter.cpp", "#include \"db/Database.h\"\n#include \"core/Money.h\"\n");
    write("platform/db/Database.h", "#include \"core/Money.h\"\n");
    write("platform/report/Layout.cpp", "#include \"preview/Printing.h\"\n#include \"db/Database.h\"\n");
    write("platform/preview/Printing.h", "");
    write("kit/core/Rights.cpp", "#include \"kit/Form.h\"\n#include \"companydb/Paths.h\"\n");
    write("kit/Form.h", "#include \"launcher/app/Menu.h\"\n");
    write("companydb/Paths.h", "#include <string>\n");
    write("launcher/app/Menu.h", "#include \"kit/Form.h\"\n");
    // Form.h, beside aa11.cpp, lies in aa11's own module folder and is allowed; bb22's Rules.h is
    // another module's file.
    write("sysmgr/aa11/aa11.cpp", "TAMDESK_MODULE(\"aa11\", x)\n#include \"sysmgr/bb22/Rules.h\"\n#include \"Form.h\"\n");
    write("sysmgr/aa11/Form.h", "");
    // A module's include of a library that modules call is not expected as a break, so such
    // libraries lie below the modules.
    write("sysmgr/bb22/bb22.cpp", "TAMDESK_MODULE(\"bb22\", x)\n#include \"outside/rnquiv/rnquiv.h\"\n");
    write("sysmgr/bb22/Rules.h", "#include \"tests/support/TempDir.h\"\n");
    // A test may include test support, and "../Rules.h" resolves into its own module folder, so
    // this file gives no break.
    write("sysmgr/bb22/tests/RulesTest.cpp", "#include \"TempDir.h\"\n#include \"../Rules.h\"\n");
    write("ar/cc33/cc33.cpp", "TAMDESK_MODULE_ENTRY(\"cc33\", Cc_Entry, x)\n#include \"ar/dd44/Form.h\"\n");
    write("ar/dd44/Form.h", "");
    write("outside/rnquiv/rnquiv.h", "#include \"kit/Form.h\"\n");
    write("tests/support/TempDir.h", "");
    // Invoicing's shared library lies above the lookups and the kit: named by its path or, as its
    // users name it, by the header alone.
    write("gl/ledger/Posting.h", "");
    write("inv/documents/Lines.h", "#include \"ledger/Posting.h\"\n");
    write("inv/selection/Selection.cpp", "#include \"inv/documents/Lines.h\"\n");
    // "Lines.h" alone resolves through the inv/documents include root; a module including
    // invoicing is allowed, while kit/core/Key.h doing the same is expected as a break.
    write("inv/ee55/ee55.cpp", "TAMDESK_MODULE(\"ee55\", x)\n#include \"Lines.h\"\n");
    write("outside/common/Lookups.cpp", "#include \"inv/documents/Lines.h\"\n");
    write("kit/core/Key.h", "#include \"Lines.h\"\n");

    std::vector<std::string> found;
    for (const LayerBreak& b : layerBreaks(tree.path()))
        found.push_back(b.file + " > " + b.included + ": " + b.reason);
    const std::vector<std::string> expected = {
        "ar/cc33/cc33.cpp > ar/dd44/Form.h: a module library includes another module library",
        "kit/Form.h > launcher/app/Menu.h: kit includes program",
        "kit/core/Key.h > inv/documents/Lines.h: kit core includes invoicing libraries",
        "kit/core/Rights.cpp > kit/Form.h: kit core includes kit",
        "outside/common/Lookups.cpp > inv/documents/Lines.h: libraries that modules call includes invoicing libraries",
        "platform/l10n/Formatter.cpp > platform/db/Database.h: platform/l10n, settings includes platform/db",
        "platform/report/Layout.cpp > platform/preview/Printing.h: platform/report includes platform/preview",
        "sysmgr/aa11/aa11.cpp > sysmgr/bb22/Rules.h: a module library includes another module library",
        "sysmgr/bb22/Rules.h > tests/support/TempDir.h: module libraries includes test support",
    };
    // The sources are sorted by path, so the breaks come in that order, and the expected list is
    // written in it.
    EXPECT_EQ(found, std::vector<std::string>(expected.begin(), expected.end()));
}

} // namespace
} // namespace tamdesk::test
