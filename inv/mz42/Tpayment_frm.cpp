/*
 * Spreads an invoice's grand total over the payment kinds. The constructor builds one labelled
 * amount field per kind, hidden for kinds isPaymentKindShown rejects, plus a running total and
 * Ok/Cancel; on the first show, FormActivate fills in the proposed amounts. Leaving a field reads,
 * reformats and re-totals it. Ok or F7 re-reads every shown field and accepts only when
 * distributesGrandTotal agrees; otherwise it shows Tmz42_frm2 and goes back to the first amount.
 */
#include "Tpayment_frm.h"

#include "Tmz42_frm2.h"

#include "kit/FieldRefusal.h"
#include "kit/FocusWalk.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/TypedAmount.h"

#include "l10n/Formatter.h"
#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::inv {

namespace {

// Two decimals and no grouping, unlike AmountFormat.
QString amountText(db::Money amount)
{
    return l10n::Formatter().formatMoney(QStringLiteral("0.00"), amount);
}

bool isWalkTarget(const QWidget* widget)
{
    return kit::isDataEntryControl(widget);
}

} // namespace

// The window flags give a title bar without the usual system buttons.
Tpayment_frm::Tpayment_frm(const PaymentKindList& kinds, std::int64_t receivablesAccount, db::Money grandTotal,
                           bool showInvoiceTotal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), kinds_(kinds),
      receivablesAccount_(receivablesAccount), grandTotal_(grandTotal)
{
    setObjectName("Tpayment_frm");
    setWindowTitle(l10n::Text{"Payment", "Paiement"}());
    auto* layout = new QVBoxLayout(this);

    auto* invoiceTotalRow = new QHBoxLayout;
    auto* invoiceTotalLabel = new QLabel(l10n::Text{"Invoice Total", "Total de la facture"}());
    invoiceTotalLabel->setObjectName("Label11");
    auto* invoiceTotal = new QLabel(amountText(grandTotal));
    invoiceTotal->setObjectName("Fahdr_g_total");
    invoiceTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    invoiceTotalRow->addWidget(invoiceTotalLabel);
    invoiceTotalRow->addStretch(1);
    invoiceTotalRow->addWidget(invoiceTotal);
    // The invoice total row is built in every case and only shown when showInvoiceTotal is set.
    invoiceTotalLabel->setVisible(showInvoiceTotal);
    invoiceTotal->setVisible(showInvoiceTotal);
    layout->addLayout(invoiceTotalRow);

    auto* group = new QGroupBox(l10n::Text{"Distribution of payment", "Distribution du paiement"}());
    group->setObjectName("GroupBox1");
    auto* rows = new QGridLayout(group);
    // kinds_ is indexed by each field's position, so it must hold at least as many kinds as there
    // are fields.
    for (size_t k = 0; k < fields_.size(); ++k) {
        const QString number = QString::number(k + 1);
        auto* name = new QLabel(QString::fromStdString(kinds_[k].name));
        name->setObjectName("Pmt_name" + number);
        auto* field = new kit::TTamborelMaskEdit;
        field->setObjectName("Fahdr_pmt" + number);
        field->setAlignment(Qt::AlignRight);
        name->setBuddy(field);
        rows->addWidget(name, int(k), 0);
        rows->addWidget(field, int(k), 1);
        const bool shown = isPaymentKindShown(kinds_[k]);
        name->setVisible(shown);
        field->setVisible(shown);
        fields_[k] = field;
        // Each exit handler captures its own index k, so it reads and shows only its own amount.
        connect(field, &kit::TTamborelMaskEdit::exited, this, [this, k] { ui::guarded([this, k] { amountExit(k); }); });
    }
    layout->addWidget(group);

    auto* totalRow = new QHBoxLayout;
    auto* totalLabel = new QLabel(QStringLiteral("Total:"));
    totalLabel->setObjectName("Label12");
    total_ = new QLabel;
    total_->setObjectName("total");
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalRow->addStretch(1);
    totalRow->addWidget(totalLabel);
    totalRow->addWidget(total_);
    layout->addLayout(totalRow);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName("Button1");
    auto* cancel = new QPushButton(l10n::cancelCaption());
    cancel->setObjectName("Button2");
    for (QPushButton* button : {ok, cancel})
        button->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button1Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button2Click(); }); });
}

void Tpayment_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The proposal is made on the first show only; a later show keeps the amounts already typed.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tpayment_frm::FormActivate()
{
    // The proposed amounts overwrite every entry of amounts_, those of hidden kinds included.
    amounts_ = proposedPayments(kinds_, receivablesAccount_, grandTotal_);
    for (size_t k = 0; k < fields_.size(); ++k)
        showAmount(k);
    showTotal();
    focusFirstAmount();
}

void Tpayment_frm::keyPressEvent(QKeyEvent* event)
{
    // F7 with no modifier works like Ok.
    if (event->key() == Qt::Key_F7 && event->modifiers() == Qt::NoModifier) {
        ui::guarded([this] { Button1Click(); });
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // Keys that walk the focus move it only between data-entry controls; any other key goes to
    // QDialog.
    if (const auto forward = kit::walkDirection(event, focus ? focus : this)) {
        kit::walkFocus(focus ? focus : this, *forward, isWalkTarget);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Tpayment_frm::readAmount(size_t k)
{
    const kitcore::TypedAmount typed = kitcore::ParseAmountText(fields_[k]->text());
    if (!typed.accepted()) {
        // On a refused text, amounts_[k] keeps its previous value and the field is not
        // reformatted.
        kit::refuseOnLeave(fields_[k], [reason = typed.refusal] { ui::showMessage(reason); });
        return false;
    }
    amounts_[k] = typed.amount;
    return true;
}

void Tpayment_frm::amountExit(size_t k)
{
    if (!readAmount(k))
        return;
    showAmount(k);
    showTotal();
}

void Tpayment_frm::Button1Click()
{
    if (kit::focusReturningPast(nullptr))
        return; // a refused amount is being told
    for (size_t k = 0; k < fields_.size(); ++k) {
        // Hidden fields are not re-read: their amounts keep what FormActivate proposed and still
        // count in the total.
        if (fields_[k]->isHidden())
            continue;
        const kitcore::TypedAmount typed = kitcore::ParseAmountText(fields_[k]->text());
        if (!typed.accepted()) {
            fields_[k]->setFocus();
            ui::showMessage(typed.refusal);
            return;
        }
        amounts_[k] = typed.amount;
        showAmount(k);
    }
    showTotal();
    if (distributesGrandTotal(amounts_, grandTotal_)) {
        accept();
        return;
    }
    // The first amount gets the focus before the notice and again after it; activateWindow brings
    // the dialog back once the modal notice closes.
    focusFirstAmount();
    Tmz42_frm2 wrongTotal(this);
    wrongTotal.exec();
    activateWindow();
    focusFirstAmount();
}

void Tpayment_frm::Button2Click()
{
    reject();
}

void Tpayment_frm::showAmount(size_t k)
{
    // The field is rewritten in the two-decimal form of amountText, so every amount shown reads
    // the same way.
    fields_[k]->setText(amountText(amounts_[k]));
}

void Tpayment_frm::showTotal()
{
    total_->setText(amountText(paymentsTotal(amounts_)));
}

void Tpayment_frm::focusFirstAmount()
{
    // The first visible field gets the focus; with none visible, the focus stays where it was.
    for (kit::TTamborelMaskEdit* field : fields_)
        if (!field->isHidden()) {
            field->setFocus();
            return;
        }
}

} // namespace tamdesk::inv
