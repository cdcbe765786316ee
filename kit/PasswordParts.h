#pragma once
// The controls that the password dialogs of the launcher and the modules share: a prompt, a hidden
// password edit, and OK (the default) and Cancel closing the dialog. Each dialog lays them out with
// its own extras.
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamdesk::kit {

struct PasswordParts {
    QLabel* prompt;
    QLineEdit* password; // "Password"
    QPushButton* ok;     // "OKBtn": accepts
    QPushButton* cancel; // "CancelBtn": rejects
};

PasswordParts makePasswordParts(QDialog* dialog);

} // namespace tamdesk::kit
