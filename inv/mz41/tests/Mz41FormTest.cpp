// The product file driven through its loaded library, in both languages: captions, a new
// product's padded line code, prices and tax flags, the checks before a product is written, and an
// existing key typed in a new record.
#include "FileFormTesting.h"

#include "Typing.h"

#include "kit/FormParts.h"

#include "db/Value.h"
#include "l10n/Language.h"
#include "settings/Keys.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tamdesk::inv::test {
namespace {

using namespace tamdesk::test;
using kit::test::settle;

// Fixture for the product form's tests. Each test gets a fresh installation whose first company
// holds two products on line "AB ": X1, priced 12.5, and X2, with no price. It also keeps an
// account that the company's chart holds, so that a product can be written.
class Mz41Test : public ModuleFixture {
protected:
    // The base setup runs first. When it marks the test skipped, no installation is built and the
    // test body does not run.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        if (IsSkipped())
            return;
        makeInstallation();
        // The first row of the company's chart gives an account that the form's chart check
        // accepts, whatever accounts the installation holds.
        account_ = rows(companyFolder(1), "glm").front().at("Glm_account").toInt();
        // Rows are inserted with the line code already padded to three characters, as the form
        // stores it. The tests expect X1 to be shown when the form opens and X2 after one step
        // forward.
        insertRow(companyFolder(1), "ivprod",
                  RowValues{{"Ivprod_line_code", db::Value("AB ")}, {"Ivprod_item_code", db::Value("X1")},
                            {"Ivprod_desc_1", db::Value("Widget")}, {"Ivprod_sales_accnt", db::Value(account_)},
                            {"Ivprod_price1", db::Value(12.5)}});
        insertRow(companyFolder(1), "ivprod",
                  RowValues{{"Ivprod_line_code", db::Value("AB ")}, {"Ivprod_item_code", db::Value("X2")},
                            {"Ivprod_desc_1", db::Value("Gadget")}, {"Ivprod_sales_accnt", db::Value(account_)}});
    }

    // Opens the module's maintenance form, hands it to act while it is shown, and returns
    // runMaintenanceForm's result.
    int runForm(const std::function<void(QWidget*)>& act) { return runMaintenanceForm("mz41", "Tmz41_frm", act); }

    // Scans every stored product for an exact match on both texts. The line code must be passed
    // padded, e.g. "CD " for a typed "CD", or nothing is found.
    std::optional<RowValues> product(const std::string& line, const std::string& item)
    {
        for (const RowValues& row : rows(companyFolder(1), "ivprod"))
            if (row.at("Ivprod_line_code").toText() == line && row.at("Ivprod_item_code").toText() == item)
                return row;
        return std::nullopt;
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // Set once in SetUp and typed into the sales account wherever a test needs a post to pass the
    // account check.
    std::int64_t account_ = 0;
};

// Runs the form once per language, with the link's language set before each run. In each run it
// checks the captions, the first product shown, the browsing state of the controls, and saves a
// snapshot named after the language.
TEST_F(Mz41Test, OpensBrowsingWithEveryCaptionInBothLanguages)
{
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            const bool french = language == l10n::French;
            EXPECT_EQ(form->windowTitle(), french ? "Maintenance des produits" : "Maintenance of products");
            EXPECT_EQ(child<QCheckBox>(form, "CheckBox_tax1")->text(), french ? "TPS applicable   " : "GST applicable   ");
            EXPECT_EQ(kit::labelOf(form, "Line_code")->text(), french ? "Ligne" : "Line");
            EXPECT_EQ(child<QLineEdit>(form, "Item_code")->text(), "X1");
            if (!french) {
                // The three-decimal price format is checked only in the English run.
                EXPECT_EQ(child<QLineEdit>(form, "Edit_price1")->text(), "12.500") << "prices with three decimals";
            }
            // While browsing, the key and data edits stay disabled until Insert or Edit; only the
            // search button is usable.
            EXPECT_FALSE(child<QWidget>(form, "Line_code")->isEnabled());
            EXPECT_FALSE(child<QWidget>(form, "Edit_desc_1")->isEnabled());
            EXPECT_TRUE(child<QWidget>(form, "Search_btn")->isEnabled());
            snapshot(form, QStringLiteral("Tmz41_frm_%1").arg(language));
        });
    }
}

