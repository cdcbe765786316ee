#pragma once
// The entry rule of every module window, kept in one place for every editable control whatever
// class it is (the kit's edits, plain line edits, spin boxes, editable combos, memos and the cell
// editors of grids; a rich text, a page being written, keeps its caret):
// - a field that takes the focus has its whole text selected, so that what is typed replaces it,
//   whatever moved the focus there: Tab, Shift+Tab, Enter, Down or Up, a click, the program (after
//   Insert, Edit, a refusal, a lookup), the window becoming active again;
// - the click that enters a field leaves that selection (the press would otherwise put the caret
//   under the mouse); a click into the field that already has the focus places the caret, so that
//   one character can be put right.
// A popup or a menu giving the focus back (a context menu, a completer) leaves the text as it was,
// and so does another window giving it back to a memo.
class QWidget;

namespace tamdesk::kit {

// Keeps the rule for the rest of the process, from the first module started; later calls do
// nothing.
void keepEntryRule();

// The editable text control that `widget` is or is the inner part of (a spin box's or combo's
// line edit, a memo's viewport); nullptr for anything else and for a read-only control.
QWidget* entryControl(QWidget* widget);

// Selects the whole text of an entry control: for the program to use where the focus stays in the
// field (a refusal of the field that still has the focus).
void selectWholeText(QWidget* field);

} // namespace tamdesk::kit
