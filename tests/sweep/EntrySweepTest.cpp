// Every data-entry window of the option menus, opened through the module loader as the launcher
// opens it, on a small company, in English and in French: each enabled editable control, taken in
// the window's own focus order, is reached by Tab, by Shift+Tab, by a click and by the program, and
// what it shows is typed over it; the field must show exactly what was typed. Each editable column
// of a kit grid is opened by F2, by a typed character and by a click. A number or a date that is
// no value is typed where the window checks it: the refused field must have the focus back with its
// text selected, and the reason is told after the focus has moved, not from inside the move. In a maintenance window the texts and amounts typed are saved and read back from
// the table. The windows come from the menus, so that a new window is swept without a test of its
// own.
#include "ModuleFixture.h"
#include "FieldLook.h"
#include "Typing.h"

#include "kit/EntryRule.h"
#include "kit/HeaderNavigatorForm.h"
#include "kit/MaintenanceForm.h"
#include "kit/ModuleForm.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/core/MenuLayout.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/TableDef.h"
#include "l10n/Language.h"
#include "ui/DialogResponder.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iostream>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tamdesk::test {
namespace {

using kit::test::clickTarget;
using kit::test::selectedText;
using kit::test::shownText;

// Windows of the Edit and Transactions menus that this sweep cannot open on the small company, and
// why.
const std::map<std::string, const char*> unreachable = {
    {"hx49", "a form designer: it asks which format first, then its fields are drawn on a page"},
    {"hx50", "a form designer: it asks which format first, then its fields are drawn on a page"},
    {"hx51", "a form designer: it asks which format first, then its fields are drawn on a page"},
};

// Maintenance windows whose record the sweep does not save, and why.
const std::map<std::string, const char*> notSaved = {
    {"rn58", "the report shown has no number, which its save asks for in a field the sweep leaves"},
    {"rnfo", "its name is the statement's key: a rename saved without its layout typed is not found "
             "under the new name, which is left to the statement's own tests"},
};

// The options of the Edit and Transactions menus whose library is built, in menu order.
std::vector<std::string> entryWindows()
{
    std::vector<std::string> codes;
    for (const kitcore::OptionMenu& menu : kitcore::optionMenus())
        for (int group : {0, 1})
            for (const kitcore::OptionItem& item : menu.groups[size_t(group)].items)
                if (std::filesystem::exists(kit::ModuleLoader::programFolder() / (std::string(item.code) + ".so")))
                    codes.emplace_back(item.code);
    return codes;
}

// A text that can be typed back key by key: something shown (not the blanks of an empty mask), on
// one line.
bool typeable(const QString& text)
{
    bool shown = false;
    for (QChar c : text)
        shown = shown || c.isLetterOrNumber();
    return shown && !text.contains(u'\n');
}

bool isTabStop(QWidget* widget, QWidget* form)
{
    return widget->window() == form && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
           && widget->isVisible() && !widget->focusProxy();
}

// The tab stops of the form in its own focus order.
std::vector<QWidget*> tabStops(QWidget* form)
{
    std::vector<QWidget*> stops;
    for (QWidget* w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain())
        if (isTabStop(w, form))
            stops.push_back(w);
    return stops;
}

bool inGrid(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
    return false;
}

std::string nameOf(const QWidget* widget)
{
    return widget ? widget->objectName().toStdString() : std::string("(none)");
}

// The module's own window once its modal loop runs; a dialog the sweep did not ask for (a list, a
// question window) is closed as it shows, and named.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(std::function<void(QWidget*)> act) : act_(std::move(act))
    {
        qApp->installEventFilter(this);
        stray_.setInterval(50);
        connect(&stray_, &QTimer::timeout, this, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (modal && form_ && modal != form_) {
                strays.push_back(nameOf(modal));
                modal->reject();
            }
        });
    }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

    std::vector<std::string> strays;
    bool shown() const { return acted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = qobject_cast<kit::TModuleForm*>(watched);
        if (event->type() != QEvent::Show || acted_ || !form || !form->isWindow())
            return false;
        acted_ = true;
        form_ = form;
        QTimer::singleShot(0, this, [this] {
            if (!form_)
                return;
            stray_.start();
            activate(form_);
            act_(form_);
            stray_.stop();
            if (form_ && form_->isVisible()) {
                if (auto* exit = form_->findChild<QPushButton*>("Exit_btn"); exit && exit->isEnabled())
                    exit->click();
                else
                    form_->close();
            }
        });
        return false;
    }

private:
    std::function<void(QWidget*)> act_;
    QPointer<QWidget> form_;
    QTimer stray_;
    bool acted_ = false;
};

