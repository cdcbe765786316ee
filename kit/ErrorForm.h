#pragma once
// TErrorForm: a module's fatal-error dialog ("Application must be closed." with the engine's
// category, code and message) and the retry flag of the lock-retry protocol. One per module call.
#include <QDialog>

#include <cstdint>
#include <exception>

class QLineEdit;
class QPlainTextEdit;

namespace tamdesk::kit {

class TErrorForm : public QDialog {
public:
    static constexpr std::uint8_t Locked = 1; // the last attempt met a record lock
    static constexpr std::uint8_t Idle = 2;

    explicit TErrorForm(QWidget* parent = nullptr);

    // Fills category, code and message, then shows the form modally.
    void ShowError(const QString& category, const QString& code, const QString& message);

    // A record lock or a busy database sets the flag to Locked and is consumed. Any other engine
    // error is shown with its category and sub-code, any other exception with "xxxxx" for both;
    // then a SilentAbort abandons the event that was running. A SilentAbort passes through.
    void HandleException(std::exception_ptr error);

    std::uint8_t GetErrorFlag() const { return ErrorFlag; }
    void ResetErrorFlag() { ErrorFlag = Idle; }

private:
    std::uint8_t ErrorFlag = Idle;
    QLineEdit* ErrCat;
    QLineEdit* ErrCode;
    QPlainTextEdit* ErrMess;
};

} // namespace tamdesk::kit
