#pragma once
// PickRowDialog: the modal list behind every lookup. The user narrows the rows by typing in the
// search edit (see PickRowModel), moves in the list with Up, Down, Page Up and Page Down without
// leaving the edit, and chooses with Enter, OK or a double click; Escape or Cancel chooses nothing.
// Captions and buttons are in the current language.
//
// Object names: "PickRowDialog", "Search_edit", "Rows_grid", "Ok_btn", "Cancel_btn".
#include "kit/PickRowModel.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tamdesk::kit {

class PickRowDialog : public QDialog {
public:
    PickRowDialog(const l10n::Text& caption, std::vector<PickColumn> columns, QWidget* parent = nullptr);

    // Reads the rows of the open dataset; `key` gives the value each row stands for.
    void load(db::Dataset& dataset, const PickKey& key = {});

    // The key of the row chosen, once the dialog was accepted.
    const std::optional<db::Value>& chosen() const { return chosen_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& text);
    void currentRowChanged();

    PickRowModel model_;
    QLineEdit* search_;
    QTableView* grid_;
    QPushButton* ok_;
    std::optional<db::Value> chosen_;
};

} // namespace tamdesk::kit
