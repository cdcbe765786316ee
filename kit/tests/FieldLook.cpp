/*
 * Reads back what an entry control shows and has selected, and finds the widget a click into it
 * should reach, by trying four Qt control types in turn. A widget of any other type gives empty
 * text, or for a click the widget itself.
 */
#include "FieldLook.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tamdesk::kit::test {

QString shownText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(field))
        return box->text();
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->currentText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        return memo->toPlainText();
    return {};
}

QString selectedText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->selectedText();
    // A spin box keeps its text in an inner QLineEdit found as a child, and the selection lives
    // there.
    if (auto* box = qobject_cast<QAbstractSpinBox*>(field))
        return box->findChild<QLineEdit*>()->selectedText();
    // lineEdit() gives the text part of an editable combo, where its selection is kept.
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->lineEdit()->selectedText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        return memo->textCursor().selectedText();
    return {};
}

QWidget* clickTarget(QWidget* field)
{
    if (auto* box = qobject_cast<QAbstractSpinBox*>(field))
        return box->findChild<QLineEdit*>();
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->lineEdit();
    // A memo's mouse events go to its viewport, not to the frame around it.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        return memo->viewport();
    return field;
}

} // namespace tamdesk::kit::test
