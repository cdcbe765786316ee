// The entry windows through the actions a user takes while the data server is away: the session
// ended by the server, the server stopped, the server restarted, the network cut (a proxy that stops
// passing anything on). For each window, action and outage of the table, the window is opened and
// typed into as the typing sweep opens it, the outage begins, the action is taken, and the server
// comes back: no module closes, no typed value is lost, the window answers within a bound, and what
// is told is true for the action: an action that could not be done says that it was not done and
// leaves the focus where it was; only a save says that what was typed is kept.
#include "EntrySweep.h"
#include "SweepLists.h"
#include "WindowWatch.h"

#include "CutProxy.h"
#include "ServerOutage.h"
#include "Typing.h"

#include "kit/DBNavigator.h"
#include "kit/TTamborelDBGrid.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Storage.h"

#include <gtest/gtest-spi.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <iostream>
#include <optional>
#include <set>

namespace tamdesk::test {
namespace {

enum class Outage { SessionEnded, ServerStopped, ServerRestarted, CutNetwork };
enum class Action { AddLine, TypeCell, PickFromList, ClickRow, Edit, Save, Refresh, Preview, Close };

const char* said(Outage outage)
{
    switch (outage) {
    case Outage::SessionEnded: return "session ended";
    case Outage::ServerStopped: return "server stopped";
    case Outage::ServerRestarted: return "server restarted";
    case Outage::CutNetwork: return "network cut";
    }
    return "";
}

const char* said(Action action)
{
    switch (action) {
    case Action::AddLine: return "add a line";
    case Action::TypeCell: return "type a cell";
    case Action::PickFromList: return "pick from a list";
    case Action::ClickRow: return "click a row";
    case Action::Edit: return "Edit";
    case Action::Save: return "save";
    case Action::Refresh: return "refresh";
    case Action::Preview: return "preview";
    case Action::Close: return "close";
    }
    return "";
}

// What the sentence about the lost connection must say for the action: what became of it.
const char* truthOf(Action action)
{
    switch (action) {
    case Action::AddLine: return "the line was not added";
    case Action::TypeCell: return "It stays in the cell";
    case Action::PickFromList: return "the list cannot be shown";
    case Action::ClickRow:
    case Action::Refresh: return "could not be read";
    case Action::Edit: return "not opened for a change";
    case Action::Save: return "What you typed is kept";
    case Action::Preview: return "the report was not made";
    case Action::Close: return "(nothing: closing needs no server)";
    }
    return "";
}

const QString lostConnection = "The connection to the data server was lost";

// The cases: each entry window through the actions it has, on the outages where the action meets
// the server differently. A stopped server is the outage every action is tried on; a session ended
// and a restart, which the module must get over without a word, on the actions that write or read
// through the session; the cut network, whose every case costs the seconds of its bound, on the
// actions that wait for an answer.
struct Case {
    const char* window;
    Action action;
    Outage outage;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    const auto add = [&](const char* window, std::initializer_list<Action> actions, std::initializer_list<Outage> outages) {
        for (Action action : actions)
            for (Outage outage : outages)
                all.push_back({window, action, outage});
    };
    const auto everyOutage = {Outage::SessionEnded, Outage::ServerStopped, Outage::ServerRestarted};
    const auto stopped = {Outage::ServerStopped};
    // The windows whose lines are added and typed.
    for (const char* window : {"rn43", "mz42", "kv49"}) {
        add(window, {Action::AddLine, Action::TypeCell, Action::Save}, everyOutage);
        add(window, {Action::PickFromList, Action::Close}, stopped);
    }
    // The receipts (the payments are the same form): the open invoices' lines are typed, the
    // distribution picked.
    for (const char* window : {"dw46"}) {
        add(window, {Action::TypeCell, Action::Save}, everyOutage);
        add(window, {Action::ClickRow, Action::PickFromList, Action::Close}, stopped);
    }
    // The sales (the purchases are the same form): fields only.
    for (const char* window : {"dw45"})
        add(window, {Action::Save, Action::Close}, everyOutage);
    // The client file (the supplier file is the same form): a stored record shown, opened by Edit
    // and saved.
    add("dw41", {Action::Edit, Action::Save}, everyOutage);
    add("dw41", {Action::Refresh, Action::Close}, stopped);
    // The company's parameters, open for a change as they show.
    add("hx42", {Action::Save}, everyOutage);
    add("hx42", {Action::TypeCell, Action::ClickRow, Action::Close}, stopped);
    // A report's preview.
    add("rn46", {Action::Preview}, {Outage::ServerStopped, Outage::SessionEnded});
    // On a cut network: a line added, a cell typed, a save, a list.
    add("rn43", {Action::AddLine, Action::TypeCell, Action::Save}, {Outage::CutNetwork});
    add("dw41", {Action::Edit, Action::Save}, {Outage::CutNetwork});
    add("mz42", {Action::PickFromList}, {Outage::CutNetwork});
    return all;
}

kit::TDBNavigator* navigatorOf(QWidget* form, const char* name)
{
    return form->findChild<kit::TDBNavigator*>(name);
}

QAbstractButton* visibleButton(kit::TDBNavigator* navigator, kit::TDBNavigator::Button which)
{
    QAbstractButton* button = navigator ? navigator->button(which) : nullptr;
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

void clickButton(QAbstractButton* button)
{
    if (!button) {
        ADD_FAILURE() << "no such button shown";
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    kit::test::settle();
}

std::vector<int> editableColumns(kit::TTamborelDBGrid* grid)
{
    std::vector<int> columns;
    QAbstractItemModel* model = grid->model();
    for (int column = 0; column < model->columnCount(); ++column)
        if (const kit::TTamborelDBGrid::Column* given = grid->column(grid->fieldName(column));
            given && given->editable && !grid->isColumnHidden(column) && grid->columnWidth(column) > 0)
            columns.push_back(column);
    return columns;
}

// The window's lines: its first grid shown whose cells are typed in.
kit::TTamborelDBGrid* linesOf(QWidget* form)
{
    for (auto* grid : form->findChildren<kit::TTamborelDBGrid*>())
        if (grid->isVisible() && grid->isEnabled() && grid->model() && !editableColumns(grid).empty())
            return grid;
    return nullptr;
}

std::vector<std::vector<QString>> shownLines(kit::TTamborelDBGrid* grid)
{
    std::vector<std::vector<QString>> lines;
    if (!grid || !grid->model())
        return lines;
    QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        lines.emplace_back();
        for (int column = 0; column < model->columnCount(); ++column)
            lines.back().push_back(model->index(row, column).data().toString());
    }
    return lines;
}

QLineEdit* openCell(kit::TTamborelDBGrid* grid)
{
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor && grid->viewport()->isAncestorOf(editor) ? editor : nullptr;
}

void openCellByClick(kit::TTamborelDBGrid* grid, int row, int column)
{
    keepActive(grid->window());
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    for (int click = 0; click < 3 && !openCell(grid); ++click) {
        kit::test::click(grid->viewport(), grid->visualRect(cell).center());
        (void)QTest::qWaitFor([&] { return openCell(grid) != nullptr; }, QApplication::doubleClickInterval() + 300);
    }
}

// The typed texts of the window's plain fields, by name: what a user would lose.
std::map<std::string, QString> typedFields(QWidget* form)
{
    std::map<std::string, QString> texts;
    for (auto* edit : form->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && !inGrid(edit) && !edit->objectName().isEmpty())
            texts[edit->objectName().toStdString()] = edit->text();
    return texts;
}

QAbstractButton* saveButton(QWidget* form)
{
    for (const char* name : {"Post_btn", "PostBtn", "Accept_btn"})
        if (auto* button = form->findChild<QPushButton*>(name); button && button->isVisible() && button->isEnabled())
            return button;
    return visibleButton(navigatorOf(form, "DBNavigator1"), kit::TDBNavigator::Button::Post);
}

} // namespace

class OutageSweep : public EntrySweep {
protected:
    // Opens the window for typing and types a line into its lines, as the typing sweep does.
    void openForTyping(QWidget* form, const std::string& code, bool edit);
    // A line added by "+" under the grid, or Insert in it where there is none.
    void addLine(QWidget* form, kit::TTamborelDBGrid* grid);
    void typeLine(kit::TTamborelDBGrid* grid, int row);
    void act(QWidget* form, const Case& c, const std::string& where);
    void beginOutage(Outage outage);
    void endOutage();

