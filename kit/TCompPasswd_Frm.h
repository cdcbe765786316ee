#pragma once
// Asks for a company's password before switching to a company that has one.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tamdesk::kit {

class TCompPasswd_Frm : public QDialog {
public:
    explicit TCompPasswd_Frm(QWidget* parent = nullptr);
    QString password() const;

private:
    void recaption();

    QLabel* label_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tamdesk::kit
