// The report designer driven through its loaded library on the installed general-ledger catalogue:
// a report inserted with columns added and taken out, read back by the sqlite3 command and shown
// again when the designer is reopened; the refusals it says in the user's language.
#include "ModuleFixture.h"

#include "db/Database.h"
#include "l10n/Language.h"
#include "ui/DialogResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

// Rows of the installed general-ledger catalogue.
constexpr int AccountRow = 0;   // Glm_account, width 60, no total
// Rows 4 and 5 are the two fields whose addition asks for a total. The expected left edges below
// follow from these widths and a 5-pixel gap: the account is at 0 with width 60, so January goes
// at 65 and February at 65+90+5 = 160.
constexpr int JanuaryRow = 4;   // Glm_current1, width 90, total allowed
constexpr int FebruaryRow = 5;  // Glm_current2, width 90, total allowed

// Each test gets its own installation, built after the base fixture's setup.
class Rn58Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }

    // Every run of the designer must return 1; act receives the live form while it is open.
    void runForm(const std::function<void(QWidget*)>& act)
    {
        EXPECT_EQ(runMaintenanceForm("rn58", "Trn58_frm", act), 1);
    }

    // Selects the catalogue row in the grid's first column and clicks add_btn. The same button
    // toggles the field: a field already in the band is taken out, as the second click on
    // AccountRow shows.
    static void addOrRemove(QWidget* form, int catalogueRow)
    {
        auto* grid = child<QTableView>(form, "DBGrid1");
        grid->setCurrentIndex(grid->model()->index(catalogueRow, 0));
        child<QPushButton>(form, "add_btn")->click();
    }

    // The heading labels of the first band, left to right: name, left, width.
    static std::vector<std::tuple<QString, int, int>> headings(QWidget* form)
    {
        // Only direct QLabel children of QrBand1 count, so labels nested deeper are not taken as
        // headings.
        std::vector<std::tuple<QString, int, int>> found;
        for (QLabel* label : child<QWidget>(form, "QrBand1")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            found.emplace_back(label->objectName(), label->x(), label->width());
        // Sorting by x gives the left-to-right order whatever order the children were created in.
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return std::get<1>(a) < std::get<1>(b); });
        return found;
    }

    // The three memos of a stored report as the sqlite3 command reads them, lines joined by "|".
    std::string storedMemos(int report) const
    {
        // The sqlite3 command opens the database file read-only, so it leaves the designer's data
        // untouched.
        QProcess sqlite;
        // Each memo's CRLF line breaks become "|" and the three memos are joined with " / ". A
        // NULL third memo becomes an empty string through coalesce, and the trimmed output then
        // ends in " /".
        sqlite.start("sqlite3", {"-readonly", QString::fromStdString((dataRoot() / db::Database::FileName).string()),
                                 QString("SELECT replace(Glmrpt_objects, char(13,10), '|') || ' / ' || "
                                         "replace(Glmrpt_objects2, char(13,10), '|') || ' / ' || "
                                         "coalesce(replace(Glmrpt_objects3, char(13,10), '|'), '') FROM glmrpt "
                                         "WHERE Glmrpt_report = %1")
                                     .arg(report)});
        // The process is given 30 seconds; a timeout fails the test but the output read so far is
        // still returned.
        EXPECT_TRUE(sqlite.waitForFinished(30000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed().toStdString();
    }
};

using Headings = std::vector<std::tuple<QString, int, int>>;

TEST_F(Rn58Test, InsertedReportKeepsItsColumnsAfterAddsAndARemoval)
{
    // Answers are used in the order the dialogs appear: Yes for January's total question, then No
    // for February's.
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Yes).thenButton(l10n::MsgButton::No);
    runForm([&](QWidget* form) {
        // While browsing, no column can be added.
        EXPECT_FALSE(child<QWidget>(form, "add_btn")->isEnabled()); // browsing
        navigate(form, "nbInsert");
        // On insert the catalogue stays closed until the report number has been typed and left.
        EXPECT_FALSE(child<QWidget>(form, "DBGrid1")->isEnabled()); // the number first
        type(form, "Edit_account", "1");
        // Typing the description takes the focus off the number, which opens the catalogue and the
        // add button.
        type(form, "Edit_desc", "Balances");
        EXPECT_TRUE(child<QWidget>(form, "DBGrid1")->isEnabled());
        EXPECT_TRUE(child<QWidget>(form, "add_btn")->isEnabled());
        addOrRemove(form, AccountRow);
        addOrRemove(form, JanuaryRow);  // a total: Yes
        addOrRemove(form, FebruaryRow); // no total: No
        // The three columns sit 5 pixels apart: 0+60+5 = 65 and 65+90+5 = 160.
        EXPECT_EQ(headings(form), (Headings{{"Glm_account", 0, 60}, {"Glm_current1", 65, 90}, {"Glm_current2", 160, 90}}));
        addOrRemove(form, AccountRow);
        // Removing the leftmost column shifts the others left: January moves to 0 and February to
        // 0+90+5 = 95.
        EXPECT_EQ(headings(form), (Headings{{"Glm_current1", 0, 90}, {"Glm_current2", 95, 90}}));
        // Only January has a total, because February's question was answered No, and the total
        // moved to 0 with its column.
        auto totals = child<QWidget>(form, "Qrband3")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(totals.size(), 1);
        EXPECT_EQ(totals[0]->objectName(), "Glm_current1total");
        EXPECT_EQ(totals[0]->x(), 0);
        navigate(form, "nbPost");
    });
    // The account has no total, so only January and February ask.
    ASSERT_EQ(responder.requests().size(), 2u); // asked once for each field that may be totalled
    EXPECT_EQ(responder.requests()[0].text, "Do you want a total for this field?");
    // The first memo holds field, quoted caption, left and width for each column. The second holds
    // the same fields with an "f" suffix, and the third holds the totals.
    EXPECT_EQ(storedMemos(1), "Glm_current1,\"January\",0,90|Glm_current2,\"February\",95,90 / "
                              "Glm_current1f,0,90|Glm_current2f,95,90 / Glm_current1total,0,90");

    // Reopening the designer shows report 1 with the positions it was saved with and its single
    // total.
    runForm([&](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, "Edit_account")->text(), "1");
        EXPECT_EQ(headings(form), (Headings{{"Glm_current1", 0, 90}, {"Glm_current2", 95, 90}}));
        EXPECT_EQ(child<QWidget>(form, "Qrband3")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size(), 1);
    });
}