class EntrySweep : public ModuleFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        if (IsSkipped())
            return;
        makeInstallation();
        const auto company = companyFolder(1);
        const db::Value account = rows(company, "glm").front().at("Glm_account");
        insertRow(dataRoot(), "dwpelts",
                  {{"Dwpelts_code", db::Value(41)}, {"Dwpelts_desc", db::Value("Net 45")}, {"Dwpelts_days", db::Value(45)}});
        insertRow(company, "cli", {{"Cli_code", db::Value("C1")}, {"Cli_name", db::Value("Client One")},
                                  {"Cli_salesrep", db::Value("HOUSE")}, {"Cli_terms", db::Value(41)},
                                  {"Cli_du_days", db::Value(45)}, {"Cli_price_list", db::Value(1)}});
        insertRow(company, "sup", {{"Sup_code", db::Value("S1")}, {"Sup_name", db::Value("Supplier One")}});
        insertRow(company, "ivprod",
                  {{"Ivprod_line_code", db::Value("AB ")}, {"Ivprod_item_code", db::Value("X1")},
                   {"Ivprod_desc_1", db::Value("Widget")}, {"Ivprod_sales_accnt", account},
                   {"Ivprod_price1", db::Value(12.5)}});
    }

    // One window in one language; the (control, route) pairs that passed are added to `passed`.
    void sweep(QWidget* form, const std::string& where);
    // The fields of the page shown, swept.
    std::vector<QWidget*> sweepPage(QWidget* form, const std::string& where);
    // `counted`: the route was aimed at this field (a window that takes the focus elsewhere on the
    // way has the rule checked where the focus went, without counting it).
    void check(QWidget* field, const char* route, const std::string& where, bool counted);
    void sweepGrid(QAbstractItemView* grid, const std::string& where);
    void refuse(QWidget* form, const std::vector<QWidget*>& fields, const std::string& where);
    void saveAndReadBack(QWidget* form, const std::vector<QWidget*>& fields, const std::string& where);

    ui::ScriptedResponder responder;
    class WindowWatch* watch_ = nullptr;
    bool edited_ = false; // the window opened a stored record by Edit
    int passed = 0; // (control, route) pairs: field routes, grid cells, refusals, saved values
    int refused = 0;
    int stored = 0;
    std::set<std::string> visited;
    std::set<std::string> missed; // fields a route did not reach: the window took the focus elsewhere
};

// A window whose list the sweep closed is made active again, as the user's next click would.
void keepActive(QWidget* window)
{
    if (QApplication::activeWindow() != window)
        activate(window);
}

// What an entry window takes first, before its other fields open: a kind of document (a key), the
// client or supplier (its field and code).
struct FirstSteps {
    Qt::Key kind;
    const char* field;
    const char* code;
};
const std::map<std::string, FirstSteps> firstSteps = {
    {"dw45", {Qt::Key_unknown, "Tamboreldbedit1", "C1"}},
    {"dw46", {Qt::Key_unknown, "Client_code_edit", "C1"}},
    {"kv44", {Qt::Key_unknown, "Tamboreldbedit1", "S1"}},
    {"kv45", {Qt::Key_unknown, "Client_code_edit", "S1"}},
    {"mz42", {Qt::Key_I, "Client_code", "C1"}},
};

// The window opens for typing as a user opens it: Edit on the record shown, or Insert when there is
// none to edit; an entry window takes its client or supplier first. Whether a stored record was
// opened by Edit.
bool openForTyping(QWidget* form, const std::string& code)
{
    bool edited = false;
    if (QWidget* navigator = form->findChild<QWidget*>("DBNavigator1")) {
        auto* edit = navigator->findChild<QToolButton*>("nbEdit");
        auto* insert = navigator->findChild<QToolButton*>("nbInsert");
        edited = edit && edit->isVisible() && edit->isEnabled();
        if (edited)
            edit->click();
        else if (insert && insert->isVisible() && insert->isEnabled())
            insert->click();
        kit::test::settle();
    }
    if (const auto first = firstSteps.find(code); first != firstSteps.end()) {
        if (first->second.kind != Qt::Key_unknown)
            kit::test::pressKey(first->second.kind);
        typeInto(child<QWidget>(form, first->second.field), first->second.code);
        kit::test::pressKey(Qt::Key_Tab);
    }
    return edited;
}