// With the international setting at "Y", the two tax boxes are named by number instead of by the
// tax names shown in the captions test.
TEST_F(Mz41Test, TheInternationalSettingNamesTheTaxesByNumber)
{
    settings::write(settings::keys::Intl, "Y");
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            const bool french = language == l10n::French;
            EXPECT_EQ(child<QCheckBox>(form, "CheckBox_tax1")->text(), french ? "Taxe 1 applicable" : "Tax 1 applicable");
            EXPECT_EQ(child<QCheckBox>(form, "CheckBox_tax2")->text(), french ? "Taxe 2 applicable" : "Tax 2 applicable");
        });
    }
}

// A new product typed with only a short line code, an item code, a description and an account is
// written with defaults. Its line code is padded, its unset prices are stored as zero, both tax
// flags are set, and its other account and second supplier stay null.
TEST_F(Mz41Test, ANewProductIsStoredWithItsLineCodePaddedPricesZeroAndBothTaxes)
{
    // Every message the form asks to show is recorded. After the run, each recorded request counts
    // as a failure, so the post must go through silently.
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeShown(form, "Line_code", "CD");
        typeShown(form, "Item_code", "Y1");
        typeShown(form, "Edit_desc_1", "Bolt");
        // Typing into the description has taken the focus out of the item code, and leaving the
        // key is what ticks both boxes.
        EXPECT_TRUE(child<QCheckBox>(form, "CheckBox_tax1")->isChecked()) << "set when the key is left";
        EXPECT_TRUE(child<QCheckBox>(form, "CheckBox_tax2")->isChecked());
        typeShown(form, "Edit_sales_accnt", QString::number(account_));
        navigate(form, "nbPost");
    });
    for (const auto& request : responder.requests()) {
        ADD_FAILURE() << request.text.toStdString();
    }
    // "CD" was typed, so finding "CD " proves the padding.
    const auto stored = product("CD ", "Y1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("Ivprod_desc_1").toText(), "Bolt");
    EXPECT_TRUE(stored->at("Ivprod_tax1").toBool());
    EXPECT_TRUE(stored->at("Ivprod_tax2").toBool());
    for (const char* price : {"Ivprod_price1", "Ivprod_price3", "Ivprod_price5"}) {
        EXPECT_EQ(stored->at(price), db::Value(0.0)) << price;
    }
    EXPECT_TRUE(stored->at("Ivprod_cost_accnt").isNull());
    EXPECT_TRUE(stored->at("Ivprod_sup2").isNull());
}

