// The first-company module driven through its loaded library: the language choice, the creation of
// company 1 with the default data of that language, and the refusals that write nothing.
#include "ModuleFixture.h"

#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tamdesk::sysmgr::test {
using namespace tamdesk::test;
namespace {

class TuvaneTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // A new installation: a data root and its first user, no company yet.
        makeDataRoot({"--first-user", "ADMIN", "--first-user-name", "Administrator"}, "secret\n");
        link.Link_company.clear();
    }

    // Runs the module; `act` works in its form while it is shown.
    void runForm(const std::function<void(QWidget*)>& act)
    {
        ui::WindowShownHook hook("Ttuvane_frm", [&](QWidget* form) {
            act(form);
            if (form->isVisible())
                static_cast<QDialog*>(form)->reject();
        });
        runModule("tuvane");
        ASSERT_EQ(hook.timesRun(), 1);
    }

    static void typeNameAndOk(QWidget* form, const QString& name)
    {
        QTest::keyClicks(child<QLineEdit>(form, "Name_edit"), name);
        child<QPushButton>(form, "Ok_btn")->click();
    }
};

TEST_F(TuvaneTest, FrenchChoiceCreatesCompanyOneWithTheFrenchDefaultData)
{
    QString title;
    runForm([&](QWidget* form) {
        auto* language = child<QComboBox>(form, "Language_combo");
        EXPECT_EQ(language->currentText(), "English");
        EXPECT_TRUE(qobject_cast<kit::TModuleForm*>(form)->module().helpFile.endsWith("/tamdesk.hlp"));
        language->setCurrentIndex(1);
        emit language->activated(1);
        title = form->windowTitle();
        typeNameAndOk(form, "Les Entreprises Tremblay");
    });
    EXPECT_EQ(title, "Création de la compagnie 1");

    const auto companies = rows(dataRoot(), "comp");
    ASSERT_EQ(companies.size(), 1u);
    EXPECT_EQ(companies[0].at("Comp_Code").toInt(), 1);
    EXPECT_EQ(companies[0].at("Comp_Name").toText(), "Les Entreprises Tremblay");
    EXPECT_EQ(companies[0].at("Comp_Ret_Earn_accnt").toInt(), 3100);

    // The company's chart, control record and period names are the French templates' rows.
    for (const auto& [table, frenchTemplate] :
         std::vector<std::pair<std::string, std::string>>{{"glm", "glmFR"}, {"ctrl", "ctrlFR"}, {"Periods", "PeriodsFR"}})
        EXPECT_EQ(rows(companyFolder(1), table), rows(dataRoot(), frenchTemplate)) << table;
    EXPECT_NE(rows(companyFolder(1), "glm"), rows(dataRoot(), "glm"));
    EXPECT_EQ(rows(companyFolder(1), "Periods")[0].at("Period_mth").toText(), "Janvier");

    EXPECT_EQ(rows(dataRoot(), "user")[0].at("User_language").toInt(), 21062);
}

// The French text is longer than the English one the dialog opened with: the dialog grows so that
// all of it shows, and goes back to what the English needs.
TEST_F(TuvaneTest, TheTextFitsAfterSwitchingLanguage)
{
    runForm([](QWidget* form) {
        QApplication::processEvents();
        auto* language = child<QComboBox>(form, "Language_combo");
        auto* memo = child<QLabel>(form, "Memo1");
        for (const int item : {1, 0, 1}) {
            language->setCurrentIndex(item);
            emit language->activated(item);
            QApplication::processEvents();
            EXPECT_GE(memo->height(), memo->heightForWidth(memo->width())) << item;
            EXPECT_TRUE(form->rect().contains(memo->geometry().translated(memo->parentWidget()->mapTo(form, QPoint())))) << item;
            for (QLabel* label : form->findChildren<QLabel*>())
                EXPECT_GE(label->width(), label->wordWrap() ? 0 : label->sizeHint().width()) << item;
        }
    });
}

TEST_F(TuvaneTest, RememberedFrenchOpensInFrenchAndAnEmptyNameWritesNothing)
{
    settings::write(settings::keys::language, "21062");
    runForm([](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Création de la compagnie 1");
        EXPECT_EQ(child<QComboBox>(form, "Language_combo")->currentText(), "Français");
        typeNameAndOk(form, "   ");
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_TRUE(rows(dataRoot(), "comp").empty());
    EXPECT_FALSE(std::filesystem::exists(companyFolder(1)));
    EXPECT_EQ(rows(dataRoot(), "user")[0].at("User_language").toInt(), 10);
}

TEST_F(TuvaneTest, AnExistingCompanyFolderIsReportedAndLeftAlone)
{
    std::filesystem::create_directories(companyFolder(1) / "kept");
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    bool closedByOk = false;
    runForm([&](QWidget* form) {
        typeNameAndOk(form, "Test");
        closedByOk = !form->isVisible();
    });
    EXPECT_TRUE(closedByOk);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_TRUE(responder.requests()[0].text.startsWith("The default directory, "));
    EXPECT_TRUE(responder.requests()[0].text.contains(QString::fromStdString(companyFolder(1).string())));
    EXPECT_TRUE(rows(dataRoot(), "comp").empty());
    EXPECT_TRUE(std::filesystem::exists(companyFolder(1) / "kept"));
}

} // namespace
} // namespace tamdesk::sysmgr::test
