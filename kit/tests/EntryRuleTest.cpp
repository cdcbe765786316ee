// The entry rule of every module window, typed key by key into a shown window: a one-line field
// reached by any route has its whole text selected, so that what is typed replaces it; a click into
// the field that already has the focus places the caret; a refused field takes the focus back with
// its text selected; a memo is never selected whole and lets Tab leave it.
#include "kit/FieldFormatting.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelDBEdit.h"

#include "CompanyTable.h"
#include "GuiApp.h"
#include "FieldLook.h"
#include "Typing.h"

#include "db/DataSource.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// A window of a module: the client table's balance, date and code in data edits, then a plain edit,
// a spin box, an editable combo and a memo, and a button last.
struct EntryForm : ::testing::Test, kit::test::CompanyTable {
    QApplication& app = kit::test::guiApp();
    ModuleInstance module{TLinkSection{}};
    db::Dataset clients{*db};
    db::DataSource source{&clients};
    QWidget form;
    TTamborelDBEdit* balance = nullptr;
    TTamborelDBEdit* date = nullptr;
    TTamborelDBEdit* code = nullptr;
    QLineEdit* plain = nullptr;
    QSpinBox* spin = nullptr;
    QComboBox* combo = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPushButton* button = nullptr;

    void SetUp() override
    {
        settings::write(settings::keys::DateFmt, "DD/MM/YYYY");
        LoadRegionalSettings();
        clients.setTableName("cli");
        clients.open();
        SetDateFieldMasks({&clients}, "DD/MM/YYYY");
        auto* layout = new QVBoxLayout(&form);
        const auto dataEdit = [&](const char* name) {
            auto* e = new TTamborelDBEdit(&form);
            e->setObjectName(name);
            e->setDataField(name);
            e->setDataSource(&source);
            layout->addWidget(e);
            return e;
        };
        balance = dataEdit("Cli_current_bal");
        date = dataEdit("Cli_date_created");
        code = dataEdit("Cli_code");
        plain = new QLineEdit(QStringLiteral("5110"), &form);
        spin = new QSpinBox(&form);
        spin->setRange(0, 99);
        spin->setValue(14);
        combo = new QComboBox(&form);
        combo->setEditable(true);
        combo->addItems({QStringLiteral("JPL"), QStringLiteral("ZZZ")});
        // A plain memo, as a module makes it: the rule lets Tab leave it.
        memo = new QPlainTextEdit(QStringLiteral("first note"), &form);
        button = new QPushButton(QStringLiteral("OK"), &form);
        for (QWidget* w : std::initializer_list<QWidget*>{plain, spin, combo, memo, button})
            layout->addWidget(w);
        kit::test::showWindow(&form);
    }

    void TearDown() override
    {
        if (clients.isEditing())
            clients.cancel();
    }
};

void click(QWidget* field, QPoint at = {})
{
    QWidget* target = kit::test::clickTarget(field);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at.isNull() ? QPoint(4, target->height() / 2) : at);
    kit::test::settle();
}

// The tab stop before or after `field` in its window.
QWidget* neighbour(QWidget* field, bool after)
{
    QWidget* w = field;
    do
        w = after ? w->nextInFocusChain() : w->previousInFocusChain();
    while (w != field && (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisible()));
    return w;
}

void focusOn(QWidget* widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    kit::test::settle();
}

struct Route {
    const char* name;
    std::function<void(QWidget* field)> enter;
};

// Each route into `field`, from the tab stop before it or after it.
const std::vector<Route>& routes()
{
    static const std::vector<Route> all = {
        {"Tab",
         [](QWidget* field) {
             focusOn(neighbour(field, false));
             kit::test::pressKey(Qt::Key_Tab);
         }},
        {"Shift+Tab",
         [](QWidget* field) {
             focusOn(neighbour(field, true));
             kit::test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"click",
         [](QWidget* field) {
             focusOn(neighbour(field, true));
             click(field);
         }},
        {"program",
         [](QWidget* field) {
             focusOn(neighbour(field, true));
             focusOn(field);
         }},
        {"window activated",
         [](QWidget* field) {
             field->setFocus(Qt::OtherFocusReason);
             kit::test::settle();
             // Another window takes the keyboard and gives it back, as a message box does.
             QWidget other;
             kit::test::showWindow(&other);
             other.close();
             kit::test::showWindow(field);
         }},
    };
    return all;
}

} // namespace

