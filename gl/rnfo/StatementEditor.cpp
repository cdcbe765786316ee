/*
 * A rich-text editor for statement templates that keeps tags and page breaks whole. Before cut,
 * copy, paste, or typing over a selection, the selection is adjusted by ledger::snapSelection. A
 * key pressed with no selection goes through keyOutcome, which can remove a whole mark or move the
 * caret out of one before the key acts. Typed text takes the ledger text colour. HTML that nests
 * tables too deep is refused both when set and when pasted.
 */
#include "StatementEditor.h"

#include "EditorRules.h"

#include "ledger/StatementDocument.h"
#include "ledger/StatementNesting.h"

#include "report/StoredTextDocument.h"
#include "ui/Dialogs.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace tamdesk::gl {

namespace {

// Modifier keys pressed alone go straight to QTextEdit, so they never snap a selection or trigger
// mark handling.
bool isModifierAlone(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr;
}

bool isNavigation(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

// Return, Enter and Tab count as typing although their text is not printable; any other key counts
// only when its first character prints, so control characters do not.
bool typesText(const QKeyEvent& event)
{
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab)
        return true;
    return !event.text().isEmpty() && event.text().front().isPrint();
}

} // namespace

StatementEditor::StatementEditor(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    // Images only from the template's own text, never from a file the text names.
    setDocument(new report::StoredTextDocument(this));
    // Text without a font of its own shows in the typing font.
    document()->setDefaultFont(QFont(TypingFontFamily, TypingFontSize));
}

void StatementEditor::snapSelection()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // Keeps the caret on the side it was on: if it sat at the selection's end, the anchor goes to
    // the snapped start and the caret to the snapped end, so extending with Shift continues from
    // the same side.
    const bool caretAtEnd = cursor.position() == cursor.selectionEnd();
    const auto [start, end] =
        ledger::snapSelection(ledger::colouredText(*document()), cursor.selectionStart(), cursor.selectionEnd());
    cursor.setPosition(caretAtEnd ? start : end);
    cursor.setPosition(caretAtEnd ? end : start, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// Leaves the current block left-aligned and sets the typing format to the typing font and size,
// normal weight, no italic or underline, in the ledger text colour.
void StatementEditor::resetTypingAttributes()
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(Qt::AlignLeft);
    cursor.setBlockFormat(block);
    QTextCharFormat format;
    format.setFontFamilies({TypingFontFamily});
    format.setFontPointSize(TypingFontSize);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setForeground(QColor::fromRgb(QRgb(ledger::TextColour)));
    setCurrentCharFormat(format);
}

QString StatementEditor::templateHtml() const { return toHtml(); }

void StatementEditor::setTemplateHtml(const QString& html)
{
    // A template nesting tables too deep is never laid out; the empty editor says why.
    const auto refusal = ledger::nestingRefusal(html);
    setPlaceholderText(refusal.value_or(QString()));
    setHtml(refusal ? QString() : html);
    // The caret starts at the end of the loaded text.
    moveCursor(QTextCursor::End);
}

void StatementEditor::insertFromMimeData(const QMimeData* source)
{
    // Only HTML content is checked for nesting; on a refusal the message is shown and nothing is
    // inserted.
    if (source->hasHtml())
        if (const auto refusal = ledger::nestingRefusal(source->html())) {
            ui::showMessage(*refusal);
            return;
        }
    QTextEdit::insertFromMimeData(source);
}

void StatementEditor::cutSnapped()
{
    // Snapping before the clipboard action means a cut or copy takes whole marks, and a paste
    // replaces whole marks.
    snapSelection();
    cut();
}

void StatementEditor::copySnapped()
{
    snapSelection();
    copy();
}

void StatementEditor::pasteSnapped()
{
    snapSelection();
    paste();
}

void StatementEditor::typeInBlack()
{
    // Merging only the foreground keeps the font, size and weight already in force.
    QTextCharFormat format;
    format.setForeground(QColor::fromRgb(QRgb(ledger::TextColour)));
    mergeCurrentCharFormat(format);
}

void StatementEditor::keyPressEvent(QKeyEvent* event)
{
    // The order of steps is: modifiers alone pass through, Right at the end resets formatting,
    // navigation passes without snapping, and only then is a selection snapped or a mark handled.
    const int key = event->key();
    if (isModifierAlone(key)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    // Right pressed at the very end with no selection is how typing leaves the formatting of the
    // text before it.
    if (key == Qt::Key_Right && !cursor.hasSelection() && cursor.atEnd())
        resetTypingAttributes();
    if (isNavigation(key)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (cursor.hasSelection()) {
        snapSelection();
    } else {
        const EditKey editKey = key == Qt::Key_Backspace ? EditKey::Backspace
                                : key == Qt::Key_Delete  ? EditKey::Delete
                                                         : EditKey::Other;
        const KeyOutcome outcome = keyOutcome(ledger::colouredText(*document()), cursor.position(), editKey);
        // The mark is deleted and the key is consumed, so the base handler does not remove a
        // further character.
        if (outcome.kind == KeyOutcome::Kind::RemoveMark) {
            cursor.setPosition(outcome.from);
            cursor.setPosition(outcome.to, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            setTextCursor(cursor);
            return;
        }
        // Only the caret moves here; the key then goes on to act at its new position below.
        if (outcome.kind == KeyOutcome::Kind::MoveFirst) {
            cursor.setPosition(outcome.from);
            setTextCursor(cursor);
        }
    }
    // Ctrl combinations are left out so that shortcuts do not delete a selection or recolour the
    // typing format.
    if (typesText(*event) && !(event->modifiers() & Qt::ControlModifier)) {
        // What it replaces goes first, so that only the new text takes the colour.
        QTextCursor replaced = textCursor();
        if (replaced.hasSelection()) {
            replaced.removeSelectedText();
            setTextCursor(replaced);
        }
        typeInBlack();
    }
    QTextEdit::keyPressEvent(event);
}

void StatementEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The signal follows the base handling, so listeners see the selection the double-click made.
    QTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

} // namespace tamdesk::gl
