#pragma once
// The suite's dialogs: message boxes, confirmations, questions, file and printer dialogs, with
// buttons and titles in the current language. When a test has installed a responder
// (ui/DialogResponder.h), it answers instead of a window.
#include "l10n/Language.h"

#include <QString>
#include <initializer_list>

class QPrinter;
class QWidget;

namespace tamdesk::ui {

enum class DialogType { Warning, Error, Information, Confirmation, Custom };

// Shows a message box with the buttons in the given order; returns the button chosen (closing the
// box counts as Cancel, else No, else the last button offered). The box is titled `title`, or
// when that is empty by its type in the current language.
l10n::MsgButton messageDlg(const QString& text, DialogType type, std::initializer_list<l10n::MsgButton> buttons,
                           const QString& title = {});

// An information box with OK, titled with the application's name.
void showMessage(const QString& text);
// OK / Cancel under the confirmation title; true on OK.
bool confirm(const QString& text);
// Yes / No under the confirmation title; true on Yes.
bool question(const QString& text);

// File dialogs; an empty result means cancelled. A name saved without an extension under a filter
// of one extension ("PDF (*.pdf)") is given it: "invoice-1" is saved as "invoice-1.pdf".
QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

// An existing folder; empty when cancelled.
QString folderName(QWidget* parent, const QString& caption, const QString& folder);

// The printer setup dialog over `printer`; false when cancelled.
bool printerSetup(QPrinter& printer, QWidget* parent = nullptr);

} // namespace tamdesk::ui
