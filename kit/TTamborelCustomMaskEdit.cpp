/*
 * A QLineEdit that edits through a kit::EditMask. With a mask, typing, input-method commits,
 * pastes, cuts and deletions go through typeCharacters and eraseSelectionOr, which write only to
 * editable positions; without one, Qt's own editing runs after the same EditCanModify question.
 * Entering and leaving follow the application's focusChanged signal. Entering records the text
 * Escape restores; leaving runs the mask check, and a refusal goes to refuseOnLeave with the edit
 * still counted as entered.
 */
#include "kit/TTamborelCustomMaskEdit.h"

#include "kit/FieldRefusal.h"
#include "kit/ShownText.h"

#include "l10n/Text.h"
#include "ui/FocusChange.h"
#include "ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace tamdesk::kit {

InvalidInputError::InvalidInputError()
    : std::runtime_error(l10n::text("Invalid input value. Use the Escape key to abandon changes.",
                                    "Valeur saisie incorrecte. Utilisez la touche Échap pour abandonner les modifications.")
                             .toStdString())
{
}

InvalidInputError::InvalidInputError(const QString& reason) : std::runtime_error(reason.toStdString()) {}

QColor TTamborelCustomMaskEdit::focusColor() { return QColor(0xB8, 0xD0, 0xD0); }

QColor TTamborelCustomMaskEdit::enterColorDefault() { return QColor(0x00, 0x20, 0x20); }

TTamborelCustomMaskEdit::TTamborelCustomMaskEdit(QWidget* parent)
    : QLineEdit(parent),
      onEnterColor_(enterColorDefault()),
      onExitColor_(QApplication::palette().color(QPalette::Base))
{
    // Drops would bypass the mask and the modify check.
    setAcceptDrops(false);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void TTamborelCustomMaskEdit::setEditMask(const QString& mask)
{
    // The value is read under the old mask before it is replaced, then shown again through the new
    // one.
    const QString shown = value();
    mask_ = kit::EditMask(mask);
    // The mask length caps the text; with no mask the cap is 32767, QLineEdit's default maximum
    // length.
    setMaxLength(mask_.isEmpty() ? 32767 : mask_.length());
    setShownText(mask_.isEmpty() ? shown : mask_.toEditText(shown));
}

void TTamborelCustomMaskEdit::setText(const QString& value)
{
    setShownText(mask_.isEmpty() ? value : mask_.toEditText(value));
}

void TTamborelCustomMaskEdit::setShownText(const QString& text)
{
    showText(*this, text);
    setModified(false);
    // Escape returns to this text, so Reset does not undo a programmatic change.
    resetText_ = text;
}

bool TTamborelCustomMaskEdit::Validate(QString& text, int& pos)
{
    bool verdict = true;
    // pos is only written when the mask finds a wrong character; OnValidate may then still flip
    // the verdict or rewrite the text.
    if (const auto wrong = mask_.firstInvalid(text)) {
        verdict = false;
        pos = *wrong;
    }
    DoValidate(text, verdict);
    return verdict;
}

void TTamborelCustomMaskEdit::DoValidate(QString& text, bool& verdict)
{
    if (OnValidate)
        OnValidate(this, text, verdict);
}

bool TTamborelCustomMaskEdit::textPasses()
{
    QString checked = text();
    int pos = 0;
    if (!Validate(checked, pos))
        return false;
    if (checked != text()) {
        QLineEdit::setText(checked);
        setModified(true);
    }
    return true;
}

void TTamborelCustomMaskEdit::failValidation()
{
    focusOnItsPage(this);
    throw InvalidInputError();
}

void TTamborelCustomMaskEdit::ValidateEdit()
{
    // Without a mask neither the check nor OnValidate runs.
    if (mask_.isEmpty())
        return;
    if (!textPasses())
        failValidation();
}

void TTamborelCustomMaskEdit::DoEnter()
{
    emit entered();
    setBackground(focusColor());
}

void TTamborelCustomMaskEdit::DoExit()
{
    emit exited();
    setBackground(QApplication::palette().color(QPalette::Base));
}

bool TTamborelCustomMaskEdit::EditCanModify() { return !isReadOnly(); }

void TTamborelCustomMaskEdit::Reset()
{
    // QLineEdit::setText skips this class's mask conversion, because resetText_ already holds the
    // text as shown.
    QLineEdit::setText(resetText_);
    setModified(false);
}

// The colour of the edit while it is enabled: a disabled edit keeps the style's disabled colour, so
// that an edit the user went through looks, once disabled, as the ones he did not.
void TTamborelCustomMaskEdit::setBackground(const QColor& c)
{
    QPalette p = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Base, c);
    setPalette(p);
}