// Insert opens the number and the description only; leaving the number opens the rest.
TEST_F(Rn58Test, InsertEnablesOnlyTheNumberAndTheDescriptionUntilTheNumberIsLeft)
{
    // These two controls are open at once on insert; the ones in held wait until the number is
    // left.
    const char* opened[] = {"Edit_account", "Edit_desc"};
    const char* held[] = {"Edit_title1", "Edit_title2", "Edit_title3", "Edit_title4", "Portrait_rb",
                          "Landscape_rb", "DBGrid1", "add_btn"};
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        for (const char* name : opened)
            EXPECT_TRUE(child<QWidget>(form, name)->isEnabled()) << name;
        for (const char* name : held)
            EXPECT_FALSE(child<QWidget>(form, name)->isEnabled()) << name;
        // Search_btn stays disabled during insert; it is not checked again after the number is
        // left.
        EXPECT_FALSE(child<QWidget>(form, "Search_btn")->isEnabled());
        // A screenshot is saved only when TAMDESK_SNAPSHOT_DIR is set to a non-empty path.
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty())
            form->grab().save(QDir(snapshots).filePath("Trn58_frm_insert.png"));
        // Moving from the number to the description opens every held control.
        type(form, "Edit_account", "7");
        type(form, "Edit_desc", "Seven");
        for (const char* name : held)
            EXPECT_TRUE(child<QWidget>(form, name)->isEnabled()) << name;
        // Cancelling leaves report 7 unsaved.
        navigate(form, "nbCancel");
    });
}

