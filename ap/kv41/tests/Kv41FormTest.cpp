// The supplier file driven through its loaded library, in both languages: a new supplier's
// defaults, nothing checked but the code the table requires, the territory list kept on cancel,
// an existing code typed in a new record, a record held elsewhere, and the refusal to delete a
// supplier that has transaction rows.
#include "FileFormTesting.h"

#include "RecordHolderProcess.h"
#include "Typing.h"

#include "kit/FormParts.h"
#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"

#include "db/Value.h"
#include "l10n/Language.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace tamdesk::ap::test {
namespace {

using namespace tamdesk::test;
using kit::test::settle;
using l10n::MsgButton;

// Each test starts with an installation holding one territory NRD in kvmusk at the data root and
// one supplier V1, named First supplier with territory NRD, in company 1's sup table.
class Kv41Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        if (IsSkipped())
            return;
        makeInstallation();
        insertRow(dataRoot(), "kvmusk", RowValues{{"Kvmusk_code", db::Value("NRD")}, {"Kvmusk_desc", db::Value("North")}});
        insertRow(companyFolder(1), "sup",
                  RowValues{{"Sup_code", db::Value("V1")}, {"Sup_name", db::Value("First supplier")},
                            {"Sup_terr", db::Value("NRD")}});
    }

    int runForm(const std::function<void(QWidget*)>& act) { return runMaintenanceForm("kv41", "Tkv41_frm", act); }

    // Returns the row of company 1's sup table whose Sup_code is code, or nothing.
    std::optional<RowValues> supplier(const std::string& code)
    {
        return rowWith(rows(companyFolder(1), "sup"), "Sup_code", code);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
};

// For each language, the form opens with focus on an enabled navigator button, shows the title and
// help file of that language, and snapshots every tab page, named by language and page index.
TEST_F(Kv41Test, OpensBrowsingWithEveryCaptionInBothLanguages)
{
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            auto* focus = qobject_cast<QToolButton*>(focused());
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(focus->isEnabled());
            EXPECT_TRUE(child<QWidget>(form, "DBNavigator1")->isAncestorOf(focus));
            EXPECT_EQ(form->windowTitle(),
                      language == l10n::French ? "Maintenance des fournisseurs" : "Maintenance of suppliers");
            // The supplier file names the suite's own help file.
            EXPECT_TRUE(qobject_cast<kit::TModuleForm*>(form)->module().helpFile.endsWith(
                language == l10n::French ? "/tamdeskfr.hlp" : "/tamdesk.hlp"));
            auto* pages = child<QTabWidget>(form, "PageControl1");
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                snapshot(form, QStringLiteral("Tkv41_frm_%1_%2").arg(language).arg(page));
            }
        });
    }
}

// The clock is fixed at 13 December 2026 so Sup_date_created can be checked. Territory ZZZ is not
// in kvmusk yet saves without any dialog. Sup_po_req is stored as false, not null, and the numeric
// fields are not null.
TEST_F(Kv41Test, ANewSupplierIsCreatedTodayWithoutPurchaseOrderAndWithZeros)
{
    ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        EXPECT_TRUE(child<QWidget>(form, "Edit_name")->isEnabled()) << "Insert enables the name with the code";
        typeShown(form, "DBEdit1", "V2");
        typeShown(form, "Edit_name", "Second supplier");
        typeShown(form, "Edit_terr", "ZZZ"); // no territory check
        typeShown(form, "Memo_comments", "Ships on Fridays");
        navigate(form, "nbPost");
    });
    ui::Clock::release();
    EXPECT_TRUE(responder.requests().empty());
    const auto saved = supplier("V2");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at("Sup_terr").toText(), "ZZZ");
    EXPECT_FALSE(saved->at("Sup_po_req").toBool());
    EXPECT_FALSE(saved->at("Sup_po_req").isNull());
    EXPECT_EQ(saved->at("Sup_date_created").toDate().toQDate(), QDate(2026, 12, 13));
    EXPECT_EQ(saved->at("Sup_comments").toText(), "Ships on Fridays");
    for (const char* number : {"Sup_du_days", "Sup_credit_limit", "Sup_pmt_discount", "Sup_purch_ytd"})
        EXPECT_FALSE(saved->at(number).isNull()) << number;
}

// V1's created date starts as the empty mask. Focusing it fills it, a click at x = 8 hits the
// checkbox's box, and the post stores 14 December 2026, the checked box and language F.
TEST_F(Kv41Test, EnteringAnEmptyDateCreatedSetsTodayAndTheCheckBoxIsStored)
{
    ui::Clock::set(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_language", "F");
        auto* created = child<QLineEdit>(form, "Edit_date_created");
        EXPECT_EQ(created->text().trimmed(), "/  /") << "still empty";
        created->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_NE(created->text(), "  /  /    ");
        auto* poRequired = child<QCheckBox>(form, "CheckBox_po_req");
        QTest::mouseClick(poRequired, Qt::LeftButton, {}, QPoint(8, poRequired->height() / 2)); // on its box
        settle();
        navigate(form, "nbPost");
    });
    ui::Clock::release();
    const auto saved = supplier("V1");
    EXPECT_EQ(saved->at("Sup_date_created").toDate().toQDate(), QDate(2026, 12, 14));
    EXPECT_TRUE(saved->at("Sup_po_req").toBool());
    EXPECT_EQ(saved->at("Sup_language").toText(), "F");
}

