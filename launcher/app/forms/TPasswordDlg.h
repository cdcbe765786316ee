#pragma once
// The login dialog: the password, and whether to start on the standard desktop.
#include <QDialog>
#include <QTimer>

#include <chrono>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamdesk::launcher {

class TPasswordDlg : public QDialog {
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    QString password() const;
    void clearPassword();
    bool standardDesktop() const;
    // OK stays disabled for `wait` (after failed logins); the dialog and the windows behind it go
    // on painting and Cancel stays usable meanwhile.
    void holdOk(std::chrono::milliseconds wait);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recaption();

    QLabel* label_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QCheckBox* desktop_;
    QTimer okHold_;
};

} // namespace tamdesk::launcher
