// The statement designer driven through its loaded library on company 1 and its default chart: a
// statement inserted with text, a year-to-date tag and a page break, read back by the sqlite3
// command; its tag row dropped once the tag's text is deleted; the refusals said in the user's
// language; a deleted statement's tag rows gone with it.
#include "LedgerFixture.h"
#include "SqliteCommand.h"

#include "db/Database.h"
#include "l10n/Language.h"
#include "ledger/StatementDocument.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

class RnfoTest : public LedgerFixture {
protected:
    // Runs the rnfo library's Trnfo_frm through act and expects the run to return 1.
    void runForm(const std::function<void(QWidget*)>& act)
    {
        EXPECT_EQ(runMaintenanceForm("rnfo", "Trnfo_frm", act), 1);
    }

    // One answer of the sqlite3 command on company 1, rows one a line, fields joined by "|".
    std::string query(const QString& sql) const
    {
        // Reads the company's database file directly, so each check sees what the form wrote to
        // it.
        return tamdesk::test::sqliteText(company() / db::Database::FileName, sql.toStdString());
    }

    std::string tagRows(const QString& statement) const
    {
        // Tag rows of one statement in tag order; newlines in the account list become commas, so
        // two accounts read as one field such as 1020,1010.
        return query(QString("SELECT Rnfotag_tag, Rnfotag_field_type, Rnfotag_dbcr, Rnfotag_total_level, "
                             "replace(Rnfotag_account_list, char(10), ',') FROM rnfotag WHERE Rnfotag_name = '%1' "
                             "ORDER BY Rnfotag_tag")
                         .arg(statement));
    }

    // The stored template of a statement as a document.
    std::unique_ptr<QTextDocument> storedTemplate(const QString& statement) const
    {
        auto document = std::make_unique<QTextDocument>();
        // The stored HTML is parsed back into a document so that colouredText can check tag and
        // page-break colours, not just the characters.
        document->setHtml(QString::fromStdString(
            query(QString("SELECT Rnfo_text FROM rnfo WHERE Rnfo_name = '%1'").arg(statement))));
        return document;
    }

    static QTextEdit* editor(QWidget* form) { return child<QTextEdit>(form, "RichEdit1"); }
};

// Fills the field dialog when it shows: a field type, the sense, a total level and the accounts.
struct FieldAnswer {
    QString fieldType;
    bool debit = true;
    QString level = "0";
    QString accounts;
};

// Fills each control, then presses Ok; a field type not in the list gives index -1, which leaves
// the combo with no selection.
void answerFieldDialog(QWidget* dialog, const FieldAnswer& answer)
{
    auto* type = child<QComboBox>(dialog, "FieldType_cb");
    type->setCurrentIndex(type->findText(answer.fieldType));
    child<QAbstractButton>(dialog, answer.debit ? "Debit_rb" : "Credit_rb")->click();
    child<QLineEdit>(dialog, "TotalLevel_edit")->setText(answer.level);
    child<QPlainTextEdit>(dialog, "Accounts_memo")->setPlainText(answer.accounts);
    child<QPushButton>(dialog, "Ok_btn")->click();
}