// The tax boxes show the flags the key's exit sets as soon as the item code is left with Tab, and
// what the user then makes of them is what the product is stored with.
TEST_F(Mz41Test, TheTaxBoxesShowTheFlagsSetAtTheKeyAndStoreWhatTheUserLeavesThemAt)
{
    // One product per case. Each case says whether the user then clicks each ticked tax box once
    // to untick it.
    struct Case {
        const char* itemCode;
        bool clickTax1;
        bool clickTax2;
    };
    const Case cases[] = {{"T1", false, false}, {"T2", true, false}, {"T3", true, true}};
    link.Link_language = l10n::French;
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        auto* tax1 = child<QCheckBox>(form, "CheckBox_tax1");
        auto* tax2 = child<QCheckBox>(form, "CheckBox_tax2");
        for (const Case& c : cases) {
            navigate(form, "nbInsert");
            // Each Insert starts from cleared boxes, even after a previous case left them ticked
            // and posted.
            EXPECT_FALSE(tax1->isChecked()) << "a new record holds no flag yet";
            typeShown(form, "Line_code", "TX");
            typeShown(form, "Item_code", c.itemCode);
            // Tab alone leaves the item code, with nothing typed elsewhere, so the flags must
            // appear as soon as the key is left.
            kit::test::pressKey(Qt::Key_Tab);
            EXPECT_TRUE(tax1->isChecked()) << c.itemCode;
            EXPECT_TRUE(tax2->isChecked()) << c.itemCode;
            snapshot(form, QStringLiteral("Tmz41_frm_new_%1").arg(c.itemCode));
            typeShown(form, "Edit_sales_accnt", QString::number(account_));
            // A click is made only where the case asks. Clicking four pixels in, at half height,
            // hits the box's indicator, and one click on a ticked box must untick it.
            for (auto [box, click] : {std::pair{tax1, c.clickTax1}, std::pair{tax2, c.clickTax2}})
                if (click) {
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                    settle();
                    EXPECT_FALSE(box->isChecked()) << c.itemCode;
                }
            navigate(form, "nbPost");
        }
    });
    for (const auto& request : responder.requests()) {
        ADD_FAILURE() << request.text.toStdString();
    }
    for (const Case& c : cases) {
        const auto stored = product("TX ", c.itemCode);
        ASSERT_TRUE(stored) << c.itemCode;
        // A clicked box was unticked before the post, so its stored flag is the opposite of the
        // click.
        EXPECT_EQ(stored->at("Ivprod_tax1").toBool(), !c.clickTax1) << c.itemCode;
        EXPECT_EQ(stored->at("Ivprod_tax2").toBool(), !c.clickTax2) << c.itemCode;
    }
}

// A click on an unticked tax box that leaves the item code ticks it, as the user meant: the flags
// the key's exit sets meanwhile do not turn the click into an untick.
TEST_F(Mz41Test, AClickOnATaxBoxThatLeavesTheItemCodeTicksIt)
{
    // The focus is still in the item code when the click lands. The click moves the focus, so the
    // key's exit ticks both boxes in between, and the click must still end with tax1 ticked rather
    // than toggled back off.
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        auto* tax1 = child<QCheckBox>(form, "CheckBox_tax1");
        navigate(form, "nbInsert");
        typeShown(form, "Line_code", "TX");
        typeShown(form, "Item_code", "C1");
        // An assertion inside the lambda returns only from the lambda, so the form still closes.
        ASSERT_FALSE(tax1->isChecked());
        QTest::mouseClick(tax1, Qt::LeftButton, {}, QPoint(4, tax1->height() / 2));
        settle();
        EXPECT_TRUE(tax1->isChecked());
        EXPECT_TRUE(child<QCheckBox>(form, "CheckBox_tax2")->isChecked());
        typeShown(form, "Edit_sales_accnt", QString::number(account_));
        navigate(form, "nbPost");
    });
    for (const auto& request : responder.requests()) {
        ADD_FAILURE() << request.text.toStdString();
    }
    const auto stored = product("TX ", "C1");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->at("Ivprod_tax1").toBool());
    EXPECT_TRUE(stored->at("Ivprod_tax2").toBool());
}

// One refused post. what names the instance and labels each failure; message is the exact text
// expected; focus is the object name of the control that must hold the focus afterwards.
struct PostCase {
    const char* what;
    int language;
    const char* lineCode;
    const char* itemCode;
    bool withAccount;
    const char* message;
    const char* focus;
};

class Mz41Post : public Mz41Test, public ::testing::WithParamInterface<PostCase> {};

// Each bad post must show exactly one message, put the focus back on the faulty field, and write
// nothing. The row count stays at the two products from SetUp.
TEST_P(Mz41Post, RefusesWithOneMessageAndTheFocusBack)
{
    const PostCase& c = GetParam();
    link.Link_language = c.language;
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeShown(form, "Line_code", c.lineCode);
        typeShown(form, "Item_code", c.itemCode);
        typeShown(form, "Edit_desc_1", "Nut");
        if (c.withAccount)
            typeShown(form, "Edit_sales_accnt", QString::number(account_));
        navigate(form, "nbPost");
        EXPECT_EQ(focused(), child<QWidget>(form, c.focus)) << c.what;
        // Cancel drops the refused new record before the form closes.
        navigate(form, "nbCancel");
    });
    ASSERT_EQ(responder.requests().size(), 1u) << c.what;
    EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(c.message)) << c.what;
    EXPECT_EQ(rows(companyFolder(1), "ivprod").size(), 2u) << c.what;
}

