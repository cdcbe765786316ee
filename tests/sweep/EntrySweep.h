#pragma once
// The typing sweep's fixture: a small company with what every window of the option menus needs to
// take a value (clients, suppliers, products, territories, open invoices, a purchase on the list of
// cheques), and the steps a user takes in a window, each checked where the window puts the user.
#include "ModuleFixture.h"
#include "SweepLists.h"
#include "SweepValues.h"

#include "ui/DialogResponder.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QAbstractItemView;
class QWidget;

namespace tamdesk::kit {
class TTamborelDBGrid;
}

namespace tamdesk::test {

class WindowWatch;

// What the sweep counts in one window, both languages together.
struct SweepCount {
    int pairs = 0; // (control, route) pairs that passed: fields, cells, lines, refusals, saves
    int refused = 0;
    int stored = 0;
    std::set<std::string> visited;
    std::set<std::string> missed; // (control, route) that did not reach its control, listed ones included
    std::set<std::string> unsaved; // "(language) reason" an entry's save gave for refusing it
};

class EntrySweep : public ModuleFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override;

    // The sweep of one window in English, then in French, and its closing after a refused value.
    void sweepBothLanguages(const std::string& code);
    // One window in one language.
    void sweep(QWidget* form, const std::string& where);
    // The window opens for typing as a user opens it; the focus it sets itself is checked there.
    void openForTyping(QWidget* form, const std::string& where);
    std::vector<QWidget*> sweepPage(QWidget* form, const std::string& where);
    void sweepField(QWidget* form, QWidget* field, const std::vector<QWidget*>& stops, const std::string& where);
    // The field has the focus by `route`: its text is selected whole and a different value typed
    // over it stays in it and shows as typed.
    bool typeOver(QWidget* field, const std::string& at);
    // The note has the focus by a route with nothing selected and its caret at `caret`: a line typed
    // there goes in at the caret, the note's earlier lines kept around it.
    bool typeIntoNote(QWidget* memo, int caret, const std::string& at);
    void secondClickAndBack(QWidget* form, QWidget* field, const std::string& where);
    void doubleClickSelects(QWidget* form, QWidget* field, const std::string& where);
    void tabOutOfMemo(QWidget* form, QWidget* memo, const std::string& where);

    void sweepGrid(kit::TTamborelDBGrid* grid, const std::string& where);
    // A line added by `key` ("+", "Down" on the last line, "Insert"): one more line, the keys in it.
    bool addLine(kit::TTamborelDBGrid* grid, const std::string& key, const std::string& where);
    void typeIntoCells(kit::TTamborelDBGrid* grid, int row, const std::string& where);
    bool typeIntoCell(kit::TTamborelDBGrid* grid, int row, int column, const char* route, const std::string& where);
    void pickFromList(kit::TTamborelDBGrid* grid, int row, const std::string& where);
    void upDownEnter(kit::TTamborelDBGrid* grid, const std::string& where);
    void tabOffLastCell(kit::TTamborelDBGrid* grid, const std::string& where);
    void refuseInCells(kit::TTamborelDBGrid* grid, const std::string& where);
    FieldKind cellKind(kit::TTamborelDBGrid* grid, int column) const;
    FieldKind kindFor(QWidget* field) const;
    // A value the field must refuse: the window's own rule's where one is listed, else by its kind.
    QString refusedFor(QWidget* field) const;

    void refuse(QWidget* form, const std::vector<QWidget*>& fields, const std::string& where);
    void save(QWidget* form, const std::string& where);
    void complete(QWidget* form, const Completion& step, const std::string& where);
    // Opens the window again and types a refused value, then closes it `way`.
    void closeAfterRefusal(const char* way);

    // Whether a (control, route) that landed elsewhere fails: not when the sweep lists it.
    void missed(const std::string& control, const std::string& route, const std::string& where,
                const std::string& landed);

    ui::ScriptedResponder responder;
    WindowWatch* watch_ = nullptr;
    Known known;
    SweepCount count;
    bool edited_ = false; // the window opened a stored record by Edit
    // The last value typed into each data field of the window, checked in its table once saved.
    std::map<QWidget*, QString> lastTyped_;
};

// Where the keys typed next go: the field's name, or the grid's name with its line and column.
std::string placeOf(QWidget* focus);
std::string nameOf(const QWidget* widget);
bool inGrid(QWidget* widget);
// A window whose list or question closed is made active again, as the user's next click makes it.
void keepActive(QWidget* window);
kit::TTamborelDBGrid* gridOf(QWidget* widget);

} // namespace tamdesk::test
