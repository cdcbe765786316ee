// Every window of the option menus (Edit, Transactions, Reports, Procedures), opened through the
// module loader as the launcher opens it, on a small company that gives its entry windows the
// clients, suppliers, products and open invoices they take, in English and in French. The window
// is opened for typing as a user opens it (Edit, Insert, its client or supplier first) and the
// focus it sets itself is typed over where it put it. Each enabled editable control, taken in the
// window's own focus order, is reached by Tab, Shift+Tab, Enter, a first click, a second click
// (the caret placed, and kept when the window is made active again), a double click (the word
// taken), Tab in a note; a route that lands elsewhere fails unless it is listed with its reason.
// What is typed is a value that differs from the one shown and that the field takes; after every
// key the keys must still go to the same field or cell. A note is never typed over: reached by the
// keyboard or the program its caret is at its end, by a click where the mouse is, with its window
// where it was left, nothing selected; a line typed goes in there, and the saved note keeps the
// lines it had. A grid gets two lines by "+" and Down on
// the last line, every editable cell of both typed over by F2, typing, a click and a second click,
// a list picked from, Up, Down and Enter inside it, a third line by Insert, Tab off the last cell.
// A number, a date or a code refused in a field or a cell gives the field back with its text
// selected, the reason told once, and the window closed right after by its close box, Exit or
// Escape tells nothing once gone. A maintenance window saves what was typed into it, read back
// from its table.
#include "EntrySweep.h"
#include "OpenFaults.h"
#include "SweepLists.h"
#include "WindowWatch.h"

#include "FieldLook.h"
#include "Typing.h"

#include "cheques/ChequeList.h"
#include "cheques/ChequeTables.h"
#include "companydb/PasswordHash.h"

#include "kit/EntryRule.h"
#include "kit/HeaderNavigatorForm.h"
#include "kit/MaintenanceForm.h"
#include "kit/TDBMemo.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/core/LockWait.h"
#include "kit/core/MenuLayout.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "l10n/Formatter.h"
#include "l10n/Language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace tamdesk::test {

std::string nameOf(const QWidget* widget)
{
    return widget ? widget->objectName().toStdString() : std::string("(none)");
}

kit::TTamborelDBGrid* gridOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* grid = qobject_cast<kit::TTamborelDBGrid*>(w))
            return grid;
    return nullptr;
}

bool inGrid(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
    return false;
}

void keepActive(QWidget* window)
{
    if (QApplication::activeWindow() != window)
        activate(window);
}

std::string placeOf(QWidget* focus)
{
    if (!focus)
        return "no field (the window has not the keys)";
    std::string window = focus->window() == QApplication::activeWindow() ? "" : " of " + nameOf(focus->window());
    if (kit::TTamborelDBGrid* grid = gridOf(focus)) {
        const QModelIndex cell = grid->currentIndex();
        if (!cell.isValid())
            return nameOf(grid) + " (no current cell)" + window;
        return nameOf(grid) + "[" + grid->model()->headerData(cell.column(), Qt::Horizontal).toString().toStdString()
               + "] line " + std::to_string(cell.row() + 1) + (focus == grid ? " (closed)" : "") + window;
    }
    QWidget* field = kit::entryControl(focus);
    return nameOf(field ? field : focus) + window;
}

namespace {

// The options of the option menus whose library is built, in menu order.
std::vector<std::string> menuWindows()
{
    std::vector<std::string> codes;
    for (const kitcore::OptionMenu& menu : kitcore::optionMenus())
        for (const kitcore::OptionGroup& group : menu.groups)
            for (const kitcore::OptionItem& item : group.items)
                if (std::filesystem::exists(kit::ModuleLoader::programFolder() / (std::string(item.code) + ".so")))
                    codes.emplace_back(item.code);
    return codes;
}

db::Date daysAgo(int days)
{
    const QDate date = QDate::currentDate().addDays(-days);
    return db::Date(date.year(), date.month(), date.day());
}

} // namespace

