// Who may change the Tools menu, checked with no screen and no application object: the context's
// user needs the right of the parameters option, by that option's own bit.
#include "ToolsRight.h"

#include "kit/core/MenuLayout.h"
#include "kit/core/UserRights.h"

#include "DataRoot.h"
#include "TableRows.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace tamdesk::sysmgr {
namespace {

// Builds a rights value with the bit of each named option set at the tag, group and item that
// findOption gives, and returns its bytes as a database value.
db::Value rightsOf(std::initializer_list<const char*> options)
{
    kitcore::UserRights rights;
    for (const char* code : options) {
        const auto place = kitcore::findOption(code);
        rights.set(std::uint8_t(place->tag), std::uint8_t(place->group), std::uint8_t(place->item), true);
    }
    return db::Value(db::Bytes(rights.bytes().begin(), rights.bytes().end()));
}

TEST(ToolsRight, OnlyAUserWithTheParametersRightMaintainsTheToolsMenu)
{
    test::TempDir temp;
    const auto root = temp / "data";
    test::createDataRoot(root, {});
    // PARAMS and EVERY hold hx42; USERS holds other options only; NONE has a null rights field.
    const std::map<const char*, db::Value> users = {
        {"PARAMS", rightsOf({"hx42"})},
        {"USERS", rightsOf({"hx43", "vrosk"})},
        {"EVERY", rightsOf({"hx42", "hx43", "rn41"})},
        {"NONE", db::Value()}, // a null rights field
    };
    for (const auto& [code, rights] : users)
        test::insertRow(root, "user",
                        std::map<std::string, db::Value>{{"User_code", db::Value(code)},
                                                         {"User_password", db::Value("x")},
                                                         {"User_name", db::Value(code)},
                                                         {"User_language", db::Value(10)},
                                                         {"User_company", db::Value(1)},
                                                         {"User_security", rights}});
    struct Case {
        const char* dataDir;
        const char* userCode;
        bool allowed;
    };
    // The cases pass the data root with a trailing slash.
    const std::string dataDir = root.string() + "/";
    // Only the two users holding hx42 pass; a missing user, an empty code or a data folder that
    // does not exist must give false.
    const Case cases[] = {
        {dataDir.c_str(), "PARAMS", true},
        {dataDir.c_str(), "EVERY", true},
        {dataDir.c_str(), "USERS", false},
        {dataDir.c_str(), "NONE", false},
        {dataDir.c_str(), "GHOST", false}, // no such user
        {dataDir.c_str(), "", false},      // no user in the context
        {"/nonexistent/data", "PARAMS", false},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh link with company 1, so only the data folder and the user code
        // differ from case to case.
        kit::TLinkSection link;
        link.Link_company = "1";
        link.Link_data_dir = c.dataDir;
        link.Link_reserved8 = c.userCode;
        EXPECT_EQ(mayMaintainTools(link), c.allowed) << c.dataDir << " " << c.userCode;
    }
}

} // namespace
} // namespace tamdesk::sysmgr
