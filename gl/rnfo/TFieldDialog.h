#pragma once
// TFieldDialog: the definition of one tag: the amount it prints (field type), its balance sense,
// its total level and its accounts, one a line, which the account list can add to. OK refuses a
// total level or an account line it cannot hold and stays open.
#include "WorkTags.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tamdesk::gl {

class TFieldDialog : public QDialog {
public:
    // `pickAccount` shows the account list and gives the chosen account, 0 when none was chosen.
    TFieldDialog(const TagRow& row, std::function<std::int64_t()> pickAccount, QWidget* parent = nullptr);

    // The definition as accepted.
    const TagRow& row() const { return row_; }
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addAccount();

    TagRow row_;
    std::function<std::int64_t()> pickAccount_;
    QComboBox* FieldType_cb;
    QGroupBox* Balance_grp;
    QRadioButton* Debit_rb;
    QRadioButton* Credit_rb;
    QLineEdit* TotalLevel_edit;
    QPlainTextEdit* Accounts_memo;
    QPushButton* Accounts_btn;
};

} // namespace tamdesk::gl
