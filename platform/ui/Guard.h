#pragma once
// No C++ exception may unwind through Qt's code: every slot, event handler and entry point runs its
// body through guarded(), which hands what it catches to the exception handler that the running
// module installed (or, without one, shows the message). A SilentAbort stops an action without any
// message.
#include "ui/SilentAbort.h"

#include <exception>
#include <functional>

namespace tamdesk::ui {

using ExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs the running module's handler; an empty handler restores the default (show the message).
void setExceptionHandler(ExceptionHandler handler);
const ExceptionHandler& exceptionHandler();

// Routes one caught exception: SilentAbort is dropped, anything else goes to the installed handler
// (a SilentAbort the handler raises ends there too). Never throws.
void handleException(std::exception_ptr error) noexcept;

// Shows the exception's message in an error box in the current language (the default handler).
void showException(std::exception_ptr error);

// Runs `body`; returns false when it raised (the exception has then been handled).
template <class Body>
bool guarded(Body&& body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

} // namespace tamdesk::ui