void EntrySweep::check(QWidget* field, const char* route, const std::string& where, bool counted)
{
    const std::string at = where + " " + nameOf(field) + " by " + route;
    const QString before = shownText(field);
    const size_t told = responder.requests().size();
    const bool selected = selectedText(field) == before;
    EXPECT_TRUE(selected) << at << ": selected '" << selectedText(field).toStdString() << "' of '" << before.toStdString() << "'";
    bool replaced = true;
    if (typeable(before)) {
        kit::test::typeKeys(before);
        replaced = shownText(field) == before;
        EXPECT_TRUE(replaced) << at << ": typed '" << before.toStdString() << "', shows '" << shownText(field).toStdString() << "'";
    }
    const bool quiet = responder.requests().size() == told;
    EXPECT_TRUE(quiet) << at << ": " << responder.requests().back().text.toStdString();
    if (!counted)
        return;
    passed += selected && replaced && quiet;
    visited.insert(nameOf(field));
}

void EntrySweep::sweep(QWidget* form, const std::string& where)
{
    edited_ = openForTyping(form, GetParam());
    // Each page of the window in turn: the fields of the pages not shown are no tab stops.
    auto* pages = form->findChild<QTabWidget*>();
    const int pageCount = pages && pages->isVisible() ? pages->count() : 1;
    std::vector<QWidget*> firstPage;
    for (int page = 0; page < pageCount && form->isVisible(); ++page) {
        if (pages && pages->isVisible()) {
            if (!pages->isTabEnabled(page))
                continue;
            pages->setCurrentIndex(page);
            kit::test::settle();
        }
        const std::vector<QWidget*> fields = sweepPage(form, where);
        if (page == 0)
            firstPage = fields;
    }
    // An entry with lines (a journal entry, a cheque) is saved whole, once balanced: not here. A new
    // record (a file with none to edit) needs its key first.
    if (edited_ && form->isVisible() && !notSaved.count(GetParam()) && dynamic_cast<kit::TMaintenanceForm*>(form)
        && !dynamic_cast<kit::THeaderNavigatorForm*>(form)) {
        if (pages && pages->isVisible())
            pages->setCurrentIndex(0);
        kit::test::settle();
        saveAndReadBack(form, firstPage, where);
    }
}

std::vector<QWidget*> EntrySweep::sweepPage(QWidget* form, const std::string& where)
{
    std::vector<QWidget*> fields;
    std::vector<QAbstractItemView*> grids;
    const std::vector<QWidget*> stops = tabStops(form);
    for (QWidget* w : stops) {
        if (auto* grid = qobject_cast<QAbstractItemView*>(w))
            grids.push_back(grid);
        else if (kit::entryControl(w) == w && !inGrid(w))
            fields.push_back(w);
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        QWidget* field = fields[i];
        const auto stop = std::find(stops.begin(), stops.end(), field) - stops.begin();
        QWidget* before = stops[size_t((stop + stops.size() - 1) % stops.size())];
        QWidget* after = stops[size_t((stop + 1) % stops.size())];
        const struct {
            const char* name;
            QWidget* from; // the tab stop the route starts at
            std::function<void()> enter;
        } routes[] = {
            {"Tab", before, [] { kit::test::pressKey(Qt::Key_Tab); }},
            {"Shift+Tab", after, [] { kit::test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier); }},
            {"click", after,
             [field] {
                 QWidget* target = clickTarget(field);
                 QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(4, target->height() / 2));
                 kit::test::settle();
             }},
            {"program", after,
             [field] {
                 field->setFocus(Qt::OtherFocusReason);
                 kit::test::settle();
             }},
        };
        for (const auto& route : routes) {
            if (!form->isVisible() || !field->isVisible() || !field->isEnabled() || inGrid(route.from)
                || !route.from->isEnabled())
                continue;
            keepActive(form);
            route.from->setFocus(Qt::OtherFocusReason);
            kit::test::settle();
            route.enter();
            QWidget* reached = kit::entryControl(QApplication::focusWidget());
            // Tab and Shift+Tab follow the window's own order; a window that takes the focus
            // elsewhere on the way is checked where the focus went.
            if (reached && reached->window() == form && !inGrid(reached))
                check(reached, route.name, where, reached == field);
            if (reached != field)
                missed.insert(nameOf(field) + " by " + route.name);
        }
    }
    for (QAbstractItemView* grid : grids)
        sweepGrid(grid, where);
    refuse(form, fields, where);
    return fields;
}

