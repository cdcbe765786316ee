#pragma once
// The tip shown at login, with "do not show this tip again".
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tamdesk::launcher {

class TTipsDlg : public QDialog {
public:
    explicit TTipsDlg(QWidget* parent = nullptr);
    bool doNotShowAgain() const;

private:
    void recaption();

    QLabel* text_;
    QPushButton* ok_;
    QCheckBox* checkBox_;
};

} // namespace tamdesk::launcher