// Whatever the route, the whole text of a one-line field is selected when it takes the focus, and
// what is typed replaces it: a click into 0.00 then 1000 gives 1000.00, not 0.001000.
TEST_F(EntryForm, AFieldReachedByAnyRouteIsReplacedByWhatIsTyped)
{
    for (const Route& route : routes()) {
        for (QWidget* field : std::initializer_list<QWidget*>{balance, code, plain, spin, combo}) {
            const QString before = kit::test::shownText(field);
            route.enter(field);
            ASSERT_EQ(QApplication::focusWidget(), field) << route.name << " " << before.toStdString();
            EXPECT_EQ(kit::test::selectedText(field), before) << route.name << " " << before.toStdString();
            kit::test::typeKeys(QStringLiteral("37"));
            EXPECT_EQ(kit::test::shownText(field), "37") << route.name << " " << before.toStdString();
            // Back as it was for the next route.
            if (auto* line = qobject_cast<QLineEdit*>(field); line && qobject_cast<TTamborelDBEdit*>(field)) {
                clients.cancel();
                kit::test::settle();
            } else if (auto* box = qobject_cast<QSpinBox*>(field)) {
                box->setValue(14);
            } else if (line) {
                line->setText(before);
            } else if (auto* list = qobject_cast<QComboBox*>(field)) {
                list->setEditText(before);
            }
        }
    }
}

// A note of three lines is never selected whole, so that no key replaces it: the keyboard or the
// program brings the caret to its end, a click puts it where the mouse is.
TEST_F(EntryForm, AMemoReachedByAnyRouteKeepsItsNote)
{
    const QString note = QStringLiteral("line one\nline two\nline three");
    struct Case {
        const char* route;
        QString typed;
    };
    const std::vector<Case> cases = {
        {"Tab", note + "X"}, {"Shift+Tab", note + "X"}, {"program", note + "X"}, {"click", "X" + note}};
    for (const Case& c : cases) {
        memo->setPlainText(note);
        const auto route = std::find_if(routes().begin(), routes().end(), [&](const Route& r) { return std::string(r.name) == c.route; });
        ASSERT_NE(route, routes().end()) << c.route;
        // The click lands at the start of the first line.
        if (std::string(c.route) == "click") {
            focusOn(neighbour(memo, true));
            click(memo, QPoint(1, 3));
        } else {
            route->enter(memo);
        }
        ASSERT_EQ(QApplication::focusWidget(), memo) << c.route;
        EXPECT_EQ(memo->textCursor().selectedText().toStdString(), "") << c.route;
        kit::test::typeKeys(QStringLiteral("X"));
        EXPECT_EQ(memo->toPlainText().toStdString(), c.typed.toStdString()) << c.route;
    }
}

// Tab and Shift+Tab leave a memo for the next and the previous field and type nothing into it.
TEST_F(EntryForm, TabAndShiftTabLeaveAMemo)
{
    for (const auto& [key, modifiers, next] : {std::tuple{Qt::Key_Tab, Qt::NoModifier, static_cast<QWidget*>(button)},
                                               std::tuple{Qt::Key_Backtab, Qt::ShiftModifier, static_cast<QWidget*>(combo)}}) {
        focusOn(memo);
        kit::test::pressKey(key, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), next) << key;
        EXPECT_EQ(memo->toPlainText().toStdString(), "first note") << key;
    }
}