TEST_F(Rn58Test, AReportWithoutNumberIsNotSavedAndTheUserIsToldInTheirLanguage)
{
    // The language is set on the link before each run, so the form shows its messages in that
    // language.
    for (int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        // No buttons are scripted; the responder only records what the form asks.
        ui::ScriptedResponder responder;
        runForm([&](QWidget* form) {
            navigate(form, "nbInsert");
            type(form, "Edit_desc", "Nameless");
            navigate(form, "nbPost");
        });
        // The refusal is the last request recorded in the run.
        ASSERT_FALSE(responder.requests().empty());
        EXPECT_EQ(responder.requests().back().text,
                  language == l10n::English ? QString("A report needs a number before it can be saved.")
                                            : QString::fromUtf8("Un rapport doit avoir un numéro avant d'être enregistré."));
    }
    // Neither the English nor the French attempt stored a row.
    EXPECT_TRUE(rows(dataRoot(), "glmrpt").empty());
}

// With Glmrpt_orientation false the report is landscape, whose band is 1057 pixels wide.
TEST_F(Rn58Test, PortraitIsRefusedWhileColumnsPassItsWidthAndAColumnPastTheBandIsNotAdded)
{
    // Landscape, one column from 0 to 900: wider than a portrait page.
    insertRow(dataRoot(), "glmrpt",
              {{"Glmrpt_report", db::Value(3)}, {"Glmrpt_desc", db::Value("Wide")}, {"Glmrpt_orientation", db::Value(false)},
               {"Glmrpt_objects", db::Value("Glm_description,\"Description\",0,900")},
               {"Glmrpt_objects2", db::Value("Glm_descriptionf,0,900")}});
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        ui::ScriptedResponder responder;
        runForm([&](QWidget* form) {
            navigate(form, "nbEdit");
            // Clicking Portrait is refused because the 900-pixel column is wider than a portrait
            // page, so Landscape stays checked.
            child<QAbstractButton>(form, "Portrait_rb")->click();
            EXPECT_TRUE(child<QAbstractButton>(form, "Landscape_rb")->isChecked());
            EXPECT_EQ(child<QWidget>(form, "QrBand1")->width(), 1057);
            // February goes at 900+5 = 905 and ends at 905+90 = 995, inside 1057.
            addOrRemove(form, FebruaryRow); // 905 + 90 fits the landscape page
            // January would go at 995+5 = 1000 and end at 1090, past 1057, so it is refused.
            addOrRemove(form, JanuaryRow);  // 1000 + 90 passes 1057
            EXPECT_EQ(headings(form), (Headings{{"Glm_description", 0, 900}, {"Glm_current2", 905, 90}}));
            navigate(form, "nbCancel");
        });
        // There is one portrait refusal, one total question for February and one width refusal.
        // The column that does not fit is refused without asking about a total.
        ASSERT_EQ(responder.requests().size(), 3u);
        const bool english = language == l10n::English;
        EXPECT_EQ(responder.requests()[0].text,
                  english ? QString("The columns do not fit across a portrait page. Remove columns first.")
                          : QString::fromUtf8("Les colonnes ne tiennent pas sur une page en portrait. Supprimez d'abord des colonnes."));
        EXPECT_EQ(responder.requests()[1].text, english ? QString("Do you want a total for this field?")
                                                        : QString("Voulez-vous un total pour ce champ?"));
        EXPECT_EQ(responder.requests()[2].text,
                  english ? QString("This column does not fit on the page: the page is 1057 pixels wide.")
                          : QString::fromUtf8("Cette colonne ne tient pas sur la page : la page a 1057 pixels de largeur."));
    }
    // Cancelling left the stored memos as inserted, with the NULL third memo read as empty.
    EXPECT_EQ(storedMemos(3), "Glm_description,\"Description\",0,900 / Glm_descriptionf,0,900 /");
}