void EntrySweep::SetUp()
{
    ModuleFixture::SetUp();
    if (IsSkipped())
        return;
    makeInstallation();
    const auto company = companyFolder(1);
    const std::vector<RowValues> accounts = rows(company, "glm");
    // Two expense accounts: any line of any window takes them (a control account is refused where
    // its subledger posts).
    for (auto row = accounts.rbegin(); row != accounts.rend() && known.accounts.size() < 2; ++row)
        if (const std::string type = row->at("Glm_type").toText(); !type.empty() && (type[0] == 'E' || type[0] == 'D'))
            known.accounts.push_back(QString::fromStdString(row->at("Glm_account").toText()));
    ASSERT_EQ(known.accounts.size(), 2u) << "the chart has no two expense accounts";
    const db::Value account = accounts.front().at("Glm_account");
    insertRow(dataRoot(), "dwpelts",
              {{"Dwpelts_code", db::Value(41)}, {"Dwpelts_desc", db::Value("Net 45")}, {"Dwpelts_days", db::Value(45)}});
    insertRow(dataRoot(), "dwpelts",
              {{"Dwpelts_code", db::Value(42)}, {"Dwpelts_desc", db::Value("Net 10")}, {"Dwpelts_days", db::Value(10)}});
    insertRow(company, "slsm", {{"Slsm_code", db::Value("R2")}, {"Slsm_nom", db::Value("Rep Two")}});
    for (const char* code : {"T1", "T2"})
        insertRow(dataRoot(), "dwmusk", {{"Dwmusk_code", db::Value(code)}, {"Dwmusk_desc", db::Value("Territory")}});
    for (const char* code : {"U1", "U2"})
        insertRow(company, "kvmusk", {{"Kvmusk_code", db::Value(code)}, {"Kvmusk_desc", db::Value("Territory")}});
    // A note of two lines, which a line typed into it adds to.
    const std::string note = "Pays by cheque.\nCall before delivery.";
    for (const char* code : {"C1", "C2"})
        insertRow(company, "cli", {{"Cli_code", db::Value(code)}, {"Cli_name", db::Value(std::string("Client ") + code)},
                                   {"Cli_salesrep", db::Value("HOUSE")}, {"Cli_terms", db::Value(41)},
                                   {"Cli_du_days", db::Value(45)}, {"Cli_price_list", db::Value(1)},
                                   {"Cli_comments", db::Value(note)}});
    for (const char* code : {"S1", "S2"})
        insertRow(company, "sup", {{"Sup_code", db::Value(code)}, {"Sup_name", db::Value(std::string("Supplier ") + code)},
                                   {"Sup_comments", db::Value(note)}});
    for (const char* item : {"X1", "X2"})
        insertRow(company, "ivprod",
                  {{"Ivprod_line_code", db::Value("AB ")}, {"Ivprod_item_code", db::Value(item)},
                   {"Ivprod_desc_1", db::Value(std::string("Widget ") + item)}, {"Ivprod_sales_accnt", account},
                   {"Ivprod_price1", db::Value(12.5)}});
    // Open invoices of the first client and supplier, and the supplier's on the list of cheques.
    for (const char* invoice : {"I1", "I2"})
        insertRow(company, "car", {{"Car_client", db::Value("C1")}, {"Car_invoice", db::Value(invoice)},
                                   {"Car_ref", db::Value("1")}, {"Car_date", db::Value(daysAgo(20))},
                                   {"Car_type", db::Value("1")}, {"Car_du_date", db::Value(daysAgo(5))},
                                   {"Car_amount", db::Value(db::Money::fromText("150.00"))}});
    // P1 and P2 are due and on the cheque; the others are due later, open for a line typed.
    for (const char* invoice : {"P1", "P2", "P3", "P4", "P5"})
        insertRow(company, "cap", {{"Cap_supplier", db::Value("S1")}, {"Cap_invoice", db::Value(invoice)},
                                   {"Cap_ref", db::Value("1")}, {"Cap_date", db::Value(daysAgo(20))},
                                   {"Cap_type", db::Value("1")},
                                   {"Cap_du_date", db::Value(daysAgo(std::string(invoice) < "P3" ? 5 : -90))},
                                   {"Cap_amount", db::Value(db::Money::fromText("100.00"))}});
    useDatabase(company, [](db::Database& books) {
        cheques::createChequeTablesIfMissing(books);
        kitcore::ScriptedLockWait wait;
        cheques::buildChequeList(books, {daysAgo(0), daysAgo(-30), "", "", 10}, wait);
    });
    // Another user, whose password no other user may take.
    insertRow(dataRoot(), "user",
              {{"User_password", db::Value(companydb::hashPassword("other1"))}, {"User_code", db::Value("BOB")},
               {"User_name", db::Value("Bob")}, {"User_detail", db::Value(0)}, {"User_language", db::Value(l10n::English)},
               {"User_company", db::Value(1)}, {"User_security", db::Value(db::Bytes(200, 0))}});
    breaksBooksOnPurpose("lays out open invoices and a list of cheques that no posting wrote");
}

