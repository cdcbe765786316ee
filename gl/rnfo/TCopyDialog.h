#pragma once
// TCopyDialog: asks the name of a copy of the current statement. OK refuses an empty name or one
// that a statement already has, says why and stays open with the focus on the name.
#include <QDialog>

#include <functional>

class QLineEdit;

namespace tamdesk::gl {

class TCopyDialog : public QDialog {
public:
    // `taken` tells whether a statement has the (trimmed) name.
    TCopyDialog(const QString& currentName, std::function<bool(const QString&)> taken, QWidget* parent = nullptr);

    // The new name, trimmed, once accepted.
    QString newName() const;
    void accept() override;

private:
    std::function<bool(const QString&)> taken_;
    QLineEdit* NewName_edit;
};

} // namespace tamdesk::gl