TEST_F(Rn58Test, PayrollSelectorEditsTheEmployeeReportsAndOlderCatalogueNamesAreRenamed)
{
    // A catalogue row under the older name "Glm_budget 0" is seeded before the designer opens.
    insertRow(dataRoot(), "glrpth", {{"Glrpth_field_name", db::Value("Glm_budget 0")}, {"Glrpth_width", db::Value(90)}});
    // Opening and closing the designer once is enough for the rename to run.
    runForm([](QWidget*) {});
    bool renamed = false;
    for (const auto& row : rows(dataRoot(), "glrpth")) {
        EXPECT_NE(row.at("Glrpth_field_name").toText(), "Glm_budget 0");
        // The old name must be gone and "Glm_budget14" must be present.
        renamed = renamed || row.at("Glrpth_field_name").toText() == "Glm_budget14";
    }
    EXPECT_TRUE(renamed);

    // The payroll menu's option starts the designer with the selector "pa".
    runMaintenanceForm("bq7011", "Trn58_frm", [&](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "Edit_account", "7");
        type(form, "Edit_desc", "Staff");
        // Catalogue row 0 of the payroll catalogue is added; which field that is does not matter
        // here.
        addOrRemove(form, 0);
        navigate(form, "nbPost");
    });
    // With the "pa" selector the report goes to emprpt and not to glmrpt. The emprpt row still
    // uses the Glmrpt_ column names.
    EXPECT_TRUE(rows(dataRoot(), "glmrpt").empty());
    const auto saved = rows(dataRoot(), "emprpt");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_FALSE(saved[0].at("Glmrpt_objects").toText().empty());
}

TEST_F(Rn58Test, TypingAnExistingNumberEditsThatReportAndKeepsItsColumns)
{
    insertRow(dataRoot(), "glmrpt",
              {{"Glmrpt_report", db::Value(4)}, {"Glmrpt_desc", db::Value("Accounts")}, {"Glmrpt_orientation", db::Value(true)},
               {"Glmrpt_objects", db::Value("Glm_account,\"Account\",0,60")},
               {"Glmrpt_objects2", db::Value("Glm_accountf,0,60")}});
    ui::ScriptedResponder responder;
    // No answers January's total question.
    responder.thenButton(l10n::MsgButton::No);
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        // A new definition starts with empty bands even though report 4 exists.
        EXPECT_TRUE(headings(form).empty()); // a new definition starts with empty bands
        type(form, "Edit_account", "4");
        // Leaving the number on an existing report loads its columns into the bands.
        type(form, "Edit_desc", "Accounts"); // leaving the number finds report 4
        EXPECT_EQ(headings(form), (Headings{{"Glm_account", 0, 60}}));
        // January is placed after the loaded account column at 0+60+5 = 65.
        addOrRemove(form, JanuaryRow);
        EXPECT_EQ(headings(form), (Headings{{"Glm_account", 0, 60}, {"Glm_current1", 65, 90}}));
        navigate(form, "nbPost");
    });
    const auto saved = rows(dataRoot(), "glmrpt");
    // There is still one row: the insert became an edit of report 4 rather than a second report.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("Glmrpt_desc").toText(), "Accounts");
    // No total was chosen, so the third memo stays empty.
    EXPECT_EQ(storedMemos(4), "Glm_account,\"Account\",0,60|Glm_current1,\"January\",65,90 / "
                              "Glm_accountf,0,60|Glm_current1f,65,90 /");
}

