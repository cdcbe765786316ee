// The report modules' selection forms as a user first sees them, in both languages: every button
// shows its caption or glyph (a glyph with its hint), no caption is cut off, and the focus starts in
// the first field. With TAMDESK_SNAPSHOT_DIR set, each form is also saved there as a PNG image.
#include "ModuleFixture.h"

#include "ReportCompany.h"

#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

struct ReportForm {
    const char* code;
    const char* form;
    const char* focus;
};

constexpr ReportForm forms[] = {
    {"rn44", "Trn44_frm", "Period"},       {"rn46", "Trn46_frm", "Period"},
    {"rn48", "Trn48_frm", "From_account"}, {"rn49", "Trn49_frm", "From_account"}, {"rn55", "Trn55_frm", "GlFrom"},
    {"rn56", "Trn56_frm", "gst_in"},       {"hx46", "Thx46_frm", "editFrom"}, {"rn59", "Trn59_frm", "DBGrid1"},
    {"rn50", "Trn50_frm", "DBGrid1"},
};

class ReportFormLook : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        fillReportCompany(companyFolder(1));
    }
};

TEST_F(ReportFormLook, ButtonsCaptionsAndFocusInBothLanguages)
{
    const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        for (const ReportForm& c : forms) {
            const int shown = runMaintenanceForm(c.code, c.form, [&](QWidget* form) {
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
                    form->grab().save(QDir(snapshots).filePath(QStringLiteral("%1_%2.png").arg(c.form).arg(language)));
            });
            EXPECT_EQ(shown, 1) << c.code;
        }
    }
}

} // namespace
} // namespace tamdesk::gl::test
