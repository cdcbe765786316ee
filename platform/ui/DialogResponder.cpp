/*
 * Implements the default closing answer and a single global responder slot. ScriptedResponder
 * fills the slot for its lifetime and puts back the responder it replaced when destroyed, so
 * responders nest; its answers are used front to back.
 */
#include "ui/DialogResponder.h"

#include <algorithm>

namespace tamdesk::ui {

using l10n::MsgButton;

MsgButton closingAnswer(const std::vector<MsgButton>& buttons)
{
    // Cancel outranks No: {Yes, No, Cancel} gives Cancel, {Yes, No} gives No, {Ok} gives Ok, and
    // an empty list gives Ok.
    for (MsgButton b : {MsgButton::Cancel, MsgButton::No})
        if (std::find(buttons.begin(), buttons.end(), b) != buttons.end())
            return b;
    return buttons.empty() ? MsgButton::Ok : buttons.back();
}

namespace {
DialogResponder*& current()
{
    // A function-local static, so the slot is initialised the first time any file uses it.
    static DialogResponder* responder = nullptr;
    return responder;
}
} // namespace

DialogResponder* installedResponder() { return current(); }

void installResponder(DialogResponder* responder) { current() = responder; }

ScriptedResponder::ScriptedResponder() : previous_(installedResponder()) { installResponder(this); }

ScriptedResponder::~ScriptedResponder() { installResponder(previous_); }

ScriptedResponder& ScriptedResponder::thenButton(MsgButton button)
{
    script_.push_back({button, {}, true});
    return *this;
}

ScriptedResponder& ScriptedResponder::thenFile(const QString& fileName)
{
    // An empty file name stands for a cancelled dialog, so accepted is false for it.
    script_.push_back({MsgButton::Ok, fileName, !fileName.isEmpty()});
    return *this;
}

ScriptedResponder& ScriptedResponder::thenPrinter(bool accepted)
{
    script_.push_back({accepted ? MsgButton::Ok : MsgButton::Cancel, {}, accepted});
    return *this;
}

DialogAnswer ScriptedResponder::answer(const DialogRequest& request)
{
    requests_.push_back(request);
    if (script_.empty()) {
        ++unanswered_;
        return {closingAnswer(request.buttons), {}, false};
    }
    DialogAnswer a = script_.front();
    script_.pop_front();
    return a;
}

} // namespace tamdesk::ui