TEST_F(RnfoTest, ATagRowIsStoredWithItsStatementAndDroppedWhenItsTextIsDeleted)
{
    // The default chart begins at 1010 (it has no account 1000): the first account of the list.
    ui::WindowShownHook accountList("PickRowDialog", [](QWidget* list) { child<QPushButton>(list, "Ok_btn")->click(); });
    ui::WindowShownHook fieldDialog("TFieldDialog", [](QWidget* dialog) {
        // The memo gets 1020 first, then the account button's list adds the picked account after
        // it, so the memo read below holds both and the row stores 1020,1010.
        child<QPlainTextEdit>(dialog, "Accounts_memo")->setPlainText("1020");
        child<QPushButton>(dialog, "Accounts_btn")->click();
        // Credit with level 2: the tag row stores credit as 0 in Rnfotag_dbcr.
        answerFieldDialog(dialog, {"04 Year to Date", false, "2",
                                   child<QPlainTextEdit>(dialog, "Accounts_memo")->toPlainText()});
    });
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "Edit_name", "Cash position");
        QTextEdit* text = editor(form);
        // Focus goes to the editor so that keyClicks and the tag and page-break buttons act at its
        // caret.
        text->setFocus();
        QTest::keyClicks(text, "Cash ");
        child<QPushButton>(form, "Add_tag")->click();
        QTest::keyClicks(text, " end");
        child<QPushButton>(form, "PageBreak")->click();
        QTest::keyClicks(text, "Next page");
        // The hook is set before Prev_btn is clicked so it catches the preview; the page break
        // splits the template into two pages.
        ui::WindowShownHook preview("PreviewWindow", [](QWidget* window) {
            EXPECT_EQ(window->windowTitle(), "Cash position");
            EXPECT_EQ(child<QLabel>(window, "PageLabel")->text(), "Page 1 of 2"); // one page a piece
            window->close();
        });
        child<QPushButton>(form, "Prev_btn")->click();
        EXPECT_EQ(preview.timesRun(), 1);
        // The form is activated again after the preview window closes, before the navigator posts.
        activate(form);
        navigate(form, "nbPost");
    });
    EXPECT_EQ(fieldDialog.timesRun(), 1);
    EXPECT_EQ(accountList.timesRun(), 1);
    // A new statement's counter starts at 0, so its first tag is number 1.
    EXPECT_EQ(tagRows("Cash position"), "1|04 Year to Date|0|2|1020,1010");
    {
        const auto stored = storedTemplate("Cash position");
        const ledger::ColouredText text = ledger::colouredText(*stored);
        EXPECT_EQ(text.text, "Cash " + ledger::tagText(1) + " end" + ledger::PageBreakText + "Next page");
        const auto tags = ledger::tagsIn(text);
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(text.colourAt(tags[0].position), ledger::TagColour);
        // The character right after the tag is text colour: " end" did not take on the tag's
        // colour.
        EXPECT_EQ(text.colourAt(tags[0].position + ledger::TagLength), ledger::TextColour); // " end" typed in black
        EXPECT_EQ(ledger::pageRanges(text).size(), 2u);
    }
    // Taken before the edit so the last check can prove that Balance sheet's rows are untouched.
    const std::string balanceSheetTags = tagRows("Balance sheet");

    runForm([&](QWidget* form) {
        navigate(form, "nbFirst");
        navigate(form, "nbNext"); // "Balance sheet", then "Cash position"
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Cash position");
        navigate(form, "nbEdit");
        QTextEdit* text = editor(form);
        QTextCursor caret = text->textCursor();
        // The tag begins at 5, after "Cash ", so this caret is just past its end and Backspace
        // removes all of it, leaving two spaces.
        caret.setPosition(5 + ledger::TagLength); // right after the tag
        text->setTextCursor(caret);
        QTest::keyClick(text, Qt::Key_Backspace);
        EXPECT_EQ(text->toPlainText(), QString("Cash  end") + ledger::PageBreakText + "Next page");
        navigate(form, "nbPost");
    });
    // The save keeps only definitions whose tag still stands in the text, so the statement's only
    // row is deleted.
    EXPECT_EQ(tagRows("Cash position"), "");
    EXPECT_EQ(ledger::colouredText(*storedTemplate("Cash position")).text,
              "Cash  end" + ledger::PageBreakText + "Next page");
    EXPECT_EQ(tagRows("Balance sheet"), balanceSheetTags); // another statement's tags are left alone
}

TEST_F(RnfoTest, AnEditedTagKeepsItsNumberAndACancelledDialogAddsNothing)
{
    int shown = 0;
    ui::WindowShownHook fieldDialog("TFieldDialog", [&](QWidget* dialog) {
        ++shown;
        // Dialog 1 defines the new tag, dialog 2 is Edit_Tag on it, and dialog 3 is the later
        // Add_tag, which is cancelled.
        if (shown == 1)
            answerFieldDialog(dialog, {"13 Presentation date", true, "0", ""});
        else if (shown == 2) { // the tag's own definition is shown again
            EXPECT_EQ(child<QComboBox>(dialog, "FieldType_cb")->currentText(), "13 Presentation date");
            answerFieldDialog(dialog, {"14 Period", true, "0", ""});
        } else
            child<QPushButton>(dialog, "Cancel_btn")->click();
    });
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        // The spaces around the name are typed on purpose; the stored name is Dates.
        type(form, "Edit_name", "  Dates  ");
        QTextEdit* text = editor(form);
        text->setFocus();
        child<QPushButton>(form, "Add_tag")->click();
        QTextCursor caret = text->textCursor();
        // The tag is the whole text, 0 to 14, so 7 is inside it.
        caret.setPosition(7); // inside the tag
        text->setTextCursor(caret);
        child<QPushButton>(form, "Edit_Tag")->click();
        // The caret leaves the tag for the end of the text before the third dialog's Add_tag.
        text->moveCursor(QTextCursor::End);
        child<QPushButton>(form, "Add_tag")->click(); // cancelled
        EXPECT_EQ(text->toPlainText(), ledger::tagText(1));
        navigate(form, "nbPost");
    });
    EXPECT_EQ(shown, 3);
    // Still number 1 after the edit: the edited definition replaced the first one, and debit is
    // stored as 1.
    EXPECT_EQ(tagRows("Dates"), "1|14 Period|1|0|"); // the name was trimmed
}

