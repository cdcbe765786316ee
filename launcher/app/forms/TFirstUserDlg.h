#pragma once
// Asked once, when the data root has no user yet: the first user's code, name and password (typed
// twice). The dialog closes with OK only when the entries can make a user.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tamdesk::launcher {

class TFirstUserDlg : public QDialog {
public:
    explicit TFirstUserDlg(QWidget* parent = nullptr);

    QString code() const;
    QString name() const;
    QString password() const;

private:
    void recaption();
    void okClick();

    QLabel* intro_;
    QLabel* codeLabel_;
    QLabel* nameLabel_;
    QLabel* passwordLabel_;
    QLabel* confirmLabel_;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* confirm_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tamdesk::launcher
