#pragma once
// TUpdate_dlg: asked once the cheques are printed, whether to post them. OK (the default button)
// posts; Cancel (or Escape) leaves the printed list as it is. It has no title-bar buttons.
#include <QDialog>

class QLabel;
class QPushButton;

namespace tamdesk::ap {

class TUpdate_dlg : public QDialog {
public:
    explicit TUpdate_dlg(QWidget* parent = nullptr);

    // Shows the dialog in the current language; true when the user chose OK.
    bool confirmed();

private:
    QLabel* text_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tamdesk::ap