TEST_F(RnfoTest, EditingATagWithoutDefinitionGivesItANewNumberWithItsNewDefinition)
{
    // Inserted straight into the database with a tag 9 in the text and no rnfotag row, so the
    // statement has no definition for it.
    insertRow(company(), "rnfo",
              {{"Rnfo_name", db::Value("Orphan")},
               {"Rnfo_text", db::Value(("<p>Cash <span style=\"color:#000080;\">" + ledger::tagText(9).toHtmlEscaped() +
                                        "</span></p>").toStdString())}});
    ui::WindowShownHook fieldDialog("TFieldDialog", [](QWidget* dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "FieldType_cb")->currentIndex(), -1); // nothing stored to show
        answerFieldDialog(dialog, {"06 Last Year YTD", true, "0", "1010"});
    });
    runForm([&](QWidget* form) {
        navigate(form, "nbLast"); // "Orphan" comes after the default statements
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Orphan");
        navigate(form, "nbEdit");
        QTextEdit* text = editor(form);
        QTextCursor caret = text->textCursor();
        // Tag 9 starts after "Cash " at 5, so 10 is inside it; the double-click opens the field
        // dialog on it.
        caret.setPosition(10); // inside tag 9
        text->setTextCursor(caret);
        QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, text->cursorRect(caret).center());
        // With no stored rows the counter is 0, so the new definition takes number 1 and the
        // text's tag 9 becomes tag 1.
        EXPECT_EQ(text->toPlainText(), "Cash " + ledger::tagText(1));
        navigate(form, "nbPost");
    });
    EXPECT_EQ(fieldDialog.timesRun(), 1);
    EXPECT_EQ(tagRows("Orphan"), "1|06 Last Year YTD|1|0|1010");
}

