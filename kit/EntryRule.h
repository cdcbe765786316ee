#pragma once
// The entry rule of every module window, kept in one place for every editable control whatever
// class it is (the kit's edits, plain line edits, spin boxes, editable combos, memos and the cell
// editors of grids; a rich text, a page being written, keeps its caret):
// - a one-line field that takes the focus has its whole text selected, so that what is typed
//   replaces it, whatever moved the focus there: Tab, Shift+Tab, Enter, Down or Up, a click, the
//   program (after Insert, Edit, a refusal, a lookup);
// - the click that enters a field leaves that selection (the press would otherwise put the caret
//   under the mouse); a click into the field that already has the focus places the caret, so that
//   one character can be put right; a double click selects the whole text again;
// - a memo holds a note of several lines and is never selected whole: the keyboard or the program
//   bringing the focus puts the caret at the end of the note, a click puts it where the mouse is,
//   a double click selects a word; Tab and Shift+Tab leave it as they leave every other field.
// A popup or a menu giving the focus back (a context menu, a completer), or the window becoming
// active again (after a message, a list, another window), leaves the selection and the caret as the
// user left them; a one-line field whose text the program changed while a modal window was over
// its own (what a lookup's list gave back) has it selected whole, as the program's value it is.
class QWidget;

namespace tamdesk::kit {

// Keeps the rule for the rest of the process: the launcher installs it as it starts, before its
// first dialog, and a module instance again for the processes that run modules alone (tests);
// later calls do nothing.
void keepEntryRule();

// The editable text control that `widget` is or is the inner part of (a spin box's or combo's
// line edit, a memo's viewport); nullptr for anything else and for a read-only control.
QWidget* entryControl(QWidget* widget);

// Selects the whole text of a one-line entry control: for the program to use where the focus stays
// in the field (a refusal of the field that still has the focus). A memo keeps its caret.
void selectWholeText(QWidget* field);

} // namespace tamdesk::kit
