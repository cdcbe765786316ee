#pragma once
// Tpayment_frm: how an invoice's grand total is paid, spread over the control record's payment
// kinds. Opens with the whole total proposed on each kind charged to the client's account and the
// focus on the first amount; Ok (or F7) accepts only a distribution that adds up exactly to the
// total, else says "Wrong total" and stays; Cancel gives up the save.
// The standard headers come first: moc cannot read <compare> when it is the first one it meets.
#include <array>
#include <cstdint>

#include <QDialog>

#include "PaymentRules.h"

#include "core/Money.h"

class QLabel;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::inv {

class Tpayment_frm : public QDialog {
public:
    // `showInvoiceTotal`: whether the entry form's document panels are on.
    Tpayment_frm(const PaymentKindList& kinds, std::int64_t receivablesAccount, db::Money grandTotal,
                 bool showInvoiceTotal, QWidget* parent = nullptr);

    // The amounts of each kind, as accepted.
    const PaymentAmounts& amounts() const { return amounts_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    // The amount typed in field k read into the distribution; false (and told once, the focus
    // back on it) when it is not an amount.
    bool readAmount(size_t k);
    void amountExit(size_t k);
    void showAmount(size_t k);
    void showTotal();
    void focusFirstAmount();

    PaymentKindList kinds_;
    std::int64_t receivablesAccount_;
    db::Money grandTotal_;
    PaymentAmounts amounts_{};
    std::array<kit::TTamborelMaskEdit*, PaymentKinds> fields_{};
    QLabel* total_ = nullptr;
    bool activated_ = false;
};

} // namespace tamdesk::inv