// Each editable column of the grid's current row, opened by F2, by a typed character and by a click
// into the current cell.
void EntrySweep::sweepGrid(QAbstractItemView* grid, const std::string& where)
{
    QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0 || !grid->isEnabled())
        return;
    const int row = std::max(grid->currentIndex().row(), 0);
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex cell = model->index(row, column);
        if (!(model->flags(cell) & Qt::ItemIsEditable) || grid->visualRect(cell).width() <= 0)
            continue;
        const std::string at = where + " " + nameOf(grid) + "[" + model->headerData(column, Qt::Horizontal).toString().toStdString() + "]";
        const QString shown = cell.data(Qt::DisplayRole).toString();
        const struct {
            const char* name;
            std::function<void()> open;
        } routes[] = {
            {"F2", [] { kit::test::pressKey(Qt::Key_F2); }},
            {"typing", [&] { kit::test::typeKeys(shown); }},
            {"click",
             [&] {
                 // A click in the current cell opens it once no second click can make it a double
                 // click; a row read again after the last cell was stored is made current by a
                 // first click.
                 const auto opened = [&] {
                     QWidget* focus = QApplication::focusWidget();
                     return focus && focus != grid && grid->isAncestorOf(focus);
                 };
                 for (int click = 0; click < 2 && !opened(); ++click) {
                     QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
                     (void)QTest::qWaitFor(opened, QApplication::doubleClickInterval() + 300);
                 }
             }},
        };
        auto* kitGrid = qobject_cast<kit::TTamborelDBGrid*>(grid);
        for (const auto& route : routes) {
            const bool typing = std::string(route.name) == "typing";
            if (typing && !typeable(shown))
                continue;
            keepActive(grid->window());
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(cell);
            kit::test::settle();
            const size_t listsBefore = watch_->strays.size();
            route.open();
            // F2 in a column with a list opens the list, not the cell.
            if (watch_->strays.size() != listsBefore)
                continue;
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            const size_t told = responder.requests().size();
            if (!editor || !grid->isAncestorOf(editor)) {
                ADD_FAILURE() << at << " by " << route.name << ": no cell editor; focus on "
                              << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " "
                              << nameOf(QApplication::focusWidget()) << " state " << grid->isEnabled() << " rows " << model->rowCount()
                              << " current " << grid->currentIndex().row() << "," << grid->currentIndex().column();
                continue;
            }
            bool ok = true;
            if (typing) {
                ok = editor->text() == shown;
            } else {
                ok = editor->selectedText() == editor->text();
                if (ok && typeable(shown)) {
                    kit::test::typeKeys(editor->text());
                    ok = editor->text() == shown;
                }
            }
            EXPECT_TRUE(ok) << at << " by " << route.name << ": shows '" << editor->text().toStdString() << "'";
            // The cell is stored as leaving it stores it (a window may keep Escape from a row).
            if (kitGrid)
                kitGrid->StoreOpenCell();
            else
                kit::test::pressKey(Qt::Key_Escape);
            const bool quiet = responder.requests().size() == told;
            EXPECT_TRUE(quiet) << at << " by " << route.name;
            passed += ok && quiet;
        }
        visited.insert(at.substr(where.size() + 1));
    }
}

// A number, a date or a code field given what is no such value (a kit data edit of a number, date or
// short text field, or a plain edit showing a number): where the window refuses it, the field has the focus back with
// its text selected, to be typed over, and the reason was told once.
void EntrySweep::refuse(QWidget* form, const std::vector<QWidget*>& fields, const std::string& where)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9 .,]*$"));
    for (QWidget* w : fields) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() || !form->isVisible())
            continue;
        auto* dataEdit = qobject_cast<kit::TTamborelDBEdit*>(edit);
        db::Field* field = dataEdit ? dataEdit->Field() : nullptr;
        const bool date = field && field->type() == db::FieldType::Date;
        // A short text field may be a code that must exist (a salesrep, a territory).
        const bool code = field && field->type() == db::FieldType::String && field->size() > 0 && field->size() <= 6;
        if (field ? !date && !code && !db::holdsNumber(field->type()) : !number.match(edit->text()).hasMatch())
            continue;
        const QString original = edit->text();
        const size_t told = responder.requests().size();
        keepActive(form);
        edit->setFocus(Qt::OtherFocusReason);
        kit::test::settle();
        // A window that keeps the focus elsewhere until a field before this one is filled.
        if (QApplication::focusWidget() != edit || responder.requests().size() != told)
            continue;
        kit::test::typeKeys(date ? QStringLiteral("31023026") : code ? QStringLiteral("ZZZ").left(field->size()) : QStringLiteral("4x"));
        kit::test::pressKey(Qt::Key_Tab);
        const std::string at = where + " " + nameOf(edit) + " refused";
        if (responder.requests().size() == told) {
            // The window takes it (a date it completes, a text field): back to what it held.
            keepActive(form);
            edit->setFocus(Qt::OtherFocusReason);
            kit::test::settle();
            if (typeable(original))
                kit::test::typeKeys(original);
            continue;
        }
        const bool once = responder.requests().size() == told + 1;
        const bool back = QApplication::focusWidget() == edit && edit->selectedText() == edit->text();
        EXPECT_TRUE(once) << at << ": told " << responder.requests().size() - told << " times";
        EXPECT_TRUE(back) << at << ": focus on " << nameOf(QApplication::focusWidget()) << ", selected '"
                          << edit->selectedText().toStdString() << "' of '" << edit->text().toStdString() << "'";
        passed += once && back;
        refused += once && back;
        // Back to what it held.
        kit::test::typeKeys(original);
        if (!typeable(original))
            kit::test::pressKey(Qt::Key_Escape);
    }
}