// Posting without a code asks nothing, leaves the form inserting, and adds no row beside V1.
TEST_F(Kv41Test, ASupplierWithoutACodeStaysOpenAndNothingIsSaid)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeShown(form, "Edit_name", "Nameless");
        navigate(form, "nbPost");
        EXPECT_TRUE(form->isVisible()) << "the module stays open";
        EXPECT_TRUE(child<QWidget>(form, "DBEdit1")->isEnabled()) << "still inserting";
    });
    EXPECT_TRUE(responder.requests().empty());
    EXPECT_EQ(rows(companyFolder(1), "sup").size(), 1u);
}

// Leaving the credit limit with 12x brings one dialog naming 12x, answered Ok, and focus returns
// to the edit. Cancel leaves V1's limit at zero.
TEST_F(Kv41Test, ALetterInTheCreditLimitIsRefusedOnceAndTheFocusComesBack)
{
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Ok);
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_credit_limit", "12x");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_credit_limit"));
        EXPECT_TRUE(form->isVisible()) << "the module stays open";
        navigate(form, "nbCancel");
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_TRUE(responder.requests()[0].text.contains("12x")) << responder.requests()[0].text.toStdString();
    EXPECT_EQ(supplier("V1")->at("Sup_credit_limit").toMoney(), db::Money());
}

TEST_F(Kv41Test, TheTerritoryListKeepsTheTerritoryWhenCancelled)
{
    // Two rounds: the list answers "" as a cancel, then NRD. A cancel keeps the typed ABC, while
    // an answer replaces it, so expected is used only when the answer is nonempty. The list is
    // shown once in each round.
    for (const auto& [answer, expected] : {std::pair{"", "NRD"}, std::pair{"NRD", "NRD"}}) {
        ListAnswer list(answer);
        runForm([&](QWidget* form) {
            navigate(form, "nbEdit");
            typeShown(form, "Edit_terr", "ABC");
            child<QPushButton>(form, "Territories_btn")->click();
            settle();
            EXPECT_EQ(child<QLineEdit>(form, "Edit_terr")->text(), *answer ? expected : "ABC");
            navigate(form, "nbCancel");
        });
        EXPECT_EQ(list.timesShown(), 1);
    }
}

// Typing V1, an existing code, in a new record and pressing Return loads V1 instead. The post
// renames it, and the table still holds one row.
TEST_F(Kv41Test, AnExistingCodeTypedInANewRecordEditsThatSupplier)
{
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeShown(form, "DBEdit1", "V1");
        kit::test::pressKey(Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "First supplier");
        typeShown(form, "Edit_name", "First supplier, renamed");
        navigate(form, "nbPost");
    });
    EXPECT_EQ(rows(companyFolder(1), "sup").size(), 1u);
    EXPECT_EQ(supplier("V1")->at("Sup_name").toText(), "First supplier, renamed");
}

// Another process holds V1. The single dialog's answer first posts the holder's change, releasing
// the record, then chooses Retry, and the retried post writes Mine over the other's name.
TEST_F(Kv41Test, ARecordHeldElsewhereAsksAndRetrySucceedsOnceItIsReleased)
{
    if (onServer())
        GTEST_SKIP() << "the other workstation's program opens SQLite folders only";
    kit::test::RecordHolder other(companyFolder(1), "sup", "V1", "Sup_name", "Other's name");
    ActingResponder responder([&](const ui::DialogRequest&) {
        other.post();
        return MsgButton::Retry;
    });
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_name", "Mine");
        navigate(form, "nbPost");
    });
    ASSERT_EQ(responder.requests.size(), 1u);
    EXPECT_EQ(supplier("V1")->at("Sup_name").toText(), "Mine");
}

TEST_F(Kv41Test, ASupplierWithFullyPaidRowsIsNotDeleted)
{
    // Two cap rows for V1's invoice A-7, type 1 of 250.00 and type 2 of −250.00, net to zero, yet
    // the delete is still refused.
    for (const auto& [type, amount] : {std::pair{"1", "250.00"}, std::pair{"2", "-250.00"}})
        insertRow(companyFolder(1), "cap",
                  RowValues{{"Cap_supplier", db::Value("V1")}, {"Cap_invoice", db::Value("A-7")},
                            {"Cap_ref", db::Value(std::string("R") + type)},
                            {"Cap_date", db::Value(db::Date::fromQDate(QDate(2026, 3, 1)))},
                            {"Cap_type", db::Value(type)}, {"Cap_amount", db::Value(db::Money::fromText(amount))}});
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        ui::ScriptedResponder responder;
        responder.thenButton(MsgButton::Ok);
        runForm([&](QWidget* form) { navigate(form, "nbDelete"); });
        // Each delete brings two dialogs, and the second carries the refusal in the form's
        // language; V1 remains afterwards.
        ASSERT_EQ(responder.requests().size(), 2u);
        EXPECT_EQ(responder.requests()[1].text,
                  language == l10n::French
                      ? "Il y a des transactions pour ce fournisseur.  La fiche ne peut pas être détruite."
                      : "There are outstanding transactions for this supplier.  The record can not be deleted.");
    }
    EXPECT_TRUE(supplier("V1"));
}

TEST_F(Kv41Test, InternationalCaptionsChangeInEnglishOnly)
{
    // With the Intl setting y, the English labels become State and Zip code, while the French stay
    // Province/État and Code postal.
    settings::write(settings::keys::Intl, "y");
    for (const auto& [language, province, postal] :
         {std::tuple{l10n::English, "State", "Zip code"}, std::tuple{l10n::French, "Province/État", "Code postal"}}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            EXPECT_EQ(kit::labelOf(form, "Edit_prov")->text(), QString::fromUtf8(province));
            EXPECT_EQ(kit::labelOf(form, "Edit_postal")->text(), QString::fromUtf8(postal));
        });
    }
}

} // namespace
} // namespace tamdesk::ap::test
