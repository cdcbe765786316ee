// The sales and purchases entries as a user sees them, in both languages: every caption whole, every
// button with its caption or its hint, the focus on the code at opening, and the states worth a
// look (a debit typed over a credit, Enter in the memo, the supplier locked, the year-end dialog).
// With TAMDESK_SNAPSHOT_DIR set, each state is also saved there as a PNG image.
#include "LedgerFixture.h"
#include "Typing.h"

#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::arap::test {
namespace {

using kit::test::pressKey;
using kit::test::typeKeys;
using tamdesk::test::child;
using tamdesk::test::typeInto;

// Each case names a module, its form's object name, the party code inserted in SetUp, and the
// control flag that stands for the pending year end.
struct LookCase {
    const char* code;
    const char* form;
    const char* party;
    const char* eomFlag;
};
constexpr LookCase cases[] = {{"dw45", "Tdw45_frm", "C1", "Ctrl_eom_ar"}, {"kv44", "Tkv44_frm", "S1", "Ctrl_eom_ap"}};

class EntryFormLook : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        // The clock is fixed so that the dates the form writes are the same on every run.
        ui::Clock::set(QDateTime(QDate(2024, 12, 20), QTime(9, 0)));
        // One client and one supplier, each with 30 days of terms, so both cases find their party.
        insertRow(company(), "cli", {{"Cli_code", "C1"}, {"Cli_name", "Client One"}, {"Cli_adr1", "1 Main St"},
                                     {"Cli_city", "Ottawa"}, {"Cli_prov", "ON"}, {"Cli_du_days", 30}});
        insertRow(company(), "sup", {{"Sup_code", "S1"}, {"Sup_name", "Supplier One"}, {"Sup_du_days", 30}});
    }
    void TearDown() override { ui::Clock::release(); }

    static void snapshot(QWidget* window, const QString& name, int language)
    {
        const QString folder = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(name).arg(language)));
    }
};

void expectWholeCaptions(QWidget* form, const char* code, int language)
{
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        // Hidden buttons and the tab bar's own tabs are not checked.
        if (!button->isVisibleTo(form) || button->parent()->inherits("QTabBar"))
            continue;
        const bool caption = !button->text().trimmed().isEmpty();
        EXPECT_TRUE(caption || !button->icon().isNull()) << code << " " << button->objectName().toStdString();
        // A button with no caption, or with "...", must carry a tooltip.
        if (!caption || button->text() == "...") {
            EXPECT_FALSE(button->toolTip().isEmpty()) << code << " " << button->objectName().toStdString();
        }
    }
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->isVisible()
            && (qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget) || qobject_cast<QCheckBox*>(widget))) {
            // A visible label, push button or check box narrower than its size hint would cut its
            // caption.
            EXPECT_GE(widget->width(), widget->sizeHint().width())
                << code << " " << widget->objectName().toStdString() << " " << language;
        }
    }
}

TEST_F(EntryFormLook, CaptionsButtonsAndFocusInBothLanguages)
{
    // Both language codes are run for both entries.
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        for (const LookCase& c : cases) {
            ui::ScriptedResponder responder;
            const int shown = runMaintenanceForm(c.code, c.form, [&](QWidget* form) {
                // The code field must have the focus as soon as the form opens.
                EXPECT_EQ(QApplication::focusWidget()->objectName(), "Tamboreldbedit1") << c.code;
                expectWholeCaptions(form, c.code, language);
                snapshot(form, c.form, language);

                // The party confirmed, a credit then a debit typed on row 2, Enter in the memo.
                typeKeys(QString::fromUtf8(c.party));
                pressKey(Qt::Key_Return);
                typeInto(child<QWidget>(form, "Credit2"), "50");
                pressKey(Qt::Key_Return);
                typeInto(child<QWidget>(form, "Debit2"), "50");
                pressKey(Qt::Key_Return);
                typeInto(child<QWidget>(form, "Memo"), "First line");
                pressKey(Qt::Key_Return);
                typeInto(child<QWidget>(form, "InvoiceNum"), "A-1");
                pressKey(Qt::Key_Return);
                expectWholeCaptions(form, c.code, language);
                snapshot(form, QStringLiteral("%1_typed").arg(c.form), language);
            });
            // The form must be shown exactly once.
            EXPECT_EQ(shown, 1) << c.code;
            // No dialog may be raised while typing through these states.
            EXPECT_TRUE(responder.requests().empty()) << c.code;
        }
    }
}

TEST_F(EntryFormLook, TheYearEndDialogInBothLanguages)
{
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        for (const LookCase& c : cases) {
            // The year-end flag is set so that opening the module shows TEoy_dlg.
            setControl({{c.eomFlag, true}});
            ui::WindowShownHook dialog("TEoy_dlg", [&](QWidget* box) {
                for (QLabel* label : box->findChildren<QLabel*>()) {
                    EXPECT_GE(label->width(), label->sizeHint().width()) << c.code;
                }
                snapshot(box, QStringLiteral("TEoy_dlg_%1").arg(c.code), language);
                // OK closes the dialog, ending the module's run.
                child<QPushButton>(box, "OKBtn")->click();
            });
            runModule(c.code);
            EXPECT_EQ(dialog.timesRun(), 1) << c.code;
            // The flag is cleared again so the next case and language start without it.
            setControl({{c.eomFlag, false}});
        }
    }
}

} // namespace
} // namespace tamdesk::arap::test
