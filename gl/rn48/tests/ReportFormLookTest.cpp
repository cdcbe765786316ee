// The report modules' selection forms as a user first sees them, in both languages: every button
// shows its caption or glyph (a glyph with its hint), no caption is cut off, and the focus starts in
// the first field. The modules are the options of the menus' Reports groups whose library is built,
// so that a new report module is looked at as soon as it exists. With TAMDESK_SNAPSHOT_DIR set, each
// form is also saved there as a PNG image.
#include "ModuleFixture.h"

#include "ReportCompany.h"
#include "TempDir.h"

#include "kit/core/MenuLayout.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

// The field each report form starts in (its form is named "T" + code + "_frm"); an empty one for the
// options of the Reports groups that are not on the report template.
const std::map<std::string, const char*> firstFields = {
    {"rn44", "Period"}, {"rn46", "Period"},  {"rn48", "From_account"}, {"rn49", "From_account"},
    {"rn55", "GlFrom"}, {"rn56", "gst_in"},  {"hx46", "editFrom"},     {"rn59", "DBGrid1"},
    {"rn50", "DBGrid1"}, {"rn47", ""},        {"hx47", ""},         {"dw44", ""},           {"kv43", ""},
    {"dw43", "FromClient"}, {"kv42", "FromSupplier"}, {"dw50", "FromClient"}, {"kv53", "FromSupplier"},
    {"dw47", "report_date"}, {"kv46", "report_date"}, {"dw48", "From_client"}, {"kv48", "Create_New_List"},
    {"mz43", "FromClient"}, {"mz46", "FromClient"}, {"mz45", ""}, {"mz44", "FromInvoice"},
};

struct ReportForm {
    std::string code;
    std::string form;
    const char* focus;
};

// The built report modules of the option menus, in menu order.
std::vector<ReportForm> reportForms()
{
    std::vector<ReportForm> forms;
    for (const kitcore::OptionMenu& menu : kitcore::optionMenus()) {
        for (const kitcore::OptionItem& item : menu.groups[2].items) {
            if (!std::filesystem::exists(programFolder() / (std::string(item.code) + ".so")))
                continue;
            const auto known = firstFields.find(item.code);
            if (known == firstFields.end()) {
                ADD_FAILURE() << item.code << ": a report option without its first field here";
                continue;
            }
            if (*known->second)
                forms.push_back({item.code, "T" + std::string(item.code) + "_frm", known->second});
        }
    }
    return forms;
}

class ReportFormLook : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        fillReportCompany(companyFolder(1));
        breaksBooksOnPurpose("lays out the columns, lines and rows the ledger's reports read; posts nothing");
    }
};

TEST_F(ReportFormLook, ButtonsCaptionsAndFocusInBothLanguages)
{
    const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    const std::vector<ReportForm> forms = reportForms();
    EXPECT_GE(forms.size(), 9u);
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        for (const ReportForm& c : forms) {
            const int shown = runMaintenanceForm(c.code.c_str(), c.form.c_str(), [&](QWidget* form) {
                EXPECT_EQ(form->focusWidget() ? form->focusWidget()->objectName() : QString(), c.focus) << c.code;
                for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
                    if (!button->isVisibleTo(form) || button->parent()->inherits("QTabBar"))
                        continue;
                    const bool caption = !button->text().trimmed().isEmpty();
                    EXPECT_TRUE(caption || !button->icon().isNull()) << c.code << " " << button->objectName().toStdString();
                    if (!caption || button->text() == "...") {
                        EXPECT_FALSE(button->toolTip().isEmpty()) << c.code << " " << button->objectName().toStdString();
                    }
                }
                for (QWidget* widget : form->findChildren<QWidget*>()) {
                    if (widget->isVisible() && (qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget)
                                                || qobject_cast<QCheckBox*>(widget))) {
                        EXPECT_GE(widget->width(), widget->sizeHint().width())
                            << c.code << " " << widget->objectName().toStdString() << " " << language;
                    }
                }
                if (!snapshots.isEmpty())
                    form->grab().save(
                        QDir(snapshots).filePath(QStringLiteral("%1_%2.png").arg(c.form.c_str()).arg(language)));
            });
            EXPECT_EQ(shown, 1) << c.code;
        }
    }
}

// Every report's preview is captioned in the user's language: in French never by the report's
// internal name (a form's object name such as "Tmz43_qrfrm") nor by its English title. A statement's
// preview is captioned by the statement's own name, the user's, the same in both languages.
TEST_F(ReportFormLook, PreviewsAreTitledInTheUsersLanguage)
{
    const auto folder = companyFolder(1);
    insertRow(folder, "cli", {{"Cli_code", db::Value("C001")}, {"Cli_name", db::Value("Northern Paper")},
                              {"Cli_current_bal", db::Value(db::Money::fromText("300.00"))}});
    insertRow(folder, "car", {{"Car_client", db::Value("C001")}, {"Car_invoice", db::Value("S1")},
                              {"Car_ref", db::Value("INV")}, {"Car_date", db::Value(db::Date(2024, 2, 15))},
                              {"Car_type", db::Value("1")}, {"Car_amount", db::Value(db::Money::fromText("300.00"))}});
    insertRow(folder, "sup", {{"Sup_code", db::Value("F001")}, {"Sup_name", db::Value("Southern Ink")},
                              {"Sup_current_bal", db::Value(db::Money::fromText("200.00"))}});
    insertRow(folder, "cap", {{"Cap_supplier", db::Value("F001")}, {"Cap_invoice", db::Value("P1")},
                              {"Cap_ref", db::Value("INV")}, {"Cap_date", db::Value(db::Date(2024, 2, 15))},
                              {"Cap_type", db::Value("1")}, {"Cap_amount", db::Value(db::Money::fromText("200.00"))}});
    const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    const QRegularExpression objectName(QStringLiteral("^T\\w+_(qr)?frm\\w*$"));
    std::map<std::string, std::map<int, QString>> titles;
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        for (const ReportForm& c : reportForms()) {
            ui::ScriptedResponder responder; // a selection that prints nothing says so
            ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
                titles[c.code][language] = window->windowTitle();
                if (!snapshots.isEmpty())
                    window->grab().save(
                        QDir(snapshots).filePath(QStringLiteral("Preview_%1_%2.png").arg(c.code.c_str()).arg(language)));
                window->close();
            });
            runMaintenanceForm(c.code.c_str(), c.form.c_str(),
                               [&](QWidget* form) { child<QPushButton>(form, "Button2")->click(); });
        }
    }
    EXPECT_GE(titles.size(), 12u);
    for (const auto& [code, byLanguage] : titles) {
        const QString french = byLanguage.count(21062) ? byLanguage.at(21062) : QString();
        const QString english = byLanguage.count(10) ? byLanguage.at(10) : QString();
        EXPECT_FALSE(french.isEmpty()) << code;
        EXPECT_FALSE(objectName.match(french).hasMatch()) << code << " " << french.toStdString();
        if (code != "rn50") {
            EXPECT_NE(french.toStdString(), english.toStdString()) << code;
        }
    }
}

} // namespace
} // namespace tamdesk::gl::test