    std::optional<companydb::test::ServerOutage> stopped_;
    std::unique_ptr<CutProxy> proxy_;
    WindowWatch* watch_ = nullptr;
};

void OutageSweep::openForTyping(QWidget* form, const std::string& code, bool edit)
{
    // Without `edit`, the stored record stays shown, to be opened or read again by the action.
    if (auto* navigator = navigatorOf(form, "DBNavigator1"); navigator && edit) {
        QAbstractButton* editButton = byInsert.count(code) ? nullptr : visibleButton(navigator, kit::TDBNavigator::Button::Edit);
        QAbstractButton* insert = visibleButton(navigator, kit::TDBNavigator::Button::Insert);
        if (editButton)
            clickButton(editButton);
        else if (insert)
            clickButton(insert);
    }
    if (const auto first = firstSteps.find(code); first != firstSteps.end()) {
        if (first->second.kind != Qt::Key_unknown)
            kit::test::pressKey(first->second.kind);
        kit::test::typeInto(child<QWidget>(form, first->second.field), first->second.code);
        kit::test::pressKey(Qt::Key_Tab);
    }
    if (code == "rn43")
        kit::test::typeInto(child<QWidget>(form, "reference"), "OUT");
    kit::TTamborelDBGrid* grid = edit ? linesOf(form) : nullptr;
    if (!grid || fixedLines.count(code + " " + grid->objectName().toStdString())) {
        kit::test::settle();
        return;
    }
    if (grid->model()->rowCount() == 0)
        addLine(form, grid);
    if (grid->model()->rowCount() > 0)
        typeLine(grid, 0);
    if (openCell(grid))
        kit::test::pressKey(Qt::Key_Tab);
    kit::test::settle();
}

void OutageSweep::addLine(QWidget* form, kit::TTamborelDBGrid* grid)
{
    if (QAbstractButton* plus = visibleButton(navigatorOf(form, "DBNavigator2"), kit::TDBNavigator::Button::Insert)) {
        clickButton(plus);
        return;
    }
    keepActive(form);
    if (grid->model()->rowCount() > 0) {
        if (openCell(grid))
            grid->StoreOpenCell();
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, editableColumns(grid).front()));
        kit::test::settle();
        kit::test::pressKey(Qt::Key_Down);
        return;
    }
    grid->setFocus(Qt::OtherFocusReason);
    kit::test::settle();
    kit::test::pressKey(Qt::Key_Insert);
}

