// The fields of a window, each reached as a user reaches it and typed over with a value that
// differs from the one it shows.
#include "EntrySweep.h"
#include "SweepLists.h"
#include "WindowWatch.h"

#include "FieldLook.h"
#include "Typing.h"

#include "kit/EntryRule.h"
#include "kit/HeaderNavigatorForm.h"
#include "kit/MaintenanceForm.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"

#include "l10n/Formatter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace tamdesk::test {
namespace {

using kit::test::clickTarget;
using kit::test::selectedText;
using kit::test::shownText;

bool isTabStop(QWidget* widget, QWidget* form)
{
    return widget->window() == form && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
           && widget->isVisible() && !widget->focusProxy();
}

std::vector<QWidget*> tabStops(QWidget* form)
{
    std::vector<QWidget*> stops;
    for (QWidget* w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain())
        if (isTabStop(w, form))
            stops.push_back(w);
    return stops;
}

// A stop the Enter walk halts on: a field, a list, a check box.
bool walkStop(QWidget* w)
{
    return kit::entryControl(w) == w || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w);
}


// The point of a field's text in the middle of character `position`, in the widget a click lands
// on.
QPoint pointAt(QWidget* field, int position)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(position);
        // A line scrolled out of the note's view is scrolled back first, as a user scrolls to it.
        if (!memo->viewport()->rect().contains(memo->cursorRect(cursor).center()))
            memo->verticalScrollBar()->setValue(cursor.block().firstLineNumber());
        return memo->cursorRect(cursor).center() + QPoint(2, 0);
    }
    auto* line = qobject_cast<QLineEdit*>(clickTarget(field));
    if (!line)
        return {4, clickTarget(field)->height() / 2};
    const int y = line->height() / 2;
    int from = -1;
    for (int x = 0; x < line->width(); ++x) {
        const int at = line->cursorPositionAt({x, y});
        if (at > position)
            return {from < 0 ? x : (from + x) / 2, y};
        if (at == position && from < 0)
            from = x;
    }
    return {line->width() - 4, y};
}

// A letter or digit near the middle of a text, where a double click lands in a word.
int middleOf(const QString& text)
{
    const int middle = int(text.size()) / 2;
    for (int offset = 0; offset < text.size(); ++offset)
        for (int at : {middle + offset, middle - offset})
            if (at >= 0 && at < text.size() && text[at].isLetterOrNumber())
                return at;
    return middle;
}

int caretOf(QWidget* field)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        return memo->textCursor().position();
    if (auto* line = qobject_cast<QLineEdit*>(clickTarget(field)))
        return line->cursorPosition();
    return -1;
}

int caretAt(QWidget* field, QPoint point)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        return memo->cursorForPosition(point).position();
    if (auto* line = qobject_cast<QLineEdit*>(clickTarget(field)))
        return line->cursorPositionAt(point);
    return -1;
}

// Where the caret of a field goes for a click in the middle of character `position`.
int clickedAt(QWidget* field, int position)
{
    return caretAt(field, pointAt(field, position));
}

// The word a double click at `position` takes: the run of characters around it up to a blank.
QString wordAt(const QString& text, int position)
{
    int from = std::min<int>(position, int(text.size()) - 1);
    int to = from;
    while (from > 0 && !text[from - 1].isSpace())
        --from;
    while (to < text.size() && !text[to].isSpace())
        ++to;
    return text.mid(from, to - from);
}

bool isMemo(QWidget* field)
{
    return qobject_cast<QPlainTextEdit*>(field) != nullptr;
}

