// The payment dialog as a user works it: what it proposes, the amounts typed key by key, Ok and F7
// accepting only an exact distribution of the total, "Wrong total" otherwise, Cancel, the keys that
// walk the amounts, and its look in both languages.
#include "Tmz42_frm2.h"
#include "Tpayment_frm.h"

#include "GuiApp.h"
#include "Typing.h"

#include "l10n/LanguageManager.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace tamdesk::inv {
namespace {

using kit::test::pressKey;
using kit::test::settle;
using kit::test::showWindow;
using kit::test::typeInto;

constexpr std::int64_t Bank = 1010, Receivables = 1200;

db::Money m(const char* text)
{
    return db::Money::fromText(text);
}

// Cash on the bank, On account on the receivables; the other eight unused.
PaymentKindList cashAndAccount()
{
    PaymentKindList kinds{};
    kinds[0] = {"Cash", Bank};
    kinds[1] = {"On account", Receivables};
    return kinds;
}

QLineEdit* amountField(QWidget* dialog, int kind)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("Fahdr_pmt%1").arg(kind));
    EXPECT_TRUE(field) << kind;
    return field;
}

QPushButton* button(QWidget* dialog, const char* name)
{
    auto* found = dialog->findChild<QPushButton*>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

// The dialog open on the screen, as Accept shows it.
std::unique_ptr<Tpayment_frm> opened(const PaymentKindList& kinds, const char* grandTotal)
{
    auto dialog = std::make_unique<Tpayment_frm>(kinds, Receivables, m(grandTotal), true);
    dialog->open();
    showWindow(dialog.get());
    return dialog;
}

// Watches for the "Wrong total" dialog, closes it with its OK and keeps what it said.
struct WrongTotalWatch {
    QString caption;
    QString text;
    ui::WindowShownHook hook{"Tmz42_frm2", [this](QWidget* box) {
                                 caption = box->windowTitle();
                                 text = box->findChild<QLabel*>("Label1")->text();
                                 box->findChild<QPushButton*>("OKBtn")->click();
                             }};
};

class PaymentDialog : public ::testing::Test {
protected:
    void SetUp() override { kit::test::guiApp(); }
    void TearDown() override { l10n::LanguageManager::instance().setCurrent(l10n::English); }
};

TEST_F(PaymentDialog, OpensWithTheWholeTotalOnAccountAndTheFocusOnTheFirstAmount)
{
    auto dialog = opened(cashAndAccount(), "115.56");
    EXPECT_EQ(amountField(dialog.get(), 1)->text(), "0.00");
    EXPECT_EQ(amountField(dialog.get(), 2)->text(), "115.56");
    EXPECT_EQ(QApplication::focusWidget(), amountField(dialog.get(), 1));
    EXPECT_EQ(dialog->findChild<QLabel*>("total")->text(), "115.56");
    EXPECT_EQ(dialog->findChild<QLabel*>("Fahdr_g_total")->text(), "115.56");
    for (int kind = 3; kind <= PaymentKinds; ++kind)
        EXPECT_TRUE(amountField(dialog.get(), kind)->isHidden()) << "kind " << kind << " has no name";
}

TEST_F(PaymentDialog, AnExactSplitIsAcceptedAndAShortOneIsAWrongTotal)
{
    auto dialog = opened(cashAndAccount(), "115.56");
    WrongTotalWatch wrongTotal;
    typeInto(amountField(dialog.get(), 1), "50.00");
    typeInto(amountField(dialog.get(), 2), "70.00");
    pressKey(Qt::Key_Down);
    EXPECT_EQ(dialog->findChild<QLabel*>("total")->text(), "120.00");
    button(dialog.get(), "Button1")->click();
    settle();
    EXPECT_EQ(wrongTotal.hook.timesRun(), 1);
    EXPECT_EQ(wrongTotal.caption, "Wrong total");
    EXPECT_EQ(wrongTotal.text, "Please distribute the entire \ninvoice total.");
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    EXPECT_EQ(QApplication::focusWidget(), amountField(dialog.get(), 1));

    typeInto(amountField(dialog.get(), 2), "65.56");
    pressKey(Qt::Key_F7);
    settle();
    EXPECT_EQ(wrongTotal.hook.timesRun(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    PaymentAmounts expected{};
    expected[0] = m("50.00");
    expected[1] = m("65.56");
    EXPECT_EQ(dialog->amounts(), expected);
}

TEST_F(PaymentDialog, AZeroTotalIsAcceptedOnlyWithEveryAmountZero)
{
    PaymentKindList tenKinds{};
    for (size_t k = 0; k < tenKinds.size(); ++k)
        tenKinds[k] = {"Kind " + std::to_string(k + 1), k == 1 ? Receivables : Bank};
    {
        auto dialog = opened(tenKinds, "0.00");
        WrongTotalWatch wrongTotal;
        typeInto(amountField(dialog.get(), 10), "5.00");
        pressKey(Qt::Key_F7);
        settle();
        EXPECT_EQ(wrongTotal.hook.timesRun(), 1) << "5.00 in the tenth kind";
        typeInto(amountField(dialog.get(), 10), "0");
        pressKey(Qt::Key_F7);
        settle();
        EXPECT_EQ(wrongTotal.hook.timesRun(), 1);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->amounts(), PaymentAmounts{});
    }
}

// A kind without a name is not offered, so nothing is proposed on it that the user could not take
// back; two shown kinds on the account both get the total until one is brought down.
TEST_F(PaymentDialog, OnlyShownKindsOnTheAccountAreProposedTheTotal)
{
    PaymentKindList kinds = cashAndAccount();
    kinds[6] = {"", Receivables};
    {
        auto dialog = opened(kinds, "115.56");
        EXPECT_TRUE(amountField(dialog.get(), 7)->isHidden());
        button(dialog.get(), "Button1")->click();
        settle();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->amounts()[6], db::Money());
    }
    kinds[2] = {"Account 2", Receivables};
    auto dialog = opened(kinds, "115.56");
    EXPECT_EQ(amountField(dialog.get(), 3)->text(), "115.56");
    WrongTotalWatch wrongTotal;
    button(dialog.get(), "Button1")->click();
    settle();
    EXPECT_EQ(wrongTotal.hook.timesRun(), 1);
    typeInto(amountField(dialog.get(), 3), "0");
    button(dialog.get(), "Button1")->click();
    settle();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PaymentDialog, CancelGivesUpTheSave)
{
    auto dialog = opened(cashAndAccount(), "115.56");
    typeInto(amountField(dialog.get(), 1), "50.00");
    button(dialog.get(), "Button2")->click();
    settle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// Enter and Down go to the next amount shown, Up to the one before, past the hidden kinds.
TEST_F(PaymentDialog, EnterDownAndUpWalkTheShownAmounts)
{
    PaymentKindList kinds = cashAndAccount();
    kinds[4] = {"Visa", Bank};
    auto dialog = opened(kinds, "115.56");
    const struct {
        Qt::Key key;
        int kind;
    } steps[] = {{Qt::Key_Return, 2}, {Qt::Key_Down, 5}, {Qt::Key_Up, 2}, {Qt::Key_Up, 1}};
    for (const auto& step : steps) {
        pressKey(step.key);
        EXPECT_EQ(QApplication::focusWidget(), amountField(dialog.get(), step.kind)) << step.key;
    }
    EXPECT_TRUE(dialog->isVisible()) << "Enter does not close the dialog";
}

// A text that is not an amount is told once, the focus goes back to it and the dialog stays.
TEST_F(PaymentDialog, ATextThatIsNoAmountIsRefusedOnce)
{
    auto dialog = opened(cashAndAccount(), "115.56");
    ui::ScriptedResponder responder;
    typeInto(amountField(dialog.get(), 1), "12a");
    pressKey(Qt::Key_Down);
    settle();
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), amountField(dialog.get(), 1));
    EXPECT_TRUE(dialog->isVisible());
    typeInto(amountField(dialog.get(), 1), "0");
    pressKey(Qt::Key_F7);
    settle();
    EXPECT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Every caption whole in both languages (with TAMDESK_SNAPSHOT_DIR set, saved as PNG images).
TEST_F(PaymentDialog, CaptionsInBothLanguages)
{
    const struct {
        int language;
        const char* caption;
        const char* cancel;
        const char* wrongCaption;
        const char* wrongText;
    } cases[] = {
        {l10n::English, "Payment", "Cancel", "Wrong total", "Please distribute the entire \ninvoice total."},
        {l10n::French, "Paiement", "Annuler", "Total erroné", "Veuillez distribuer le montant \ntotal de la facture."},
    };
    const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    for (const auto& c : cases) {
        l10n::LanguageManager::instance().setCurrent(c.language);
        auto dialog = opened(cashAndAccount(), "115.56");
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        EXPECT_EQ(button(dialog.get(), "Button2")->text(), c.cancel);
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            }
        if (!folder.isEmpty())
            dialog->grab().save(QDir(folder).filePath(QStringLiteral("Tpayment_frm_%1.png").arg(c.language)));
        Tmz42_frm2 wrongTotal(dialog.get());
        wrongTotal.show();
        showWindow(&wrongTotal);
        EXPECT_EQ(wrongTotal.windowTitle(), c.wrongCaption);
        EXPECT_EQ(wrongTotal.findChild<QLabel*>("Label1")->text(), c.wrongText);
        if (!folder.isEmpty())
            wrongTotal.grab().save(QDir(folder).filePath(QStringLiteral("Tmz42_frm2_%1.png").arg(c.language)));
    }
}

} // namespace
} // namespace tamdesk::inv