// What was typed into the window is saved by the window's own save and read back from its table.
// A maintenance window saves a stored record it was opened on; an entry window saves the entry
// typed once it is completed as its save asks (balanced lines).
void EntrySweep::save(QWidget* form, const std::string& where)
{
    const bool entry = dynamic_cast<kit::THeaderNavigatorForm*>(form) || firstSteps.count(GetParam());
    if (notSaved.count(GetParam()) || (!entry && (!edited_ || !dynamic_cast<kit::TMaintenanceForm*>(form))))
        return;
    QAbstractButton* post = nullptr;
    for (const char* name : {"Post_btn", "PostBtn", "Accept_btn"})
        if (auto* button = form->findChild<QPushButton*>(name); button && button->isVisible())
            post = button;
    if (QWidget* navigator = form->findChild<QWidget*>("DBNavigator1"); navigator && !post)
        post = navigator->findChild<QToolButton*>("nbPost");
    if (!post || !post->isEnabled())
        return;
    if (const auto steps = completions.find(GetParam()); steps != completions.end())
        for (const Completion& step : steps->second)
            complete(form, step, where);
    struct Expected {
        std::filesystem::path folder;
        std::string table;
        std::string field;
        QString text;
        ValueKind kind;
    };
    std::vector<Expected> expected;
    const auto tableOf = [](const std::string& field) {
        return QString::fromStdString(field.substr(0, field.find('_'))).toLower().toStdString();
    };
    for (const auto& [widget, text] : lastTyped_) {
        db::Field* field = nullptr;
        if (auto* edit = qobject_cast<kit::TTamborelDBEdit*>(widget); edit && edit->DataSource())
            field = edit->Field();
        else if (auto* memo = dynamic_cast<kit::TDBMemo*>(widget))
            field = memo->Field();
        if (!field) {
            // A note the window writes into its entry as it saves it.
            if (const auto note = notesStoredIn.find(GetParam() + " " + nameOf(widget)); note != notesStoredIn.end())
                expected.push_back({companyFolder(1), tableOf(note->second), note->second, text, ValueKind::Memo});
            continue;
        }
        const std::string name = field->name();
        if (notStored.count(GetParam() + " " + name))
            continue;
        expected.push_back({field->dataset().database().path(), tableOf(name), name, text, kindOf(*field, known).kind});
    }
    keepActive(form);
    const size_t told = responder.requests().size();
    // A window the save opens (the payment of an invoice) is taken as it comes.
    watch_->pickNext = true;
    kit::test::click(post, post->rect().center());
    watch_->pickNext = false;
    // A file dialog the save opens (a PDF in place of the missing printer) refuses nothing.
    const auto& requests = responder.requests();
    const auto message = std::find_if(requests.begin() + long(told), requests.end(),
                                      [](const ui::DialogRequest& r) { return r.kind == ui::DialogRequest::Kind::Message; });
    if (message != requests.end()) {
        // An entry the sweep left as its save refuses: said in the summary, with the reason.
        const std::string reason = message->text.toStdString();
        if (!entry)
            ADD_FAILURE() << where << " save refused: " << reason;
        count.unsaved.insert(where.substr(where.size() - 4) + " " + reason);
        return;
    }
    const l10n::Formatter formatter;
    for (const Expected& e : expected) {
        QString meant = e.text;
        if (e.kind == ValueKind::Date)
            meant = formatter.parseDate(e.text).value_or(QDate()).toString(Qt::ISODate);
        bool found = false;
        for (const RowValues& row : rows(e.folder, e.table))
            found = found || (row.count(e.field) && showsTyped(QString::fromStdString(row.at(e.field).toText()), meant, e.kind));
        EXPECT_TRUE(found) << where << " " << e.field << " = " << e.text.toStdString() << " not stored";
        count.pairs += found;
        count.stored += found;
    }
}

