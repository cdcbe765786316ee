// The list of suppliers driven through the loaded module: the Enter walk, and supplier bounds the
// wrong way round, which print nothing and leave the selection as typed.
#include "ModuleFixture.h"

#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tamdesk::ap::test {
namespace {

using namespace tamdesk::test;

class Kv42FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        for (const char* code : {"F001", "F002", "F003"})
            insertRow(companyFolder(1), "sup", {{"Sup_code", db::Value(code)}, {"Sup_name", db::Value("Supplier")}});
    }
};

TEST_F(Kv42FormTest, EnterWalksTheFieldsAndTheRadioGroupButNotTheCheckBox)
{
    runMaintenanceForm("kv42", "Tkv42_frm", [&](QWidget* form) {
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "FromSupplier"));
        EXPECT_TRUE(qobject_cast<kit::TModuleForm*>(form)->module().helpFile.endsWith("/tamdesk.hlp"));
        for (const char* next : {"ToSupplier", "Terr", "Detail_Summary_1"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Terr");
        QTest::keyClick(child<QLineEdit>(form, "FromSupplier"), Qt::Key_Up);
        EXPECT_NE(QApplication::focusWidget(), child<QCheckBox>(form, "PrintDialog"));
    });
}

TEST_F(Kv42FormTest, InvertedBoundsPrintNothingAndKeepTheSelection)
{
    ui::ScriptedResponder responder;
    bool open = false;
    runMaintenanceForm("kv42", "Tkv42_frm", [&](QWidget* form) {
        child<QCheckBox>(form, "PrintDialog")->setChecked(false);
        typeInto(child<QLineEdit>(form, "FromSupplier"), "F003");
        typeInto(child<QLineEdit>(form, "ToSupplier"), "F001");
        child<QPushButton>(form, "Button1")->click();
        open = form->isVisible();
        EXPECT_EQ(child<QLineEdit>(form, "FromSupplier")->text(), "F003");
        EXPECT_EQ(child<QLineEdit>(form, "ToSupplier")->text(), "F001");
    });
    EXPECT_TRUE(open);
    // No printer nor file is asked for, and the user is told once that there is nothing to print.
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::Message);
    EXPECT_EQ(responder.requests()[0].text, "There is nothing to print.");
}

} // namespace
} // namespace tamdesk::ap::test