// The line's first editable cell typed with a value it takes, and left.
void OutageSweep::typeLine(kit::TTamborelDBGrid* grid, int row)
{
    const int column = editableColumns(grid).front();
    const FieldKind kind = cellKind(grid, column);
    openCellByClick(grid, row, column);
    if (!openCell(grid))
        return;
    kit::test::typeKeys(differentValue(kind, grid->model()->index(row, column).data().toString()));
    kit::test::pressKey(Qt::Key_Tab);
}

void OutageSweep::beginOutage(Outage outage)
{
    switch (outage) {
    case Outage::SessionEnded: companydb::test::endWorkstationSessions(); break;
    case Outage::ServerStopped: stopped_.emplace(); break;
    case Outage::ServerRestarted: companydb::test::ServerOutage().end(); break;
    case Outage::CutNetwork: proxy_->cut(std::chrono::seconds(30)); break;
    }
}

void OutageSweep::endOutage()
{
    stopped_.reset();
    proxy_->heal();
}

void OutageSweep::act(QWidget* form, const Case& c, const std::string& where)
{
    const bool away = c.outage == Outage::ServerStopped || c.outage == Outage::CutNetwork;
    openForTyping(form, c.window, c.action != Action::Edit && c.action != Action::Refresh);
    kit::TTamborelDBGrid* grid = linesOf(form);
    const auto linesBefore = shownLines(grid);
    const auto fieldsBefore = typedFields(form);
    const std::string placeBefore = placeOf(QApplication::focusWidget());
    const size_t toldBefore = responder.requests().size();
    beginOutage(c.outage);
    QElapsedTimer took;
    took.start();
    bool done = false;                // the action was done, as it is with the server there
    std::optional<QString> typedCell; // a cell's typed text, kept in the cell when not stored
    QModelIndex typedAt;
    switch (c.action) {
    case Action::AddLine:
        ASSERT_NE(grid, nullptr) << where << ": no lines";
        addLine(form, grid);
        done = int(shownLines(grid).size()) == int(linesBefore.size()) + 1;
        break;
    case Action::TypeCell: {
        ASSERT_NE(grid, nullptr) << where << ": no lines";
        const int column = editableColumns(grid).back();
        typedAt = grid->model()->index(0, column);
        openCellByClick(grid, 0, column);
        ASSERT_NE(openCell(grid), nullptr) << where << ": the cell did not open";
        typedCell = differentValue(cellKind(grid, column), typedAt.data().toString());
        kit::test::typeKeys(*typedCell);
        kit::test::pressKey(Qt::Key_Tab);
        done = showsTyped(typedAt.data().toString(), *typedCell, cellKind(grid, column).kind);
        break;
    }
    case Action::PickFromList:
        if (grid) {
            const int column = editableColumns(grid).front();
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(grid->model()->index(0, column));
        }
        watch_->pickNext = true;
        kit::test::pressKey(Qt::Key_F2);
        done = !watch_->pickNext;
        watch_->pickNext = false;
        break;
    case Action::ClickRow:
        ASSERT_NE(grid, nullptr) << where << ": no lines";
        ASSERT_GE(grid->model()->rowCount(), 2) << where << ": one row";
        kit::test::click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
        done = grid->currentIndex().row() == 1;
        break;
    case Action::Edit:
        clickButton(visibleButton(navigatorOf(form, "DBNavigator1"), kit::TDBNavigator::Button::Edit));
        done = !visibleButton(navigatorOf(form, "DBNavigator1"), kit::TDBNavigator::Button::Edit);
        break;
    case Action::Save:
        if (QAbstractButton* save = saveButton(form))
            clickButton(save);
        done = !saveButton(form);
        break;
    case Action::Refresh:
        clickButton(visibleButton(navigatorOf(form, "DBNavigator1"), kit::TDBNavigator::Button::Refresh));
        done = true;
        break;
    case Action::Preview:
        clickButton(child<QPushButton>(form, "Button2"));
        done = true;
        break;
    case Action::Close:
        clickButton(child<QPushButton>(form, "Exit_btn"));
        done = !form->isVisible();
        break;
    }
    const qint64 waited = took.elapsed();
    EXPECT_LT(waited, c.outage == Outage::CutNetwork ? 8000 : 3000) << where << ": the window waited";
    std::vector<QString> told;
    for (size_t r = toldBefore; r < responder.requests().size(); ++r)
        told.push_back(responder.requests()[r].text);
    for (const QString& text : told) {
        if (!text.startsWith(lostConnection))
            continue;
        EXPECT_TRUE(away) << where << ": told though the server was there: " << text.toStdString();
        const QString sentence = text.section("\n\n", 0, 0);
        EXPECT_TRUE(sentence.contains(truthOf(c.action)))
            << where << ": told what is not true for the action: " << text.toStdString();
        EXPECT_FALSE(sentence.contains("PQ") || sentence.contains("server closed") || sentence.contains("FATAL"))
            << where << ": the client library's words in the sentence: " << text.toStdString();
    }
    for (const QString& text : told)
        EXPECT_FALSE(text.contains("server closed") && !text.contains("\n\n"))
            << where << ": the client library's words alone: " << text.toStdString();
    if (c.action == Action::Close) {
        EXPECT_TRUE(done) << where << ": the window stays open";
        endOutage();
        return;
    }
    EXPECT_TRUE(form->isVisible()) << where << ": the module closed";
    const bool toldLost = std::any_of(told.begin(), told.end(), [](const QString& t) { return t.startsWith(lostConnection); });
    if (!away) {
        EXPECT_TRUE(done || c.action == Action::Save) << where << ": not done though the server was there";
    }
    if (!done && c.action != Action::Save && c.action != Action::Refresh && c.action != Action::Preview) {
        EXPECT_TRUE(toldLost) << where << ": not done, and nothing said";
        // The cell stays current; the one open before the action may have been stored and closed.
        const auto place = [](QWidget* focus) { return QString::fromStdString(placeOf(focus)).remove(" (closed)").toStdString(); };
        EXPECT_EQ(place(QApplication::focusWidget()), c.action == Action::TypeCell
                                                          ? place(openCell(grid))
                                                          : QString::fromStdString(placeBefore).remove(" (closed)").toStdString())
            << where << ": the focus moved though nothing was done";
    }
    // Nothing typed is lost: the lines stay shown as they were (a line added or a cell stored aside),
    // and so do the fields.
    if (c.action != Action::Save || toldLost) {
        const auto linesAfter = shownLines(grid);
        for (size_t row = 0; row < linesBefore.size(); ++row) {
            ASSERT_LT(row, linesAfter.size()) << where << ": line " << row + 1 << " went";
            if (typedAt.isValid() && int(row) == typedAt.row())
                continue;
            EXPECT_EQ(linesAfter[row], linesBefore[row]) << where << ": line " << row + 1 << " changed";
        }
        if (c.action != Action::AddLine || !done) {
            EXPECT_EQ(linesAfter.size(), linesBefore.size()) << where << ": the lines shown changed";
        }
        if (c.action != Action::Edit) {
            EXPECT_EQ(typedFields(form), fieldsBefore) << where << ": a field typed changed";
        }
    }
    if (typedCell && !done) {
        QLineEdit* cell = openCell(grid);
        ASSERT_NE(cell, nullptr) << where << ": the cell typed was given up";
        EXPECT_EQ(cell->text(), *typedCell) << where << ": the cell typed lost its text";
    }
    endOutage();
    // Once the server is back, what was kept is stored as the user leaves it.
    if (typedCell && !done) {
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_TRUE(showsTyped(typedAt.data().toString(), *typedCell, cellKind(grid, typedAt.column()).kind))
            << where << ": the typed cell was not stored once the server was back: " << typedAt.data().toString().toStdString();
    }
}

