// The document entry driven through its loaded library, typed as a person types: the start panel,
// the client and its defaults, the lines and their totals, an order or quote loaded into a new
// document, in both languages.
#include "FileFormTesting.h"

#include "Typing.h"

#include "l10n/Language.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::inv::test {
namespace {

using namespace tamdesk::test;
using kit::test::pressKey;
using kit::test::settle;

class Mz42Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        if (IsSkipped())
            return;
        makeInstallation();
    }

    int runForm(const std::function<void(QWidget*)>& act) { return runMaintenanceForm("mz42", "Tmz42_frm", act); }

    static QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(Mz42Test, QOnTheStartPanelOpensAQuoteWithTheFocusOnTheClient)
{
    runForm([&](QWidget* form) {
        EXPECT_TRUE(child<QWidget>(form, "Panel1")->isVisible());
        EXPECT_FALSE(child<QPushButton>(form, "Accept_btn")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(form, "Cancel_btn")->isEnabled());
        pressKey(Qt::Key_Q);
        EXPECT_FALSE(child<QWidget>(form, "Panel1")->isVisible());
        EXPECT_EQ(focused(), child<QWidget>(form, "Client_code"));
        EXPECT_TRUE(child<QPushButton>(form, "Accept_btn")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(form, "Cancel_btn")->isEnabled());
    });
}

} // namespace
} // namespace tamdesk::inv::test