// A double click selects the whole value of a one-line field, not the part of 0.000 under the mouse,
// and what is typed replaces it; in a memo it selects the word.
TEST_F(EntryForm, ADoubleClickSelectsAWholeLineAndAWordOfAMemo)
{
    // On the first line of a memo, in the middle of a line's height elsewhere.
    const auto doubleClick = [this](QWidget* field) {
        QWidget* target = kit::test::clickTarget(field);
        const int y = field == memo ? memo->fontMetrics().height() / 2 + 4 : target->height() / 2;
        const QPoint at = target->mapTo(target->window(), QPoint(4, y));
        QTest::mouseDClick(target->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        kit::test::settle();
    };
    plain->setText(QStringLiteral("0.000"));
    for (QWidget* field : std::initializer_list<QWidget*>{plain, spin, combo}) {
        const QString before = kit::test::shownText(field);
        focusOn(button);
        doubleClick(field);
        EXPECT_EQ(kit::test::selectedText(field).toStdString(), before.toStdString());
        // The second of two double clicks, once the field has the focus.
        doubleClick(field);
        EXPECT_EQ(kit::test::selectedText(field).toStdString(), before.toStdString());
        kit::test::typeKeys(QStringLiteral("12"));
        EXPECT_EQ(kit::test::shownText(field).toStdString(), "12") << before.toStdString();
    }
    focusOn(button);
    doubleClick(memo);
    EXPECT_EQ(memo->textCursor().selectedText().toStdString(), "first");
}

// A field the focus comes back to with its window keeps the caret a second click placed: the next
// key goes there and does not replace the value.
TEST_F(EntryForm, AFieldKeepsItsCaretWhenTheWindowIsActiveAgain)
{
    for (QWidget* field : std::initializer_list<QWidget*>{plain, combo}) {
        const QString before = kit::test::shownText(field);
        click(field);
        click(field, QPoint(2, kit::test::clickTarget(field)->height() / 2));
        QWidget other;
        kit::test::showWindow(&other);
        other.close();
        kit::test::showWindow(field);
        ASSERT_EQ(QApplication::focusWidget(), field) << before.toStdString();
        kit::test::typeKeys(QStringLiteral("9"));
        EXPECT_EQ(kit::test::shownText(field).toStdString(), ("9" + before).toStdString());
    }
}

// A memo the focus comes back to from another window keeps its caret: what is typed goes on from it.
TEST_F(EntryForm, AMemoKeepsItsCaretWhenTheWindowIsActiveAgain)
{
    click(memo);
    QTextCursor end = memo->textCursor();
    end.movePosition(QTextCursor::End);
    memo->setTextCursor(end);
    QWidget other;
    kit::test::showWindow(&other);
    other.close();
    kit::test::showWindow(memo);
    ASSERT_EQ(QApplication::focusWidget(), memo);
    kit::test::typeKeys(QStringLiteral(" more"));
    EXPECT_EQ(memo->toPlainText(), "first note more");
}

// The amount typed over a clicked money field is stored as typed.
TEST_F(EntryForm, AClickedAmountIsStoredAsTyped)
{
    ui::ScriptedResponder responder;
    code->setFocus(Qt::OtherFocusReason);
    kit::test::settle();
    click(balance);
    kit::test::typeKeys(QStringLiteral("1000"));
    kit::test::pressKey(Qt::Key_Tab);
    EXPECT_TRUE(responder.requests().empty());
    EXPECT_EQ(clients.field("Cli_current_bal").asMoney(), db::Money::fromText("1000.00"));
}

// A second click into the field being typed places the caret there, so that one digit can be put
// right.
TEST_F(EntryForm, AClickIntoTheFocusedFieldPlacesTheCaret)
{
    for (QWidget* field : std::initializer_list<QWidget*>{plain, combo}) {
        click(field);
        ASSERT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(kit::test::selectedText(field), kit::test::shownText(field));
        click(field, QPoint(2, kit::test::clickTarget(field)->height() / 2));
        EXPECT_EQ(kit::test::selectedText(field), QString());
        kit::test::typeKeys(QStringLiteral("9"));
        EXPECT_EQ(kit::test::shownText(field), "9" + (field == plain ? QStringLiteral("5110") : QStringLiteral("JPL")));
    }
}

// A refused amount or date keeps the focus with its text selected, says why once, and what is typed
// next replaces it.
TEST_F(EntryForm, ARefusedFieldTakesTheFocusBackWithItsTextSelected)
{
    struct Case {
        TTamborelDBEdit* field;
        QString refused;
        QString next;
    };
    for (const Case& c : {Case{balance, "abc", "12"}, Case{date, "31022026", "16122026"}}) {
        ui::ScriptedResponder responder;
        click(c.field);
        kit::test::typeKeys(c.refused);
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(responder.requests().size(), 1u) << c.refused.toStdString();
        ASSERT_EQ(QApplication::focusWidget(), c.field) << c.refused.toStdString();
        EXPECT_EQ(c.field->selectedText(), c.field->text()) << c.refused.toStdString();
        kit::test::typeKeys(c.next);
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(responder.requests().size(), 1u) << c.refused.toStdString();
        EXPECT_NE(QApplication::focusWidget(), c.field) << c.refused.toStdString();
        clients.cancel();
        kit::test::settle();
    }
}