void TTamborelCustomMaskEdit::focusMoved(QWidget* now)
{
    const ui::FocusChange moving; // what entering and leaving run is part of the move
    if (focusReturningPast(this)) {
        // The focus only passes through on its way back to a refused field: nothing is checked.
        if (entered_ && now != this) {
            entered_ = false;
            setBackground(QApplication::palette().color(QPalette::Base));
        }
        return;
    }
    if (now == this && !entered_) {
        entered_ = true;
        resetText_ = text();
        ui::guarded([this] { DoEnter(); });
    } else if (entered_ && now && now != this && now->window() == window()) {
        ui::guarded([this] { leave(); });
    }
}

// A text refused on the way out keeps the edit entered: the focus comes back to it, and the error
// then goes the way of every error.
void TTamborelCustomMaskEdit::leave()
{
    // The callback given to refuseOnLeave may run after the edit is destroyed; the guarded pointer
    // then makes it do nothing.
    QPointer<TTamborelCustomMaskEdit> self(this);
    if (!mask_.isEmpty())
        if (!textPasses()) {
            refuseOnLeave(this, [self] {
                if (self)
                    self->failValidation();
            });
            return;
        }
    entered_ = false;
    try {
        DoExit();
    } catch (...) {
        // DoExit threw, so the edit counts as entered again, and the next move away runs leave,
        // and DoExit, once more.
        entered_ = true;
        refuseOnLeave(this, [error = std::current_exception()] { std::rethrow_exception(error); });
    }
}

bool TTamborelCustomMaskEdit::modifies(QKeyEvent* e) const
{
    for (auto key : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                     QKeySequence::Delete, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
                     QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine, QKeySequence::Backspace})
        if (e->matches(key))
            return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Printable text without Ctrl or Meta counts as a change: Shift+A gives "A" and counts, Ctrl+A
    // does not, and Tab gives a non-printable character and does not.
    return !command && !e->text().isEmpty() && e->text().front().isPrint();
}

void TTamborelCustomMaskEdit::keyPressEvent(QKeyEvent* event)
{
    ui::guarded([&] {
        if (event->key() == Qt::Key_Escape) {
            // An unmodified text ignores Escape, so the event goes on to the parent widgets.
            if (isModified()) {
                Reset();
                event->accept();
            } else {
                event->ignore();
            }
            return;
        }
        if (!modifies(event)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // A modifying key is accepted even when EditCanModify refuses, so no parent receives it.
        event->accept();
        if (!EditCanModify())
            return;
        if (mask_.isEmpty()) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        const int cursor = cursorPosition();
        if (event->matches(QKeySequence::Paste))
            paste();
        else if (event->matches(QKeySequence::Cut))
            cutSelection();
        else if (event->key() == Qt::Key_Backspace)
            eraseSelectionOr(mask_.previousEditable(cursor - 1), cursor);
        else if (event->key() == Qt::Key_Delete)
            eraseSelectionOr(mask_.nextEditable(cursor), cursor);
        else if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            typeCharacters(event->text());
        // Undo, redo and the word and line deletions do not apply to a mask.
    });
}

void TTamborelCustomMaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    ui::guarded([&] {
        if (event->commitString().isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        if (!EditCanModify())
            return;
        if (mask_.isEmpty())
            QLineEdit::inputMethodEvent(event);
        else
            typeCharacters(event->commitString());
    });
}

void TTamborelCustomMaskEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Our own menu: captions in the current language, and every change through the modify check
    // and the mask.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("EditContextMenu"));
    const bool masked = !mask_.isEmpty();
    const bool selection = hasSelectedText();
    const bool writable = !isReadOnly();
    const auto add = [&](const l10n::Text& caption, bool enabled, std::function<void()> run, bool changes) {
        QAction* action = menu.addAction(caption());
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, run, changes] {
            ui::guarded([&] {
                // EditCanModify is asked when the action is chosen, not when the menu is built;
                // actions that change nothing skip it.
                if (!changes || EditCanModify())
                    run();
            });
        });
    };
    // QLineEdit::setText, which masked editing uses, clears Qt's undo history, so Undo is offered
    // only without a mask.
    if (!masked) {
        add({"Undo", "Annuler"}, writable && isUndoAvailable(), [this] { undo(); }, true);
        menu.addSeparator();
    }
    add({"Cut", "Couper"}, writable && selection, [this, masked] { masked ? cutSelection() : cut(); }, true);
    add({"Copy", "Copier"}, selection, [this] { copy(); }, false);
    add({"Paste", "Coller"}, writable && !QApplication::clipboard()->text().isEmpty(),
        [this, masked] { masked ? paste() : QLineEdit::paste(); }, true);
    add({"Delete", "Supprimer"}, writable && selection,
        [this, masked] { masked ? eraseSelectionOr(-1, cursorPosition()) : del(); }, true);
    menu.addSeparator();
    add({"Select all", "Tout sélectionner"}, !text().isEmpty(), [this] { selectAll(); }, false);
    menu.exec(event->globalPos());
}