TEST_F(Rn58Test, BandsStayEmptyAfterADeleteUntilTheUserMoves)
{
    // Two identical reports are seeded so one remains after the delete.
    for (int report : {5, 6})
        insertRow(dataRoot(), "glmrpt",
                  {{"Glmrpt_report", db::Value(report)}, {"Glmrpt_orientation", db::Value(true)},
                   {"Glmrpt_objects", db::Value("Glm_account,\"Account\",0,60")},
                   {"Glmrpt_objects2", db::Value("Glm_accountf,0,60")}});
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok); // the navigator's confirmation
    runForm([&](QWidget* form) {
        navigate(form, "nbDelete");
        // After the delete the bands stay empty although a report is still current.
        EXPECT_TRUE(headings(form).empty());
        navigate(form, "nbFirst");
        // Moving to the first report fills the bands again.
        EXPECT_EQ(headings(form), (Headings{{"Glm_account", 0, 60}}));
    });
    EXPECT_EQ(rows(dataRoot(), "glmrpt").size(), 1u);
}

// The catalogue's heading (in the language the grid shows) and width are typed in the grid before
// the column is added; Enter in the grid closes the cell instead of moving to the next control, and
// a width that is no number is refused in the user's language, its cell kept open to be typed over.
TEST_F(Rn58Test, AHeadingAndWidthTypedInTheCatalogueMakeTheAddedColumn)
{
    // For each language this holds the heading typed in the grid, the catalogue column that should
    // store it, and the expected refusal of a non-numeric width.
    struct Case {
        int language;
        const char* heading;
        const char* titleField;
        const char* refusal;
    };
    const Case cases[] = {
        {l10n::English, "January edited", "Glrpth_field_title", "'wide' is not a valid whole number."},
        {l10n::French, "Janvier modifié", "Glrpth_field_title_FR", "« wide » n'est pas un nombre entier valide."},
    };
    // Each case inserts a new report number: 1 for English, then 2 for French.
    int report = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        link.Link_language = c.language;
        ui::ScriptedResponder responder;
        responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::No);
        runForm([&](QWidget* form) {
            navigate(form, "nbInsert");
            type(form, "Edit_account", QString::number(++report));
            type(form, "Edit_desc", "Edited");
            auto* grid = child<QTableView>(form, "DBGrid1");
            // Finds the visible grid column whose header text matches. On no match it records a
            // failure and falls back to column 0.
            const auto section = [&](const QString& title) {
                for (int i = 0; i < grid->model()->columnCount(); ++i)
                    if (!grid->isColumnHidden(i) && grid->model()->headerData(i, Qt::Horizontal).toString() == title)
                        return i;
                ADD_FAILURE() << "no column " << title.toStdString();
                return 0;
            };
            const bool english = c.language == l10n::English;
            const int headingColumn = section(english ? "Field heading" : QString::fromUtf8("En têtes"));
            const int widthColumn = section(english ? "Width" : "Largeur");
            // Focuses the grid, moves to January's cell, opens its editor with F2, types, and
            // presses Return. An accepted cell hands the focus back to the grid. A refused one
            // keeps its editor focused inside the grid, with the typed text selected.
            const auto typeCell = [&](int column, const QString& text, bool refused = false) {
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(JanuaryRow, column));
                QTest::keyClick(grid, Qt::Key_F2);
                typeInto(QApplication::focusWidget(), text);
                if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty())
                    form->grab().save(QDir(snapshots).filePath(QStringLiteral("Trn58_cell_%1_%2.png").arg(c.language).arg(column)));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
                if (!refused) {
                    // Return closed the editor without moving the focus to the next control.
                    EXPECT_EQ(QApplication::focusWidget(), grid); // the grid kept the key
                    return;
                }
                // The refused cell keeps the focus, its text selected to be typed over.
                auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(cell, nullptr);
                EXPECT_TRUE(grid->isAncestorOf(cell));
                EXPECT_EQ(cell->selectedText(), text);
            };
            typeCell(headingColumn, QString::fromUtf8(c.heading));
            // "wide" is not a whole number, so this is the refused path, and the responder's Ok
            // dismisses the refusal.
            typeCell(widthColumn, "wide", true);
            // The keys replace the selected "wide" in the still-open editor, so the width becomes
            // 120.
            QTest::keyClicks(QApplication::focusWidget(), "120");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), grid);
            // Press and release come before the double click, so the grid sees the full sequence a
            // mouse sends.
            const auto doubleClick = [&](int column) {
                const QPoint cell = grid->visualRect(grid->model()->index(JanuaryRow, column)).center();
                // The press and release that come before a double click, as from a mouse.
                QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
                QApplication::processEvents();
            };
            // A double click on the width cell adds no column.
            doubleClick(widthColumn); // adds nothing
            EXPECT_TRUE(headings(form).empty());
            // A double click on the heading cell adds January with the typed width 120 and the
            // typed heading.
            doubleClick(headingColumn);
            EXPECT_EQ(headings(form), (Headings{{"Glm_current1", 0, 120}}));
            EXPECT_EQ(child<QLabel>(child<QWidget>(form, "QrBand1"), "Glm_current1")->text(), QString::fromUtf8(c.heading));
            navigate(form, "nbPost");
        });
        // The first request is the width refusal; the scripted No answers the total question that
        // follows.
        ASSERT_GE(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(c.refusal));
        // The typed heading is stored in the catalogue column for the current language, and the
        // typed width is stored as 120.
        for (const RowValues& row : rows(dataRoot(), "glrpth"))
            if (row.at("Glrpth_field_name").toText() == "Glm_current1") {
                EXPECT_EQ(row.at(c.titleField).toText(), c.heading);
                EXPECT_EQ(row.at("Glrpth_width").toInt(), 120);
            }
    }
    // After both cases, the English edit from the first case is still there beside the French edit
    // from the second.
    EXPECT_EQ(rows(dataRoot(), "glrpth")[JanuaryRow].at("Glrpth_field_title").toText(), "January edited");
    EXPECT_EQ(rows(dataRoot(), "glrpth")[JanuaryRow].at("Glrpth_field_title_FR").toText(), "Janvier modifié");
}

