/*
 * Asks for the name of a copy of the current statement, showing the current name above a name box
 * of at most 40 characters. accept() passes the trimmed name and the caller's `taken` answer to
 * nameRefusal, and closes the dialog only when neither refuses.
 */
#include "TCopyDialog.h"

#include "TemplateRules.h"

#include "kit/FormParts.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tamdesk::gl {

TCopyDialog::TCopyDialog(const QString& currentName, std::function<bool(const QString&)> taken, QWidget* parent)
    : QDialog(parent), taken_(std::move(taken))
{
    setObjectName("TCopyDialog");
    setWindowTitle(l10n::text("Copy report", "Copier"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    auto* current = new QLabel(currentName);
    current->setObjectName("CurrentName_lbl");
    fields->addRow(l10n::text("Report", "Rapport"), current);
    NewName_edit = new QLineEdit;
    NewName_edit->setObjectName("NewName_edit");
    // Forty characters, the same limit the form gives its own name field.
    NewName_edit->setMaxLength(40);
    NewName_edit->setMinimumWidth(NewName_edit->fontMetrics().horizontalAdvance(QString(30, 'x')));
    fields->addRow(l10n::text("New name", "Nouveau nom"), NewName_edit);

    kit::addOkCancelRow(layout, this);
    NewName_edit->setFocus();
}

QString TCopyDialog::newName() const { return NewName_edit->text().trimmed(); }

void TCopyDialog::accept()
{
    const QString name = newName();
    // `taken_` is asked only about a non-empty name; an empty name is refused as Empty before any
    // lookup.
    if (const auto refusal = nameRefusal(name, !name.isEmpty() && taken_(name))) {
        ui::showMessage(nameMessage(*refusal));
        NewName_edit->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace tamdesk::gl
