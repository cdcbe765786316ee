#pragma once
// SilentAbort: stops an action without any message (the user abandoned it, or its failure was
// already shown). Free of Qt, so that the layers without a screen can raise it too.
#include <exception>

namespace tamdesk::ui {

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace tamdesk::ui