// A note as a failure line shows it: its line breaks written out (a selection ends its lines with a
// paragraph separator).
std::string oneLine(QString note)
{
    for (const QChar lineEnd : {QChar(u'\n'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        note.replace(lineEnd, QStringLiteral("\\n"));
    return note.toStdString();
}

} // namespace

FieldKind EntrySweep::kindFor(QWidget* field) const
{
    const auto named = standsFor.find(GetParam() + " " + nameOf(field));
    return kindOf(field, known, named == standsFor.end() ? std::string() : named->second);
}

QString EntrySweep::refusedFor(QWidget* field) const
{
    const auto listed = refusedValues.find(GetParam() + " " + nameOf(field));
    return listed != refusedValues.end() ? QString::fromUtf8(listed->second) : refusedValue(kindFor(field));
}

void EntrySweep::missed(const std::string& control, const std::string& route, const std::string& where,
                        const std::string& landed)
{
    count.missed.insert(control + " by " + route);
    if (byDesign(GetParam(), control, route))
        return;
    ADD_FAILURE() << where << " " << control << " by " << route << ": not reached, the keys go to " << landed;
}

bool EntrySweep::typeOver(QWidget* field, const std::string& at)
{
    const QString before = shownText(field);
    const std::string place = placeOf(QApplication::focusWidget());
    const size_t told = responder.requests().size();
    const bool whole = selectedText(field) == before;
    EXPECT_TRUE(whole) << at << ": selected '" << selectedText(field).toStdString() << "' of '" << before.toStdString()
                       << "', the keys typed go beside it";
    const FieldKind kind = kindFor(field);
    const QString value = differentValue(kind, before);
    if (!whole)
        kit::selectWholeText(field);
    for (int i = 0; i < value.size(); ++i) {
        kit::test::typeKeys(value.mid(i, 1));
        const std::string now = placeOf(QApplication::focusWidget());
        if (now != place) {
            ADD_FAILURE() << at << ": typing '" << value.toStdString() << "', the keys went from " << place << " to "
                          << now << " after '" << value.left(i + 1).toStdString() << "'";
            return false;
        }
    }
    const bool shows = showsTyped(shownText(field), value, kind.kind);
    EXPECT_TRUE(shows) << at << ": typed '" << value.toStdString() << "' over '" << before.toStdString() << "', shows '"
                       << shownText(field).toStdString() << "'";
    const bool quiet = responder.requests().size() == told;
    EXPECT_TRUE(quiet) << at << ": told '" << responder.requests().back().text.toStdString() << "' while typing '"
                       << value.toStdString() << "'";
    if (auto* edit = qobject_cast<kit::TTamborelDBEdit*>(field); edit && edit->Field() && shows)
        lastTyped_[field] = value;
    return whole && shows && quiet;
}

bool EntrySweep::typeIntoNote(QWidget* memo, int caret, const std::string& at)
{
    const QString before = shownText(memo);
    const std::string place = placeOf(QApplication::focusWidget());
    const size_t told = responder.requests().size();
    const bool placed = selectedText(memo).isEmpty() && caretOf(memo) == caret;
    EXPECT_TRUE(placed) << at << ": selected '" << oneLine(selectedText(memo)) << "', caret at " << caretOf(memo)
                        << " of the note '" << oneLine(before) << "', meant at " << caret;
    // A line of its own where the note keeps Enter for its lines (a maintenance window's; elsewhere
    // Enter goes on to the next field), words beside the others where it does not.
    const QString apart = dynamic_cast<kit::TMaintenanceForm*>(memo->window()) ? QStringLiteral("\n") : QStringLiteral(" ");
    const QString typed = (caret > 0 ? apart : QString()) + differentValue(kindFor(memo), before)
                          + (caret < before.size() ? apart : QString());
    for (int i = 0; i < typed.size(); ++i) {
        if (typed[i] == u'\n')
            kit::test::pressKey(Qt::Key_Return);
        else
            kit::test::typeKeys(typed.mid(i, 1));
        if (const std::string now = placeOf(QApplication::focusWidget()); now != place) {
            ADD_FAILURE() << at << ": typing '" << oneLine(typed) << "' into the note, the keys went from " << place
                          << " to " << now << " after '" << oneLine(typed.left(i + 1)) << "'";
            return false;
        }
    }
    const QString meant = before.left(caret) + typed + before.mid(caret);
    const bool kept = shownText(memo) == meant;
    EXPECT_TRUE(kept) << at << ": typed '" << oneLine(typed) << "' at " << caret << " of the note '" << oneLine(before)
                      << "', it shows '" << oneLine(shownText(memo)) << "'";
    const bool quiet = responder.requests().size() == told;
    EXPECT_TRUE(quiet) << at << ": told '" << responder.requests().back().text.toStdString() << "' while typing into the note";
    if (kept)
        lastTyped_[memo] = meant;
    return placed && kept && quiet;
}

void EntrySweep::sweep(QWidget* form, const std::string& where)
{
    openForTyping(form, where);
    auto* pages = form->findChild<QTabWidget*>();
    const int pageCount = pages && pages->isVisible() ? pages->count() : 1;
    for (int page = 0; page < pageCount && form->isVisible(); ++page) {
        if (pages && pages->isVisible()) {
            if (!pages->isTabEnabled(page))
                continue;
            pages->setCurrentIndex(page);
            kit::test::settle();
        }
        sweepPage(form, where);
    }
    if (form->isVisible())
        save(form, where);
}

void EntrySweep::openForTyping(QWidget* form, const std::string& where)
{
    lastTyped_.clear();
    edited_ = false;
    if (QWidget* navigator = form->findChild<QWidget*>("DBNavigator1")) {
        auto* edit = navigator->findChild<QToolButton*>("nbEdit");
        auto* insert = navigator->findChild<QToolButton*>("nbInsert");
        if (byInsert.count(GetParam()))
            edit = nullptr;
        QToolButton* button = edit && edit->isVisible() && edit->isEnabled() ? edit
                              : insert && insert->isVisible() && insert->isEnabled() ? insert
                                                                                      : nullptr;
        if (button) {
            edited_ = button == edit;
            kit::test::click(button, button->rect().center());
            // The window puts the user in its first field, ready to be typed over.
            QWidget* focus = QApplication::focusWidget();
            QWidget* field = kit::entryControl(focus);
            const std::string at = where + " after " + (edited_ ? "Edit" : "Insert");
            // A page being written (a statement's rich text) keeps its caret: it is typed where it is.
            auto* page = qobject_cast<QTextEdit*>(focus);
            if (page && !page->isReadOnly())
                ++count.pairs;
            else if (!field || field->window() != form)
                ADD_FAILURE() << at << ": the keys go to " << placeOf(focus) << ", which takes no typing";
            else if (isMemo(field))
                count.pairs += typeIntoNote(field, int(shownText(field).size()), at + " in " + nameOf(field));
            else if (!inGrid(field) && typeOver(field, at + " in " + nameOf(field)))
                ++count.pairs;
        }
    }
    if (const auto first = firstSteps.find(GetParam()); first != firstSteps.end()) {
        if (first->second.kind != Qt::Key_unknown)
            kit::test::pressKey(first->second.kind);
        typeInto(child<QWidget>(form, first->second.field), first->second.code);
        kit::test::pressKey(Qt::Key_Tab);
    }
}

std::vector<QWidget*> EntrySweep::sweepPage(QWidget* form, const std::string& where)
{
    std::vector<QWidget*> fields;
    std::vector<kit::TTamborelDBGrid*> grids;
    const std::vector<QWidget*> stops = tabStops(form);
    for (QWidget* w : stops) {
        if (auto* grid = qobject_cast<kit::TTamborelDBGrid*>(w))
            grids.push_back(grid);
        else if (kit::entryControl(w) == w && !inGrid(w))
            fields.push_back(w);
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && (button->text() == "..." || button->text() == u"\u2026"))
            ADD_FAILURE() << where << " " << nameOf(button) << ": Tab stops on the '...' button";
    }
    for (QWidget* field : fields)
        if (form->isVisible() && field->isVisible() && field->isEnabled())
            sweepField(form, field, stops, where);
    for (kit::TTamborelDBGrid* grid : grids)
        if (form->isVisible() && grid->isVisible())
            sweepGrid(grid, where);
    refuse(form, fields, where);
    return fields;
}

void EntrySweep::sweepField(QWidget* form, QWidget* field, const std::vector<QWidget*>& stops, const std::string& where)
{
    const auto stop = std::find(stops.begin(), stops.end(), field) - stops.begin();
    QWidget* before = stops[size_t((stop + stops.size() - 1) % stops.size())];
    QWidget* after = stops[size_t((stop + 1) % stops.size())];
    QWidget* walkFrom = nullptr;
    // Enter walks on from the field before this one in the window's order (a note keeps Enter for
    // its lines).
    for (auto back = stop - 1; back >= 0 && !walkFrom; --back)
        if (QWidget* w = stops[size_t(back)]; walkStop(w) && !isMemo(w))
            walkFrom = w;
    const bool walks = form->findChild<QWidget*>("DBNavigator1") != nullptr;
    const struct {
        const char* name;
        QWidget* from; // the control the route starts at
        std::function<void()> enter;
    } routes[] = {
        {"Tab", before, [] { kit::test::pressKey(Qt::Key_Tab); }},
        {"Shift+Tab", after, [] { kit::test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Enter", walks ? walkFrom : nullptr, [] { kit::test::pressKey(Qt::Key_Return); }},
        {"click", after, [field] { kit::test::click(clickTarget(field), pointAt(field, 0)); }},
    };
    const std::string name = nameOf(field);
    for (const auto& route : routes) {
        if (!route.from || !form->isVisible() || !field->isVisible() || !field->isEnabled() || inGrid(route.from)
            || !route.from->isEnabled() || (route.from == field))
            continue;
        keepActive(form);
        route.from->setFocus(Qt::OtherFocusReason);
        kit::test::settle();
        route.enter();
        QWidget* focus = QApplication::focusWidget();
        const std::string at = where + " " + name + " by " + route.name;
        if (kit::entryControl(focus) != field) {
            missed(name, route.name, where, placeOf(focus));
            continue;
        }
        count.visited.insert(name);
        const size_t told = responder.requests().size();
        // A note is added to over several visits, never typed over: the keyboard brings the caret to
        // its end, a click puts it where the mouse is.
        if (isMemo(field)) {
            const bool clicked = std::string(route.name) == "click";
            if (!typeIntoNote(field, clicked ? clickedAt(field, 0) : int(shownText(field).size()), at))
                continue;
        } else if (!typeOver(field, at)) {
            continue;
        }
        // The value typed is left for the next field as a user leaves it; the field Tab reaches is
        // ready to be typed over, whatever leaving this one wrote into it.
        kit::test::pressKey(Qt::Key_Tab);
        const bool taken = responder.requests().size() == told;
        EXPECT_TRUE(taken) << at << ": the value typed was refused on leaving: " << responder.requests().back().text.toStdString();
        count.pairs += taken;
        QWidget* next = kit::entryControl(QApplication::focusWidget());
        if (taken && next && next != field && next->window() == form && !inGrid(next) && !isMemo(next)) {
            const bool ready = selectedText(next) == shownText(next);
            EXPECT_TRUE(ready) << at << " then Tab: " << nameOf(next) << " has '" << selectedText(next).toStdString()
                               << "' of '" << shownText(next).toStdString() << "' selected";
            count.pairs += ready;
        }
    }
    if (!form->isVisible() || !field->isVisible() || !field->isEnabled())
        return;
    secondClickAndBack(form, field, where);
    doubleClickSelects(form, field, where);
    if (isMemo(field))
        tabOutOfMemo(form, field, where);
}

// A second click into the field places the caret where it lands, and the window made active again
// after another one leaves it there.
void EntrySweep::secondClickAndBack(QWidget* form, QWidget* field, const std::string& where)
{
    const QString text = shownText(field);
    if (text.size() < 2)
        return;
    const std::string name = nameOf(field);
    keepActive(form);
    kit::test::click(clickTarget(field), pointAt(field, 0));
    if (kit::entryControl(QApplication::focusWidget()) != field)
        return missed(name, "click", where, placeOf(QApplication::focusWidget()));
    const QPoint point = pointAt(field, int(text.size()) / 2);
    kit::test::click(clickTarget(field), point);
    const int expected = caretAt(field, point);
    const std::string at = where + " " + name + " by second click";
    const bool caret = selectedText(field).isEmpty() && caretOf(field) == expected;
    EXPECT_TRUE(caret) << at << ": selected '" << selectedText(field).toStdString() << "', caret at " << caretOf(field)
                       << " of '" << text.toStdString() << "', clicked at " << expected;
    count.pairs += caret;
    if (!caret)
        return;
    QWidget other;
    other.setObjectName("OtherWindow");
    other.resize(200, 100);
    kit::test::showWindow(&other);
    other.close();
    kit::test::showWindow(form);
    const std::string back = where + " " + name + " back from another window";
    const bool kept = kit::entryControl(QApplication::focusWidget()) == field && selectedText(field).isEmpty()
                      && caretOf(field) == expected;
    EXPECT_TRUE(kept) << back << ": the keys go to " << placeOf(QApplication::focusWidget()) << ", selected '"
                      << selectedText(field).toStdString() << "', caret at " << caretOf(field) << ", was at " << expected;
    count.pairs += kept;
    // A note is typed where its caret was left.
    if (kept && isMemo(field))
        count.pairs += typeIntoNote(field, expected, back);
}

// A double click takes the word under the mouse: the whole of an amount, a code or a date.
void EntrySweep::doubleClickSelects(QWidget* form, QWidget* field, const std::string& where)
{
    const QString text = shownText(field);
    if (text.trimmed().size() < 2 || isMemo(field))
        return;
    keepActive(form);
    const int position = middleOf(text);
    const size_t lists = watch_->strays.size();
    kit::test::doubleClick(clickTarget(field), pointAt(field, position));
    const std::string at = where + " " + nameOf(field) + " by double click";
    if (byDesign(GetParam(), nameOf(field), "double click")) {
        // A double click listed as opening the field's list opens it; the list gone and the window
        // active again, the field is ready to be typed over, whatever the list gave back.
        const bool opened = watch_->strays.size() > lists;
        EXPECT_TRUE(opened) << at << ": no list opens, the keys go to " << placeOf(QApplication::focusWidget());
        keepActive(form);
        const bool ready = kit::entryControl(QApplication::focusWidget()) != field || selectedText(field) == shownText(field);
        EXPECT_TRUE(ready) << at << ": the list gone, selected '" << selectedText(field).toStdString() << "' of '"
                           << shownText(field).toStdString() << "'";
        count.pairs += opened && ready;
        return;
    }
    if (kit::entryControl(QApplication::focusWidget()) != field)
        return missed(nameOf(field), "double click", where, placeOf(QApplication::focusWidget()));
    const QString word = wordAt(text, position).trimmed();
    const bool taken = selectedText(field).trimmed() == word || selectedText(field) == text;
    EXPECT_TRUE(taken) << at << ": selected '" << selectedText(field).toStdString() << "' of '" << text.toStdString() << "'";
    count.pairs += taken;
}

// Tab in a note leaves it for the next field, as everywhere else: no tab is typed into the note.
void EntrySweep::tabOutOfMemo(QWidget* form, QWidget* memo, const std::string& where)
{
    keepActive(form);
    kit::test::click(clickTarget(memo), pointAt(memo, 0));
    if (kit::entryControl(QApplication::focusWidget()) != memo)
        return;
    const QString before = shownText(memo);
    kit::test::pressKey(Qt::Key_Tab);
    const bool left = kit::entryControl(QApplication::focusWidget()) != memo && shownText(memo) == before;
    EXPECT_TRUE(left) << where << " " << nameOf(memo) << " Tab in the note: the keys go to "
                      << placeOf(QApplication::focusWidget()) << ", the note holds a tab: "
                      << shownText(memo).contains(u'\t');
    count.pairs += left;
}

// A number, a date or a code field given what is no such value: where the window refuses it, the
// field has the focus back with its text selected, to be typed over, and the reason was told once.
void EntrySweep::refuse(QWidget* form, const std::vector<QWidget*>& fields, const std::string& where)
{
    for (QWidget* w : fields) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() || !form->isVisible())
            continue;
        const FieldKind kind = kindFor(edit);
        const QString wrong = refusedFor(edit);
        if (wrong.isEmpty())
            continue;
        const size_t told = responder.requests().size();
        keepActive(form);
        kit::test::click(edit, pointAt(edit, 0));
        if (QApplication::focusWidget() != edit || responder.requests().size() != told)
            continue;
        kit::test::typeKeys(wrong);
        kit::test::pressKey(Qt::Key_Tab);
        const std::string at = where + " " + nameOf(edit) + " refused";
        if (responder.requests().size() == told) {
            // The window takes it (a date it completes, a code of a range): the next value typed over
            // it. A number field that holds letters, or a date that is none, is a value lost.
            // (A plain edit's number may be checked when the window uses it: it is not failed here.)
            const bool noDate = kind.kind == ValueKind::Date && !l10n::Formatter().parseDate(edit->text());
            const bool stored = qobject_cast<kit::TTamborelDBEdit*>(edit) && static_cast<kit::TTamborelDBEdit*>(edit)->Field();
            const bool listed = refusedValues.count(GetParam() + " " + nameOf(edit)) > 0;
            if (listed || noDate || (stored && (kind.kind == ValueKind::Number || kind.kind == ValueKind::Amount)))
                ADD_FAILURE() << at << ": '" << wrong.toStdString() << "' taken, shows '" << edit->text().toStdString() << "'";
            keepActive(form);
            kit::test::click(edit, pointAt(edit, 0));
            if (QApplication::focusWidget() == edit)
                typeOver(edit, at + " then typed over");
            continue;
        }
        const bool once = responder.requests().size() == told + 1;
        const bool back = QApplication::focusWidget() == edit && edit->selectedText() == edit->text();
        EXPECT_TRUE(once) << at << ": told " << responder.requests().size() - told << " times";
        EXPECT_TRUE(back) << at << ": the keys go to " << placeOf(QApplication::focusWidget()) << ", selected '"
                          << edit->selectedText().toStdString() << "' of '" << edit->text().toStdString() << "'";
        count.pairs += once && back;
        count.refused += once && back;
        // The window put the user back in the field: a value it takes is typed there.
        if (back && typeOver(edit, at + " then typed over"))
            kit::test::pressKey(Qt::Key_Tab);
    }
}

} // namespace tamdesk::test
