#pragma once
// What the sweep knows of particular windows: the ones it cannot open, the ones whose record it
// does not save, what an entry window takes first, and the (window, control, route) that do not
// reach their control by design, each with the reason.
#include <Qt>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tamdesk::test {

// Windows of the option menus that this sweep cannot open on the small company, and why.
extern const std::map<std::string, const char*> unreachableWindows;

// Maintenance windows whose record the sweep does not save, and why.
extern const std::map<std::string, const char*> notSaved;

// What an entry window takes first, before its other fields open: a kind of document (a key), the
// client or supplier (its field and code).
struct FirstSteps {
    Qt::Key kind;
    const char* field;
    const char* code;
};
extern const std::map<std::string, FirstSteps> firstSteps;

// Windows whose sweep starts a new record by Insert though a stored one could be edited, and why.
extern const std::map<std::string, const char*> byInsert;

// Plain edits ("window control") that are typed for a stored field, by its name.
extern const std::map<std::string, std::string> standsFor;

// Grids ("window grid") whose lines are fixed: no line is added to them, and why.
extern const std::map<std::string, const char*> fixedLines;

// Grids ("window grid") where a pick from the list adds a line rather than fills the one it was
// opened from, and why.
extern const std::map<std::string, const char*> pickAppends;

// The windows a window opens of its own, by object name: the lists it opens by F2, a double click
// or a "..." button, and the payment window of an invoice's Accept.
extern const std::set<std::string> listWindows;

// Fields ("window field") whose typed value another field's rule replaces before the save, and why.
extern const std::map<std::string, const char*> notStored;

// Notes ("window note") that are no stored field's own and the field their window's save writes
// them into.
extern const std::map<std::string, std::string> notesStoredIn;

// A cell of a line, or a field (no grid), typed before an entry window's save, so that the save
// takes the entry.
struct Completion {
    const char* grid;
    int row;
    const char* field;
    const char* text; // "%L" stands for the language's code, where each language's entry needs its own
};
extern const std::map<std::string, std::vector<Completion>> completions;

// Values ("window field") a window's own rule refuses, where the field's kind refuses nothing.
extern const std::map<std::string, const char*> refusedValues;

// "window control route" (route: Tab, Shift+Tab, Enter, click, second click, double click, back,
// Tab in memo) that does not land on its control, and why; anything else that lands elsewhere fails.
// A double click listed opens the control's list: the sweep checks that one opens.
extern const std::map<std::string, const char*> elsewhereByDesign;

// The reason a (window, control, route) lands elsewhere by design, or nullptr.
const char* byDesign(const std::string& window, const std::string& control, const std::string& route);

} // namespace tamdesk::test