void TTamborelCustomMaskEdit::typeCharacters(const QString& characters)
{
    // The text is padded with the mask's blank character, or cut, to exactly the mask length so
    // every position can be indexed.
    QString t = text().leftJustified(mask_.length(), mask_.blank(), true);
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        const int start = selectionStart();
        // Only editable positions of the selection are blanked; literals stay, and typing starts
        // at the selection start.
        for (int i = start; i < start + selectedText().size(); ++i)
            if (mask_.isEditable(i))
                t[i] = mask_.blank();
        cursor = start;
    }
    for (QChar c : characters) {
        // Typing the literal under the cursor steps over it.
        if (cursor < mask_.length() && !mask_.isEditable(cursor) && c == mask_.positions()[cursor].literal) {
            ++cursor;
            continue;
        }
        const int pos = mask_.nextEditable(cursor);
        const auto fitted = pos < 0 ? std::nullopt : mask_.fit(pos, c);
        // A character that fit refuses, or one with no editable position left, beeps and stops the
        // loop; characters already placed stay.
        if (!fitted) {
            QApplication::beep();
            break;
        }
        t[pos] = *fitted;
        cursor = pos + 1;
        const int next = mask_.nextEditable(cursor);
        cursor = next < 0 ? mask_.length() : next;
    }
    if (t != text()) {
        QLineEdit::setText(t);
        setModified(true);
        // QLineEdit emits textEdited only for its own editing, so the signal is sent here for
        // listeners of user changes.
        emit textEdited(t);
    }
    setCursorPosition(cursor);
}

void TTamborelCustomMaskEdit::eraseSelectionOr(int from, int to)
{
    // Backspace at cursor 4 with previous editable 3 gives from 3, to 4: 3 is blanked and the
    // cursor moves there. Delete at cursor 4 with next editable 5 gives from 5, to 4: 5 is blanked
    // and the cursor stays at 4.
    int start = from, end = from + 1, cursor = from;
    if (hasSelectedText()) {
        start = selectionStart();
        end = start + int(selectedText().size());
        cursor = start;
    } else if (from < 0) {
        return;
    } else if (from >= to) {
        cursor = to; // Delete leaves the cursor where it is
    }
    QString t = text();
    for (int i = start; i < end && i < t.size(); ++i)
        if (mask_.isEditable(i))
            t[i] = mask_.blank();
    if (t != text()) {
        QLineEdit::setText(t);
        setModified(true);
        emit textEdited(t);
    }
    setCursorPosition(cursor);
}

void TTamborelCustomMaskEdit::cutSelection()
{
    if (!hasSelectedText())
        return;
    copy();
    eraseSelectionOr(-1, cursorPosition());
}

void TTamborelCustomMaskEdit::paste()
{
    QString pasted = QApplication::clipboard()->text();
    // Line breaks are dropped and the rest is typed character by character, so the mask and its
    // stop at the first refused character apply.
    pasted.remove(u'\n').remove(u'\r');
    typeCharacters(pasted);
}

} // namespace tamdesk::kit
