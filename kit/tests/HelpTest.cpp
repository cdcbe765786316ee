// The help a module offers: a help file that is missing is named to the user by its name alone.
#include "kit/Help.h"

#include "GuiApp.h"

#include "ui/DialogResponder.h"

#include <gtest/gtest.h>

namespace tamdesk::kit {
namespace {

TEST(HelpTest, AMissingHelpFileIsNamedWithoutItsFolder)
{
    test::guiApp();
    ui::ScriptedResponder responder;
    ShowHelp(QStringLiteral("/opt/tamdesk/bin/helpfr.hlp"), 1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, QStringLiteral("Help is not available: helpfr.hlp was not found."));
}

} // namespace
} // namespace tamdesk::kit
