#pragma once
// A dialog responder for tests whose dialogs call for something done before they are answered.
#include "ui/DialogResponder.h"

#include <functional>
#include <utility>
#include <vector>

namespace tamdesk::test {

// Answers each dialog with what `act` returns, after `act` has done what it does.
class ActingResponder : public ui::DialogResponder {
public:
    explicit ActingResponder(std::function<l10n::MsgButton(const ui::DialogRequest&)> act)
        : act_(std::move(act)), previous_(ui::installedResponder())
    {
        ui::installResponder(this);
    }
    ~ActingResponder() override { ui::installResponder(previous_); }
    ui::DialogAnswer answer(const ui::DialogRequest& request) override
    {
        requests.push_back(request);
        return {act_(request), {}, false};
    }
    std::vector<ui::DialogRequest> requests;

private:
    std::function<l10n::MsgButton(const ui::DialogRequest&)> act_;
    ui::DialogResponder* previous_;
};

} // namespace tamdesk::test