TEST_F(RnfoTest, SelectionsAndKeysNeverCutATagOrAPageBreak)
{
    ui::WindowShownHook fieldDialog("TFieldDialog",
                                    [](QWidget* dialog) { answerFieldDialog(dialog, {"03 Current month", true, "0", "1010"}); });
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "Edit_name", "Pieces");
        QTextEdit* text = editor(form);
        text->setFocus();
        QTest::keyClicks(text, "ab");
        child<QPushButton>(form, "Add_tag")->click(); // tag 1 at 2..16
        QTest::keyClicks(text, "cd");
        activate(form); // again, after the field dialog
        text->setFocus();
        QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier); // tag 2 at 19..33
        activate(form);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Q, Qt::ControlModifier); // a page break at 34..45
        QTest::keyClicks(text, "ef");
        const QString tag1 = ledger::tagText(1), tag2 = ledger::tagText(2), pageBreak = ledger::PageBreakText;
        ASSERT_EQ(text->toPlainText(), "ab" + tag1 + "cd" + tag2 + pageBreak + "ef");

        const auto select = [text](int from, int to) {
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            text->setTextCursor(cursor);
        };
        // Bold on part of tag 1 spreads to the whole tag; charFormat at 3 and 16 reads the
        // characters at 2 and 15, both outside the selection 8..12.
        select(8, 12); // inside tag 1: the whole tag turns bold
        child<QAbstractButton>(form, "Bold_text")->click();
        for (int position : {3, 16}) {
            QTextCursor probe(text->document());
            probe.setPosition(position);
            EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold) << position;
        }

        select(20, 22); // inside tag 2: a key that types nothing leaves it a tag
        QTest::keyClick(text, Qt::Key_Escape);
        EXPECT_EQ(ledger::tagsIn(ledger::colouredText(*text->document())).size(), 2u);

        QTextCursor caret = text->textCursor();
        // The page break spans 34 to 45, so x lands at 46, right before ef.
        caret.setPosition(40); // inside the page break: typed after it
        text->setTextCursor(caret);
        QTest::keyClicks(text, "x");
        EXPECT_EQ(text->toPlainText(), "ab" + tag1 + "cd" + tag2 + pageBreak + "xef");

        // The cut widens to 2..34, covering both whole tags and the cd between them, and stops
        // where the page break begins.
        select(9, 25); // from the middle of tag 1 to the middle of tag 2
        child<QAbstractButton>(form, "Cut_btn")->click();
        EXPECT_EQ(text->toPlainText(), "ab" + pageBreak + "xef");
        // After the cut the page break sits at 2..13, so the selection 1..5 reaches into it and
        // takes b with all of the break.
        select(1, 5); // into the page break: a letter typed over it replaces all of it, in black
        QTest::keyClicks(text, "Z");
        EXPECT_EQ(text->toPlainText(), "aZxef");
        EXPECT_EQ(ledger::colouredText(*text->document()).colourAt(1), ledger::TextColour);
        // b replaces Z, and PageBreak inserts a new break at caret 2, giving back the text as it
        // was before the Z.
        select(1, 2);
        QTest::keyClicks(text, "b");
        child<QPushButton>(form, "PageBreak")->click();
        EXPECT_EQ(text->toPlainText(), "ab" + pageBreak + "xef");
        caret.setPosition(2);
        text->setTextCursor(caret);
        QTest::keyClick(text, Qt::Key_Delete); // just before the page break: all of it
        EXPECT_EQ(text->toPlainText(), "abxef");
        navigate(form, "nbPost");
    });
    EXPECT_EQ(ledger::colouredText(*storedTemplate("Pieces")).text, "abxef");
    // The rows are empty although the dialog defined two tags: neither tag stood in the text at
    // the save.
    EXPECT_EQ(tagRows("Pieces"), ""); // both tags were cut out before the save
}

TEST_F(RnfoTest, PasteFieldGivesEachCopiedTagItsOwnNumberAndDefinition)
{
    ui::WindowShownHook fieldDialog("TFieldDialog",
                                    [](QWidget* dialog) { answerFieldDialog(dialog, {"03 Current month", false, "1", "1010"}); });
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "Edit_name", "Copies");
        QTextEdit* text = editor(form);
        text->setFocus();
        QTest::keyClicks(text, "Cash ");
        child<QPushButton>(form, "Add_tag")->click(); // tag 1 at 5..19
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(12, QTextCursor::KeepAnchor); // into the tag: the copy takes all of it
        text->setTextCursor(cursor);
        child<QAbstractButton>(form, "Copy_btn")->click();
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, " / ");
        // Pastes "Cash " and a copy of tag 1, which PasteField numbers 2 and gives its own copy of
        // the definition.
        child<QPushButton>(form, "PasteField")->click();
        // Another statement's tag 9, which has no definition here, is pasted as plain text.
        auto* foreign = new QMimeData;
        // The HTML carries the colour that makes the text a tag; the plain text is what the
        // clipboard check below compares.
        foreign->setHtml("<span style=\"color:#000080;\">" + ledger::tagText(9).toHtmlEscaped() + "</span>");
        foreign->setText(ledger::tagText(9));
        QGuiApplication::clipboard()->setMimeData(foreign);
        child<QPushButton>(form, "PasteField")->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), ledger::tagText(9)); // the clipboard is left as it was
        navigate(form, "nbPost");
    });
    const auto stored = storedTemplate("Copies");
    const ledger::ColouredText text = ledger::colouredText(*stored);
    // The characters of tag 9 are still in the text, but tagsIn lists only 1 and 2, so they lost
    // the tag colour.
    EXPECT_EQ(text.text, "Cash " + ledger::tagText(1) + " / Cash " + ledger::tagText(2) + ledger::tagText(9));
    std::vector<int> numbers;
    for (const ledger::TagPlace& place : ledger::tagsIn(text))
        numbers.push_back(place.number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    // Tag 2 carries a copy of tag 1's definition, credit and level 1 included.
    EXPECT_EQ(tagRows("Copies"), "1|03 Current month|0|1|1010\n2|03 Current month|0|1|1010");
}

