/*
 * Edits one tag definition, starting from a copy of the given TagRow: field type, balance sense,
 * total level and accounts. accept() writes the controls back into that copy only when the level
 * and every account line are valid. Double-clicking the accounts box or pressing its button asks
 * `pickAccount_` for an account and appends it as a new line. The caller reads row() after exec()
 * returns Accepted.
 */
#include "TFieldDialog.h"

#include "TemplateRules.h"

#include "kit/FormParts.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tamdesk::gl {

TFieldDialog::TFieldDialog(const TagRow& row, std::function<std::int64_t()> pickAccount, QWidget* parent)
    : QDialog(parent), row_(row), pickAccount_(std::move(pickAccount))
{
    setObjectName("TFieldDialog");
    setWindowTitle(l10n::text("Field editor", "Éditeur de champ"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);

    FieldType_cb = new QComboBox;
    FieldType_cb->setObjectName("FieldType_cb");
    FieldType_cb->addItems(fieldTypeTexts());
    FieldType_cb->setCurrentIndex(FieldType_cb->findText(row.fieldType)); // none when no text matches
    fields->addRow(l10n::text("Field type", "Type de champ"), FieldType_cb);

    Balance_grp = new QGroupBox(l10n::text("Balance", "Solde"));
    Balance_grp->setObjectName("Balance_grp");
    auto* sense = new QHBoxLayout(Balance_grp);
    Debit_rb = new QRadioButton(l10n::text("Debit", "Débit"));
    Debit_rb->setObjectName("Debit_rb");
    Credit_rb = new QRadioButton(l10n::text("Credit", "Crédit"));
    Credit_rb->setObjectName("Credit_rb");
    sense->addWidget(Debit_rb);
    sense->addWidget(Credit_rb);
    sense->addStretch();
    (row.debit ? Debit_rb : Credit_rb)->setChecked(true);
    fields->addRow(Balance_grp);

    TotalLevel_edit = new QLineEdit(QString::number(row.totalLevel));
    TotalLevel_edit->setObjectName("TotalLevel_edit");
    // The box holds one character, yet accept() still refuses it when it is empty or not a digit.
    TotalLevel_edit->setMaxLength(1);
    TotalLevel_edit->setMaximumWidth(TotalLevel_edit->fontMetrics().horizontalAdvance("0000"));
    fields->addRow(l10n::text("Total level", "Niveau de total"), TotalLevel_edit);

    Accounts_memo = new QPlainTextEdit(row.accounts);
    Accounts_memo->setObjectName("Accounts_memo");
    // Filtered on the viewport, which receives the memo's mouse events, so a double-click there
    // can open the account list.
    Accounts_memo->viewport()->installEventFilter(this);
    Accounts_btn = new QPushButton("...");
    Accounts_btn->setObjectName("Accounts_btn");
    Accounts_btn->setToolTip(l10n::text("List of accounts", "Liste des comptes"));
    Accounts_btn->setFixedWidth(Accounts_btn->fontMetrics().horizontalAdvance("...") + 24);
    auto* accounts = new QHBoxLayout;
    accounts->addWidget(Accounts_memo);
    accounts->addWidget(Accounts_btn, 0, Qt::AlignTop);
    fields->addRow(l10n::text("Accounts", "Comptes"), accounts);

    kit::addOkCancelRow(layout, this);

    connect(Accounts_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { addAccount(); }); });
    FieldType_cb->setFocus();
}

bool TFieldDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Accounts_memo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ui::guarded([this] { addAccount(); });
        // Consumed, so the memo does not also select the word under the pointer.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFieldDialog::addAccount()
{
    // Without a picker, or when the list gives 0, the memo is left unchanged.
    const std::int64_t account = pickAccount_ ? pickAccount_() : 0;
    if (account != 0)
        Accounts_memo->setPlainText(withAccountAdded(Accounts_memo->toPlainText(), account));
}

void TFieldDialog::accept()
{
    // The level is checked before the accounts, so with both wrong only the level message shows.
    // row_ stays untouched until both checks pass, and after a refusal the dialog stays open.
    const std::optional<int> level = totalLevelFrom(TotalLevel_edit->text());
    if (!level) {
        ui::showMessage(totalLevelMessage());
        TotalLevel_edit->setFocus();
        return;
    }
    if (const std::optional<int> line = badAccountLine(Accounts_memo->toPlainText())) {
        ui::showMessage(accountLineMessage(*line));
        Accounts_memo->setFocus();
        return;
    }
    // A type that matched no list text on opening leaves the combo at -1 and is stored as an empty
    // string.
    row_.fieldType = FieldType_cb->currentIndex() < 0 ? QString() : FieldType_cb->currentText();
    row_.debit = Debit_rb->isChecked();
    row_.totalLevel = *level;
    row_.accounts = Accounts_memo->toPlainText();
    QDialog::accept();
}

} // namespace tamdesk::gl