// One cell of a line typed as the entry's save asks, by the keys.
void EntrySweep::complete(QWidget* form, const Completion& step, const std::string& where)
{
    if (!step.grid) {
        auto* field = form->findChild<QLineEdit*>(step.field);
        if (!field || !field->isEnabled() || !field->isVisible())
            return;
        keepActive(form);
        kit::test::click(field, {4, field->height() / 2});
        field->selectAll();
        const size_t told = responder.requests().size();
        const QString text = QString::fromLatin1(step.text).replace(QStringLiteral("%L"), QString::fromStdString(where.substr(where.size() - 3, 2)));
        kit::test::typeKeys(text);
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(responder.requests().size(), told) << where << " completing " << step.field << " with " << text.toStdString() << ": refused";
        lastTyped_[field] = text;
        return;
    }
    auto* grid = form->findChild<kit::TTamborelDBGrid*>(step.grid);
    if (!grid || !grid->model() || step.row >= grid->model()->rowCount())
        return;
    int column = 0;
    while (column < grid->model()->columnCount() && grid->fieldName(column).compare(step.field, Qt::CaseInsensitive) != 0)
        ++column;
    keepActive(form);
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && grid->isAncestorOf(editor))
        grid->StoreOpenCell();
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(grid->model()->index(step.row, column));
    kit::test::settle();
    kit::test::pressKey(Qt::Key_F2);
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && grid->isAncestorOf(editor))
        editor->selectAll();
    kit::test::typeKeys(QString::fromLatin1(step.text));
    const size_t told = responder.requests().size();
    grid->StoreOpenCell();
    EXPECT_EQ(responder.requests().size(), told) << where << " completing " << step.grid << " line " << step.row + 1 << " "
                                                 << step.field << " with " << step.text << ": refused";
}