TEST_F(RnfoTest, RefusalsAreSaidInTheUserLanguageAndNothingIsStored)
{
    // Counted before both runs, so the last check proves that no refusal wrote a statement or a
    // tag row.
    const std::string before = query("SELECT count(*) FROM rnfo") + "/" + query("SELECT count(*) FROM rnfotag");
    // The whole scenario runs once per language, with a fresh responder and fresh hooks each time.
    for (const int language : {l10n::English, l10n::French}) {
        // The fixture's link field sets the language the form uses in this run.
        link.Link_language = language;
        const bool english = language == l10n::English;
        // The responder records each message box the run raises, in order.
        ui::ScriptedResponder responder;
        ui::WindowShownHook fieldDialog("TFieldDialog", [](QWidget* dialog) {
            child<QLineEdit>(dialog, "TotalLevel_edit")->setText("x");
            child<QPushButton>(dialog, "Ok_btn")->click(); // refused: the dialog stays
            child<QLineEdit>(dialog, "TotalLevel_edit")->setText("1");
            child<QPlainTextEdit>(dialog, "Accounts_memo")->setPlainText("1010\nCash");
            child<QPushButton>(dialog, "Ok_btn")->click();
            EXPECT_TRUE(dialog->isVisible());
            child<QPushButton>(dialog, "Cancel_btn")->click();
        });
        runForm([&](QWidget* form) {
            navigate(form, "nbInsert");
            // Add_tag with no name yet: the dialog hook raises both field refusals and cancels.
            editor(form)->setFocus();
            child<QPushButton>(form, "Add_tag")->click();
            navigate(form, "nbPost"); // no name
            type(form, "Edit_name", "Balance sheet");
            navigate(form, "nbPost"); // a name already used
            navigate(form, "nbCancel");
        });
        // Two refusals from the field dialog and two from posting, in that order.
        ASSERT_EQ(responder.requests().size(), 4u);
        EXPECT_EQ(responder.requests()[0].text, english ? QString("The total level is one digit from 0 to 9.")
                                                        : QString::fromUtf8("Le niveau de total est un chiffre de 0 à 9."));
        EXPECT_EQ(responder.requests()[1].text,
                  english ? QString("Line 2 of the accounts is not an account number.")
                          : QString::fromUtf8("La ligne 2 des comptes n'est pas un numéro de compte."));
        EXPECT_EQ(responder.requests()[2].text, english ? QString("Name of report cannot be empty.")
                                                        : QString::fromUtf8("Vous devez donner un nom au rapport."));
        EXPECT_EQ(responder.requests()[3].text,
                  english ? QString("Report already exists. ") : QString::fromUtf8("Le rapport existe déjà."));
    }
    EXPECT_EQ(query("SELECT count(*) FROM rnfo") + "/" + query("SELECT count(*) FROM rnfotag"), before);
}

TEST_F(RnfoTest, TablesNestedTooDeepAreNeverLaidOutWhenReadPastedOrSaved)
{
    QString deep;
    // 3000 levels is far beyond the limit of 6 that the refusal names.
    for (int level = 0; level < 3000; ++level)
        deep += "<table><tr><td>";
    deep += "Deep";
    const QString refusal = "This statement nests tables more than 6 deep. Take the inner tables out of the statement.";
    insertRow(company(), "rnfo", {{"Rnfo_name", db::Value("Zz deep")}, {"Rnfo_text", db::Value(deep.toStdString())}});
    const std::string before = query("SELECT Rnfo_name, length(Rnfo_text) FROM rnfo ORDER BY Rnfo_name");
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbLast");
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Zz deep");
        // Reading the stored text does not lay it out: the editor stays empty and shows the
        // refusal as a placeholder, with no message box.
        EXPECT_TRUE(editor(form)->document()->isEmpty());
        EXPECT_EQ(editor(form)->placeholderText(), refusal);

        navigate(form, "nbFirst"); // a normal statement shows as it is stored
        EXPECT_TRUE(editor(form)->placeholderText().isEmpty());
        EXPECT_FALSE(editor(form)->document()->isEmpty());

        // Deep tables on the clipboard: pasting them must leave the document's HTML exactly as it
        // was.
        auto* data = new QMimeData;
        data->setHtml(deep);
        QGuiApplication::clipboard()->setMimeData(data);
        navigate(form, "nbEdit");
        // Kept to compare with after the paste.
        const QString stored = editor(form)->toHtml();
        editor(form)->setFocus();
        child<QAbstractButton>(form, "Paste_btn")->click();
        EXPECT_EQ(editor(form)->toHtml(), stored);
        navigate(form, "nbCancel");
    });
    // The only message is the paste's; the browse used the placeholder.
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, refusal);
    // Names and text lengths are unchanged, so nothing was rewritten.
    EXPECT_EQ(query("SELECT Rnfo_name, length(Rnfo_text) FROM rnfo ORDER BY Rnfo_name"), before);
}

