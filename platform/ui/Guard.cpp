#include "ui/Guard.h"
#include "ui/DialogResponder.h"
#include "ui/Dialogs.h"

#include "l10n/Text.h"

#include <QApplication>
#include <QString>
#include <cstdio>

namespace tamdesk::ui {

namespace {

ExceptionHandler& installed()
{
    static ExceptionHandler handler;
    return handler;
}

bool isSilentAbort(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void setExceptionHandler(ExceptionHandler handler) { installed() = std::move(handler); }

const ExceptionHandler& exceptionHandler() { return installed(); }

void handleException(std::exception_ptr error) noexcept
{
    if (!error || isSilentAbort(error))
        return;
    try {
        if (installed())
            installed()(error);
        else
            showException(error);
    } catch (...) {
        // The handler itself failed: a silent abort ends here; anything else is shown, and if even
        // that fails the message goes to the error output rather than through Qt.
        const std::exception_ptr second = std::current_exception();
        if (isSilentAbort(second))
            return;
        try {
            showException(second);
        } catch (...) {
            std::fputs("tamdesk: an error could not be shown\n", stderr);
        }
    }
}

void showException(std::exception_ptr error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = l10n::text("Unknown error.", "Erreur inconnue.");
    }
    // A program without widgets (a tool, a test of rules) has no box to show it in.
    if (!installedResponder() && !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    // Titled with the program's name, as a plain message is: a value refused from inside a field and
    // the same refusal told by a form read alike. The typed titles (Warning, Error, ...) belong to the
    // boxes a form asks for by their type.
    messageDlg(message, DialogType::Error, {l10n::MsgButton::Ok}, QApplication::applicationDisplayName());
}

} // namespace tamdesk::ui