// The names and amounts typed into a maintenance window are saved with the record and read back
// from its table.
void EntrySweep::saveAndReadBack(QWidget* form, const std::vector<QWidget*>& fields, const std::string& where)
{
    if (!form->isVisible())
        return;
    struct Typed {
        std::filesystem::path folder;
        std::string table;
        std::string field;
        db::Value value;
    };
    std::vector<Typed> typed;
    int count = 0;
    for (QWidget* w : fields) {
        auto* edit = qobject_cast<kit::TTamborelDBEdit*>(w);
        db::Field* field = edit ? edit->Field() : nullptr;
        if (!field || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly())
            continue;
        const bool name = field->type() == db::FieldType::String && field->size() >= 10;
        const bool amount = field->type() == db::FieldType::Money;
        if (!name && !amount)
            continue;
        const QString text = name ? QStringLiteral("Zq %1 %2").arg(where.substr(where.size() - 3, 2).c_str()).arg(++count)
                                  : QStringLiteral("%1.25").arg(++count);
        const size_t told = responder.requests().size();
        const QString original = edit->text();
        edit->setFocus(Qt::OtherFocusReason);
        kit::test::settle();
        kit::test::typeKeys(text.left(field->size() > 0 ? field->size() : text.size()));
        kit::test::pressKey(Qt::Key_Tab);
        if (responder.requests().size() != told) {
            // A value this field refuses (a code that must exist): back to what it held.
            edit->setFocus(Qt::OtherFocusReason);
            kit::test::settle();
            kit::test::typeKeys(original);
            continue;
        }
        const std::string fieldName = field->name();
        const std::string table = QString::fromStdString(fieldName.substr(0, fieldName.find('_'))).toLower().toStdString();
        typed.push_back({edit->DataSource()->dataset()->database().path(), table, fieldName,
                         name ? db::Value(text.left(field->size()).toStdString()) : db::Value(db::Money::fromText(text.toStdString()))});
    }
    const size_t told = responder.requests().size();
    navigate(form, "nbPost");
    ASSERT_EQ(responder.requests().size(), told)
        << where << " save refused: " << responder.requests().back().text.toStdString();
    for (const Typed& t : typed) {
        bool found = false;
        for (const RowValues& row : rows(t.folder, t.table))
            found = found || (row.count(t.field) && row.at(t.field).toText() == t.value.toText());
        EXPECT_TRUE(found) << where << " " << t.field << " = " << t.value.toText() << " not stored";
        passed += found;
        stored += found;
    }
}

TEST_P(EntrySweep, EveryFieldReachedByAnyRouteTakesWhatIsTyped)
{
    const std::string& code = GetParam();
    if (const auto reason = unreachable.find(code); reason != unreachable.end())
        GTEST_SKIP() << reason->second;
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        const std::string where = code + (language == l10n::French ? " (fr)" : " (en)");
        WindowWatch watch([&](QWidget* form) { sweep(form, where); });
        watch_ = &watch;
        runModule(code.c_str());
        EXPECT_TRUE(watch.shown()) << where << ": no window";
        for (const std::string& list : watch.strays)
            EXPECT_EQ(list, "PickRowDialog") << where << ": a window the sweep did not open";
    }
    // A message is told once the focus has moved, never from inside the move.
    for (const ui::DialogRequest& request : responder.requests())
        EXPECT_FALSE(request.duringFocusChange) << code << ": told from inside a focus change: " << request.text.toStdString();
    std::string list;
    for (const std::string& control : visited)
        list += " " + control;
    EXPECT_FALSE(visited.empty()) << code << ": no field swept";
    std::cout << "[ sweep    ] " << code << ": " << visited.size() << " controls, " << passed
              << " (control, route) pairs passed (" << refused << " refusals, " << stored << " values saved), "
              << missed.size() << " not reached:" << list << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Menus, EntrySweep, ::testing::ValuesIn(entryWindows()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace tamdesk::test