TEST_F(RnfoTest, ACopyTakesTheTextAndTagRowsUnderANewNameThatNoStatementHas)
{
    ui::ScriptedResponder responder;
    ui::WindowShownHook copyDialog("TCopyDialog", [](QWidget* dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "CurrentName_lbl")->text(), "Balance sheet");
        auto* name = child<QLineEdit>(dialog, "NewName_edit");
        EXPECT_EQ(name->text(), "");
        // A blank name and an existing name with spaces around it are both refused; the dialog
        // stays and focus returns to the name.
        for (const char* refused : {"   ", " Balance sheet "}) {
            name->setText(refused);
            child<QPushButton>(dialog, "Ok_btn")->click();
            EXPECT_TRUE(dialog->isVisible()) << refused;
            EXPECT_EQ(dialog->focusWidget(), name);
        }
        // Stored trimmed, as Balance copy.
        name->setText("  Balance copy ");
        child<QPushButton>(dialog, "Ok_btn")->click();
    });
    runForm([&](QWidget* form) {
        navigate(form, "nbFirst");
        navigate(form, "nbEdit");
        EXPECT_FALSE(child<QWidget>(form, "CopyReportBtn")->isEnabled()); // not while a statement is edited
        navigate(form, "nbCancel");
        // The copy works on the browsed statement, Balance sheet, which the dialog's label names.
        child<QPushButton>(form, "CopyReportBtn")->click();
    });
    EXPECT_EQ(copyDialog.timesRun(), 1);
    // One message for each refused name, in the order tried.
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[0].text, "Name of report cannot be empty.");
    EXPECT_EQ(responder.requests()[1].text, "Report already exists. ");
    EXPECT_NE(tagRows("Balance sheet"), "");
    EXPECT_EQ(tagRows("Balance copy"), tagRows("Balance sheet"));
    // The copied text equals the original's, character for character.
    EXPECT_EQ(query("SELECT count(*) FROM rnfo WHERE Rnfo_name = 'Balance copy' AND Rnfo_text = "
                    "(SELECT Rnfo_text FROM rnfo WHERE Rnfo_name = 'Balance sheet')"),
              "1");
}

TEST_F(RnfoTest, ARenamedStatementTakesItsTagRowsToItsNewNameAndATakenNameIsRefused)
{
    const std::string tags = tagRows("Balance sheet");
    ASSERT_NE(tags, "");
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbFirst");
        navigate(form, "nbEdit");
        type(form, "Edit_name", "Income statement");
        // Income statement is taken, so this post is refused and the form stays in editing.
        navigate(form, "nbPost");
        EXPECT_TRUE(child<QLineEdit>(form, "Edit_name")->isEnabled()); // still being edited
        type(form, "Edit_name", "Balance at year end");
        navigate(form, "nbPost");
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "Report already exists. ");
    // The old name is gone and the new one is stored once: the rename replaced the row rather than
    // adding one.
    EXPECT_EQ(query("SELECT count(*) FROM rnfo WHERE Rnfo_name IN ('Balance sheet', 'Balance at year end')"), "1");
    EXPECT_EQ(query("SELECT count(*) FROM rnfo WHERE Rnfo_name = 'Balance at year end'"), "1");
    // The tag rows moved to the new name intact, and none stayed under the old one.
    EXPECT_EQ(tagRows("Balance at year end"), tags);
    EXPECT_EQ(tagRows("Balance sheet"), "");
    EXPECT_NE(tagRows("Income statement"), "");
}