TEST_F(Rn58Test, CaptionsFitAndTheBandsShowAStoredReportInBothLanguages)
{
    // The caption "Budget, January" contains a comma inside its quotes, and the report is
    // landscape.
    insertRow(dataRoot(), "glmrpt",
              {{"Glmrpt_report", db::Value(2)}, {"Glmrpt_desc", db::Value("Budget")},
               {"Glmrpt_orientation", db::Value(false)},
               {"Glmrpt_objects", db::Value("Glm_account,\"Account\",0,60\r\nGlm_budget1,\"Budget, January\",65,120")},
               {"Glmrpt_objects2", db::Value("Glm_accountf,0,60\r\nGlm_budget1f,65,120")},
               {"Glmrpt_objects3", db::Value("Glm_budget1total,65,120")}});
    const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            // The form opens with the focus inside the navigator.
            EXPECT_TRUE(child<QWidget>(form, "DBNavigator1")->isAncestorOf(form->focusWidget()));
            EXPECT_EQ(headings(form), (Headings{{"Glm_account", 0, 60}, {"Glm_budget1", 65, 120}}));
            EXPECT_EQ(child<QWidget>(form, "QrBand1")->width(), 1057);
            // Tab-bar buttons, hidden buttons and unnamed buttons are skipped.
            for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(form) || button->parent()->inherits("QTabBar") || button->objectName().isEmpty())
                    continue;
                EXPECT_TRUE(!button->text().trimmed().isEmpty() || !button->icon().isNull())
                    << button->objectName().toStdString();
                // Every button with a caption other than "..." must be at least as wide as its
                // size hint, in both languages.
                if (!button->text().isEmpty() && button->text() != "...") {
                    EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
                }
            }
            if (!snapshots.isEmpty())
                form->grab().save(QDir(snapshots).filePath(QStringLiteral("Trn58_frm_%1.png").arg(language)));
        });
    }
}

} // namespace
} // namespace tamdesk::gl::test
