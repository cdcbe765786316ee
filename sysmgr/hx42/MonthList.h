#pragma once
// The list of the month cell of the periods grid: the twelve month names of the user's language,
// the cell's own month chosen first. Enter, OK or a double click picks the chosen month; Escape or
// Cancel picks none. What is typed in the cell is not completed from it: a period may bear any name.
//
// Object names: "MonthList", "Months_list", "Ok_btn", "Cancel_btn".
#include <QDialog>

#include <optional>

class QListWidget;

namespace tamdesk::sysmgr {

class MonthList : public QDialog {
public:
    explicit MonthList(const QString& shown, QWidget* parent = nullptr);

    // The month picked, once the list was accepted.
    const std::optional<QString>& picked() const { return picked_; }

    void accept() override;

private:
    QListWidget* months_;
    std::optional<QString> picked_;
};

} // namespace tamdesk::sysmgr