void EntrySweep::closeAfterRefusal(const char* way)
{
    const std::string where = GetParam() + " closed by " + way + " after a refusal";
    size_t toldWhenGone = 0;
    bool refused = false;
    WindowWatch watch([&](QWidget* form) {
        QObject::connect(form, &QObject::destroyed, [&] { toldWhenGone = responder.requests().size(); });
        openForTyping(form, where);
        // A value the window's own rule refuses first, else the first field that refuses by kind.
        QList<QLineEdit*> edits = form->findChildren<QLineEdit*>();
        std::stable_partition(edits.begin(), edits.end(),
                              [&](QLineEdit* edit) { return refusedValues.count(GetParam() + " " + nameOf(edit)) > 0; });
        for (auto* edit : edits) {
            if (refused || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() || inGrid(edit)
                || refusedFor(edit).isEmpty())
                continue;
            const size_t told = responder.requests().size();
            kit::test::click(edit, {4, edit->height() / 2});
            if (QApplication::focusWidget() != edit)
                continue;
            kit::test::typeKeys(refusedFor(edit));
            kit::test::pressKey(Qt::Key_Tab);
            refused = responder.requests().size() > told;
            // Typed again where the refusal put the user, and the window closed right after, the
            // field not left first.
            if (refused && QApplication::focusWidget() == edit)
                kit::test::typeKeys(refusedFor(edit));
        }
        const std::string name = way;
        if (name == "close box")
            form->close();
        else if (name == "Escape")
            kit::test::pressKey(Qt::Key_Escape);
        else if (auto* exit = form->findChild<QPushButton*>("Exit_btn"))
            kit::test::click(exit, exit->rect().center());
        kit::test::settle();
    });
    watch_ = &watch;
    runModule(GetParam().c_str());
    QTest::qWait(300);
    kit::test::settle();
    if (refused && toldWhenGone > 0) {
        EXPECT_EQ(responder.requests().size(), toldWhenGone)
            << where << ": told once the window went: " << responder.requests().back().text.toStdString();
    }
}

TEST_P(EntrySweep, EveryFieldReachedByAnyRouteTakesWhatIsTyped)
{
    const std::string& code = GetParam();
    if (const auto reason = unreachableWindows.find(code); reason != unreachableWindows.end())
        GTEST_SKIP() << reason->second;
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter held(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        sweepBothLanguages(code);
    }
    reportAgainstOpenFaults(code, failures);
}

// With TAMDESK_LOOK_DIR naming a folder, each window is saved there as it first shows, for a person
// to look at.
static void saveLook(QWidget* form, const std::string& code, int language)
{
    const QString folder = qEnvironmentVariable("TAMDESK_LOOK_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(QString::fromStdString(code)).arg(language)));
}

void EntrySweep::sweepBothLanguages(const std::string& code)
{
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        const std::string where = code + (language == l10n::French ? " (fr)" : " (en)");
        WindowWatch watch([&](QWidget* form) {
            saveLook(form, code, language);
            sweep(form, where);
        });
        watch_ = &watch;
        runModule(code.c_str());
        EXPECT_TRUE(watch.shown()) << where << ": no window";
        EXPECT_FALSE(watch.stuck) << where << ": the window stays open after Exit and its close box";
        for (const std::string& list : watch.strays)
            EXPECT_TRUE(listWindows.count(list)) << where << ": a window the sweep did not open: " << list;
    }
    // A message is told once the focus has moved, never from inside the move.
    for (const ui::DialogRequest& request : responder.requests())
        EXPECT_FALSE(request.duringFocusChange) << code << ": told from inside a focus change: " << request.text.toStdString();
    std::string list;
    for (const std::string& control : count.visited)
        list += " " + control;
    // A window of the Edit and Transactions menus is there to be typed in (a report or a procedure
    // may have nothing to type).
    if (const auto place = kitcore::findOption(code); place && place->group < 2) {
        EXPECT_FALSE(count.visited.empty()) << code << ": no field swept";
    }
    std::cout << "[ sweep    ] " << code << ": " << count.visited.size() << " controls, " << count.pairs
              << " (control, route) pairs passed (" << count.refused << " refusals, " << count.stored << " values saved), "
              << count.missed.size() << " not reached:" << list;
    for (const std::string& reason : count.unsaved)
        std::cout << "; not saved" << reason;
    std::cout << std::endl;
    // Last, as a crash on the way out ends the program.
    for (const char* way : {"close box", "Exit", "Escape"})
        closeAfterRefusal(way);
}

INSTANTIATE_TEST_SUITE_P(Menus, EntrySweep, ::testing::ValuesIn(menuWindows()),
                         [](const auto& info) { return info.param; });

} // namespace tamdesk::test
