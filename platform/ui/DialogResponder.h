#pragma once
// Answers the suite's dialogs without showing them, for tests. A ScriptedResponder installs itself
// for its lifetime, answers from its script in order and records every dialog asked of it.
#include "ui/Dialogs.h"

#include <QString>
#include <deque>
#include <vector>

namespace tamdesk::ui {

struct DialogRequest {
    enum class Kind { Message, OpenFile, SaveFile, Folder, Printer };
    Kind kind = Kind::Message;
    DialogType type = DialogType::Custom;
    QString title;
    QString text; // the message, or the file dialog's caption
    std::vector<l10n::MsgButton> buttons;
    QString folder; // the folder a file dialog opens in
    bool duringFocusChange = false; // asked from inside a focus change (ui/FocusChange.h)
};

struct DialogAnswer {
    l10n::MsgButton button = l10n::MsgButton::Cancel; // message boxes
    QString fileName;                                  // file and folder dialogs; empty = cancelled
    bool accepted = false;                             // printer dialog
};

class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual DialogAnswer answer(const DialogRequest& request) = 0;
};

// What closing a message box without a button means: Cancel, else No, else the last button.
l10n::MsgButton closingAnswer(const std::vector<l10n::MsgButton>& buttons);

// The installed responder, or nullptr when dialogs are shown.
DialogResponder* installedResponder();
void installResponder(DialogResponder* responder);

class ScriptedResponder : public DialogResponder {
public:
    ScriptedResponder();  // installs itself
    ~ScriptedResponder() override; // restores the responder it replaced

    ScriptedResponder& thenButton(l10n::MsgButton button);
    ScriptedResponder& thenFile(const QString& fileName);
    ScriptedResponder& thenPrinter(bool accepted);

    const std::vector<DialogRequest>& requests() const { return requests_; }
    // Dialogs that found the script empty; they were answered as if closed.
    int unanswered() const { return unanswered_; }
    size_t pending() const { return script_.size(); }

    DialogAnswer answer(const DialogRequest& request) override;

private:
    DialogResponder* previous_;
    std::deque<DialogAnswer> script_;
    std::vector<DialogRequest> requests_;
    int unanswered_ = 0;
};

} // namespace tamdesk::ui
