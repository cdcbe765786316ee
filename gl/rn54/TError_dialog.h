#pragma once
// TError_dialog: the year end's message that the company names no valid retained earnings account,
// with an OK button; the module ends after it. The module's form captions its message.
#include <QDialog>

class QLabel;

namespace tamdesk::gl {

class TError_dialog : public QDialog {
public:
    explicit TError_dialog(QWidget* parent = nullptr);
    QLabel* memo() const { return memo_; }

private:
    QLabel* memo_;
};

} // namespace tamdesk::gl