// The account is checked before the codes, so the account cases use valid codes and the code cases
// type a valid account. A line code of blanks or with a leading blank, and an item code with a
// leading blank, are each refused. Each instance is named by its what field.
INSTANTIATE_TEST_SUITE_P(
    Mz41, Mz41Post,
    ::testing::Values(
        PostCase{"NoAccount", l10n::English, "EF", "Z1", false, "Invalid account number.", "Edit_sales_accnt"},
        PostCase{"NoAccountFrench", l10n::French, "EF", "Z1", false, "Numéro de compte invalide.", "Edit_sales_accnt"},
        PostCase{"BlankLineCode", l10n::English, "   ", "Z1", true, "Enter a 3 character line code.", "Line_code"},
        PostCase{"LeadingBlankFrench", l10n::French, " X", "Z1", true, "Entez un code de ligne de 3 caractères.",
                 "Line_code"},
        PostCase{"ItemCodeLeadingBlank", l10n::English, "EF", " Z", true, "Enter a valid item code.", "Item_code"}),
    [](const auto& info) { return std::string(info.param.what); });

// The list buttons beside the supplier code and the sales account are no tab stops: a price typed
// after Tab from the supplier code and Tab over the account lands in the price, not in the account.
TEST_F(Mz41Test, TabFromTheSupplierCodePassesNoListButton)
{
    // X1 is edited with its supplier code emptied. One Tab must land in the sales account and a
    // second in the first price. Because of this, "14" replaces the price of 12.5, and no message
    // appears because the account is left as it was.
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_sup1", "");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_sales_accnt"));
        kit::test::pressKey(Qt::Key_Tab);
        kit::test::typeKeys(QStringLiteral("14"));
        navigate(form, "nbPost");
    });
    EXPECT_TRUE(responder.requests().empty());
    EXPECT_EQ(product("AB ", "X1")->at("Ivprod_price1").toDouble(), 14.0);
    EXPECT_EQ(product("AB ", "X1")->at("Ivprod_sales_accnt").toInt(), account_);
}

// The test relies on 99999 not being in the installed chart. Typing into the unit leaves the
// account edit, which must give one French message and bring the focus back.
TEST_F(Mz41Test, LeavingAnAccountNotInTheChartTellsOnceAndGoesBack)
{
    link.Link_language = l10n::French;
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_sales_accnt", "99999");
        typeShown(form, "Edit_um", "BX");
        // The message and the return of the focus happen after the exit, so pending events are run
        // before the focus is checked.
        settle();
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_sales_accnt"));
        navigate(form, "nbCancel");
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8("Numéro de compte invalide."));
}

// A post made while the bad account is still in its edit must give one message in all, not one for
// the exit and another for the post. The stored account must stay the one from SetUp.
TEST_F(Mz41Test, PostingFromAnAccountNotInTheChartTellsOnce)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_sales_accnt", "99999");
        navigate(form, "nbPost");
        settle();
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_sales_accnt"));
        navigate(form, "nbCancel");
    });
    EXPECT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(product("AB ", "X1")->at("Ivprod_sales_accnt").toInt(), account_);
}

// The form is first moved to X2. The product list, answered with "AB", is shown once and takes the
// form back to X1 with its description.
TEST_F(Mz41Test, TheProductListMovesToTheChosenProduct)
{
    ListAnswer chosen("AB");
    runForm([&](QWidget* form) {
        navigate(form, "nbNext");
        EXPECT_EQ(child<QLineEdit>(form, "Item_code")->text(), "X2");
        QTest::mouseClick(child<QPushButton>(form, "Search_btn"), Qt::LeftButton);
        settle();
        EXPECT_EQ(child<QLineEdit>(form, "Item_code")->text(), "X1");
        EXPECT_EQ(child<QLineEdit>(form, "Edit_desc_1")->text(), "Widget");
    });
    EXPECT_EQ(chosen.timesShown(), 1);
}