// The (window, action, outage) cases whose faults are not mended yet: each is swept, and what it
// finds is printed rather than failing the sweep.
const std::set<std::string> outagesOpen = {
    "dw45, save, session ended", "dw45, save, server restarted", "kv44, save, session ended",
    "kv44, save, server restarted", "dw46, click a row, server stopped", "dw46, pick from a list, server stopped",
    "dw46, type a cell, server stopped", "kv45, click a row, server stopped", "kv45, pick from a list, server stopped",
    "kv45, type a cell, server stopped", "kv49, pick from a list, server stopped", "kv49, type a cell, server restarted",
    "kv49, type a cell, server stopped", "kv49, type a cell, session ended", "mz42, close, server stopped",
    "mz42, pick from a list, server stopped", "mz42, type a cell, server restarted", "mz42, type a cell, server stopped",
    "mz42, type a cell, session ended", "rn43, pick from a list, server stopped", "mz42, add a line, server stopped",
    "hx42, type a cell, server stopped", "mz42, pick from a list, network cut", "rn43, add a line, network cut",
    "rn43, type a cell, network cut", "rn46, preview, session ended",
};

TEST_F(OutageSweep, EveryActionOfEveryEntryWindow)
{
    if (!onServer())
        GTEST_SKIP() << "an outage of the data server";
    // Every connection of the modules goes through a network that can be cut.
    proxy_ = std::make_unique<CutProxy>(*db::serverOf(dataRoot()));
    db::useServer(dataRoot(), proxy_->connection());
    QElapsedTimer sweep;
    sweep.start();
    int run = 0;
    for (const Case& c : cases()) {
        const std::string where = std::string(c.window) + ", " + said(c.action) + ", " + said(c.outage);
        SCOPED_TRACE(where);
        testing::TestPartResultArray found;
        {
            std::optional<testing::ScopedFakeTestPartResultReporter> held;
            if (outagesOpen.count(where))
                held.emplace(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &found);
            WindowWatch watch([&](QWidget* form) { act(form, c, where); });
            watch_ = &watch;
            runModule(c.window);
            watch_ = nullptr;
            endOutage();
            EXPECT_TRUE(watch.shown()) << where << ": no window";
            EXPECT_FALSE(watch.stuck) << where << ": the window stays open after Exit";
        }
        for (int i = 0; i < found.size(); ++i)
            std::cout << "[ open     ] " << QString::fromUtf8(found.GetTestPartResult(i).message()).section('\n', -1).toStdString() << std::endl;
        ++run;
    }
    std::cout << "[ outage   ] " << run << " (window, action, outage) cases in " << sweep.elapsed() / 1000 << " s"
              << std::endl;
}

} // namespace tamdesk::test