TEST_F(RnfoTest, AStatementFoundInTheListAndDeletedTakesItsTagRowsWithIt)
{
    ASSERT_NE(tagRows("Income statement"), "");
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok); // the navigator's confirmation
    ui::WindowShownHook statementList("PickRowDialog", [](QWidget* list) {
        // Filters the list so that Ok picks Income statement.
        typeInto(child<QLineEdit>(list, "Search_edit"), "Income");
        child<QPushButton>(list, "Ok_btn")->click();
    });
    runForm([&](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Balance sheet");
        child<QPushButton>(form, "SearchBtn")->click(); // the list of statements
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Income statement");
        // The editor shows the found statement's own text, not the first one's.
        EXPECT_TRUE(editor(form)->toPlainText().startsWith("INCOME STATEMENT"));
        // Deletes the statement found through the list, not the first one.
        navigate(form, "nbDelete");
    });
    EXPECT_EQ(query("SELECT count(*) FROM rnfo WHERE Rnfo_name = 'Income statement'"), "0");
    // Deleting the statement also removed its tag rows, while another statement's rows remain.
    EXPECT_EQ(tagRows("Income statement"), "");
    EXPECT_NE(tagRows("Balance sheet"), "");
}

// Every visible button shows its caption or glyph (a glyph or "..." with its hint) and no caption is
// cut off.
void expectWholeCaptions(QWidget* window, int language)
{
    // Buttons hidden within the window are skipped; a shown one needs a caption or an icon, and
    // one with no caption or with "..." needs a tooltip.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window))
            continue;
        const bool caption = !button->text().trimmed().isEmpty();
        EXPECT_TRUE(caption || !button->icon().isNull()) << button->objectName().toStdString();
        if (!caption || button->text() == "...") {
            EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        }
    }
    // Labels and group boxes must be at least as wide as their size hint; line edits and buttons
    // need their text width plus 8 pixels.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QGroupBox*>(widget)) {
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << widget->objectName().toStdString() << " " << language;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 8, edit->width())
                << edit->objectName().toStdString() << " " << language;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
                << button->objectName().toStdString() << " " << language;
        }
    }
}

TEST_F(RnfoTest, FormAndDialogsShowWholeCaptionsInBothLanguages)
{
    // Pictures are saved only when TAMDESK_SNAPSHOT_DIR is set; otherwise the test only checks.
    const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    const auto snapshot = [&](QWidget* window, const QString& name) {
        if (!snapshots.isEmpty())
            window->grab().save(QDir(snapshots).filePath(name + ".png"));
    };
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        ui::WindowShownHook fieldDialog("TFieldDialog", [&](QWidget* dialog) {
            // Each dialog must open with focus on the first control to fill.
            EXPECT_EQ(dialog->focusWidget(), child<QWidget>(dialog, "FieldType_cb"));
            expectWholeCaptions(dialog, language);
            snapshot(dialog, QString("TFieldDialog_%1").arg(language));
            child<QPushButton>(dialog, "Cancel_btn")->click();
        });
        ui::WindowShownHook copyDialog("TCopyDialog", [&](QWidget* dialog) {
            EXPECT_EQ(dialog->focusWidget(), child<QWidget>(dialog, "NewName_edit"));
            expectWholeCaptions(dialog, language);
            snapshot(dialog, QString("TCopyDialog_%1").arg(language));
            child<QPushButton>(dialog, "Cancel_btn")->click();
        });
        runForm([&](QWidget* form) {
            expectWholeCaptions(form, language);
            snapshot(form, QString("Trnfo_frm_browse_%1").arg(language));
            navigate(form, "nbEdit");
            EXPECT_EQ(form->focusWidget(), editor(form)); // where the user types
            editor(form)->moveCursor(QTextCursor::Start);
            expectWholeCaptions(form, language);
            snapshot(form, QString("Trnfo_frm_edit_%1").arg(language));
            // The hook cancels this dialog, so no tag is added.
            child<QPushButton>(form, "Add_tag")->click();
            ui::WindowShownHook preview("PreviewWindow", [&](QWidget* window) {
                // Only the end of the label is checked, so the wording in either language does not
                // matter.
                EXPECT_TRUE(child<QLabel>(window, "PageLabel")->text().endsWith(" 2")); // two pieces
                snapshot(window, QString("Trnfo_qrfrm_%1").arg(language));
                window->close();
            });
            child<QPushButton>(form, "Prev_btn")->click();
            EXPECT_EQ(preview.timesRun(), 1);
            activate(form);
            // Cancel first: the copy button is enabled only while browsing.
            navigate(form, "nbCancel");
            child<QPushButton>(form, "CopyReportBtn")->click();
        });
        // Each dialog appeared exactly once per language.
        EXPECT_EQ(fieldDialog.timesRun(), 1);
        EXPECT_EQ(copyDialog.timesRun(), 1);
    }
}

} // namespace
} // namespace tamdesk::gl::test