// Line codes of one to three letters, accented or not, typed into new products: each is stored
// padded to three characters, and the product list then shows the very product picked.
TEST_F(Mz41Test, AccentedLineCodesAreStoredInCharactersAndFoundAgainThroughTheList)
{
    // typed is what goes into the line code, and stored is the three-character padded value
    // expected in the table. The first case reuses X2 on another line, so the line code is part of
    // the key.
    struct Case {
        const char* typed;
        const char* stored;
        const char* itemCode;
        const char* desc;
    };
    const Case cases[] = {
        {"É", "É  ", "X2", "Nut"},
        {"ÀB", "ÀB ", "X5", "Ring"},
        {"ÉTÉ", "ÉTÉ", "À1", "Parasol"},
    };
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        for (const Case& c : cases) {
            navigate(form, "nbInsert");
            typeShown(form, "Line_code", QString::fromUtf8(c.typed));
            typeShown(form, "Item_code", QString::fromUtf8(c.itemCode));
            typeShown(form, "Edit_desc_1", c.desc);
            typeShown(form, "Edit_sales_accnt", QString::number(account_));
            navigate(form, "nbPost");
        }
    });
    for (const auto& request : responder.requests()) {
        ADD_FAILURE() << request.text.toStdString();
    }
    for (const Case& c : cases) {
        const auto stored = product(c.stored, c.itemCode);
        ASSERT_TRUE(stored) << c.typed;
        EXPECT_EQ(stored->at("Ivprod_desc_1").toText(), c.desc);
    }

    // A second run reopens the form. For each case the list is answered with the product's
    // description and must show that product with its padded line code.
    runForm([&](QWidget* form) {
        for (const Case& c : cases) {
            ListAnswer chosen(c.desc);
            QTest::mouseClick(child<QPushButton>(form, "Search_btn"), Qt::LeftButton);
            settle();
            EXPECT_EQ(chosen.timesShown(), 1) << c.desc;
            EXPECT_EQ(child<QLineEdit>(form, "Line_code")->text(), QString::fromUtf8(c.stored)) << c.desc;
            EXPECT_EQ(child<QLineEdit>(form, "Item_code")->text(), QString::fromUtf8(c.itemCode)) << c.desc;
            EXPECT_EQ(child<QLineEdit>(form, "Edit_desc_1")->text(), c.desc);
        }
    });
    EXPECT_TRUE(responder.requests().empty());
}

// A key that already exists, typed into a new record, loads that product for editing instead of
// making a duplicate. The key edits and search button are disabled, the posted change updates the
// existing row, and the row count stays at two.
TEST_F(Mz41Test, AnExistingKeyTypedInANewRecordShowsThatProductInEdit)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeShown(form, "Line_code", "AB");
        typeShown(form, "Item_code", "X2");
        kit::test::pressKey(Qt::Key_Tab);
        settle();

        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_desc_1")) << "where Tab moved it";
        EXPECT_EQ(child<QLineEdit>(form, "Edit_desc_1")->text(), "Gadget");
        EXPECT_FALSE(child<QWidget>(form, "Line_code")->isEnabled());
        EXPECT_FALSE(child<QWidget>(form, "Search_btn")->isEnabled());
        typeShown(form, "Edit_desc_2", "Second line");
        navigate(form, "nbPost");
    });
    for (const auto& request : responder.requests()) {
        ADD_FAILURE() << request.text.toStdString();
    }
    EXPECT_EQ(rows(companyFolder(1), "ivprod").size(), 2u);
    EXPECT_EQ(product("AB ", "X2")->at("Ivprod_desc_2").toText(), "Second line");
}

} // namespace
} // namespace tamdesk::inv::test
