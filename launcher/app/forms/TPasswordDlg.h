#pragma once
// The login dialog: the password, and whether to start on the standard desktop.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamdesk::launcher {

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    QString password() const;
    void clearPassword();
    bool standardDesktop() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recaption();

    QLabel* label_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QCheckBox* desktop_;
};

} // namespace tamdesk::launcher
