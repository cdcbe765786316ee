/*
 * A modal dialog that changes the sales account of the current row of `lines`. The edit starts
 * from the row's Fadet_sales_accnt. The list button asks GlGetAccount for an account and stores
 * any nonzero answer at once. Ok parses the typed text as an integer, stores it and then accepts.
 * Both paths go through store, which edits and posts the row only when the number differs. A
 * refused entry throws before accept, so the dialog stays open.
 */
#include "TChange_account.h"

#include "kit/TTamborelMaskEdit.h"
#include "kit/core/FieldInput.h"
#include "outside/rnquiv/rnquiv.h"

#include "db/Dataset.h"
#include "l10n/Text.h"
#include "ui/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::inv {

TChange_account::TChange_account(db::Dataset& lines, const kit::TLinkSection& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), lines_(lines), link_(link)
{
    setObjectName("TChange_account");
    setWindowTitle(l10n::text("Change sales account", "Changer le compte de vente"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(l10n::text("Sales account number", "Compte de vente"));
    label->setObjectName("Label1");
    Edit1 = new kit::TTamborelMaskEdit;
    Edit1->setObjectName("Edit1");
    Edit1->setFixedWidth(100);
    // Because the edit starts from the stored number, pressing Ok without typing stores the same
    // number, and store then leaves the row untouched.
    Edit1->setText(QString::number(lines_["Fadet_sales_accnt"].asInteger()));
    label->setBuddy(Edit1);
    auto* search = new QPushButton(l10n::text("List of accounts", "Liste des comptes"));
    search->setObjectName("Search_btn");
    // Without this the list button could become the dialog's default while it has focus, and Enter
    // would open the list instead of pressing Ok.
    search->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(Edit1);
    row->addWidget(search);
    layout->addLayout(row);
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName("Button1");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(search, &QPushButton::clicked, this, [this] { ui::guarded([this] { Search_btnClick(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button1Click(); }); });
}

void TChange_account::Search_btnClick()
{
    // A zero answer counts as no choice: both the edit and the row stay as they were.
    const int account = GlGetAccount(link_);
    if (account == 0)
        return;
    Edit1->setText(QString::number(account));
    // The chosen account is posted before Ok is pressed, so leaving the dialog afterwards does not
    // undo it.
    store(account);
}

void TChange_account::Button1Click()
{
    const kitcore::FieldInput typed = kitcore::ParseFieldText(db::FieldType::Integer, Edit1->text());
    if (!typed.accepted()) {
        // Focus goes back to the edit before the throw, so the user can correct the text in place.
        Edit1->setFocus();
        throw kit::InvalidInputError(typed.refusal);
    }
    // A null parsed value is stored as account 0.
    store(typed.value.isNull() ? 0 : typed.value.toInt());
    accept();
}

void TChange_account::store(std::int64_t account)
{
    // Example: the row holds 4100 and 4100 is typed; the call returns without putting the row in
    // edit or posting it.
    if (lines_["Fadet_sales_accnt"].asInteger() == account)
        return;
    // The dataset may already be in edit state; edit is called only when it is not.
    if (!lines_.isEditing())
        lines_.edit();
    lines_["Fadet_sales_accnt"].setAsInteger(account);
    lines_.post();
}

} // namespace tamdesk::inv
