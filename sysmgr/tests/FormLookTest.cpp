// The maintenance forms as a user first sees them, in both languages: every button shows its
// caption or glyph (a glyph with its hint), the focus starts where the user works, and the
// navigator keeps its height whatever page is shown. With TAMDESK_LOOK_DIR naming a folder, each
// form's image is saved there for a person to look at.
#include "ModuleFixture.h"

#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QToolButton>

namespace tamdesk::sysmgr::test {
using namespace tamdesk::test;
namespace {

struct FormCase {
    const char* code;
    const char* form;
    const char* focus; // the control focused at opening; empty: the navigator's first enabled button
    const char* entry = nullptr; // the library's entry point when it is not a menu option's
};

constexpr FormCase forms[] = {
    {"vrosk", "Tvrosk_frm", ""},
    {"hx43", "Thx43_frm", ""},
    {"plenik", "Tplenik_frm", ""},
    {"hx42", "Thx42_frm", "Ctrl_fed_tax_no"},
    {"dwmusk", "Tdwmusk_frm", "", "DwMuskitory"},
    {"kvmusk", "Tkvmusk_frm", "", "KvMuskitory"},
    {"dwpelts", "Tdwpelts_frm", "EditDwpelts_code", "Ar_Terms"},
};

class FormLook : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }

    // Runs the module and leaves its form by Exit once `act` has looked at it.
    void look(const FormCase& c, const std::function<void(QWidget*)>& act)
    {
        ui::WindowShownHook hook(c.form, [&](QWidget* form) {
            activate(form);
            act(form);
            if (form->isVisible())
                child<QAbstractButton>(form, "Exit_btn")->click();
        });
        if (c.entry)
            kit::ModuleLoader(moduleFolder).runEntry(c.code, c.entry, link);
        else
            runModule(c.code);
        EXPECT_EQ(hook.timesRun(), 1) << c.code;
    }
};

// Every button a user can see shows a caption or a glyph; a glyph alone comes with its hint.
void expectEveryButtonShown(QWidget* form, const char* code)
{
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(form) || button->inherits("QTabBar") || button->parent()->inherits("QTabBar"))
            continue;
        const bool caption = !button->text().trimmed().isEmpty();
        EXPECT_TRUE(caption || !button->icon().isNull()) << code << " " << button->objectName().toStdString();
        if (!caption) {
            EXPECT_FALSE(button->toolTip().isEmpty()) << code << " " << button->objectName().toStdString();
        }
    }
}

TEST_F(FormLook, EveryButtonShowsItsCaptionOrGlyphInBothLanguages)
{
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        for (const FormCase& c : forms)
            look(c, [&](QWidget* form) {
                expectEveryButtonShown(form, c.code);
                if (const QString folder = qEnvironmentVariable("TAMDESK_LOOK_DIR"); !folder.isEmpty())
                    form->grab().save(QString("%1/%2-%3.png").arg(folder, c.code).arg(language));
            });
    }
}

TEST_F(FormLook, FocusStartsOnTheFirstButtonThatCanActOrWhereTheFormSays)
{
    for (const FormCase& c : forms)
        look(c, [&](QWidget* form) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << c.code;
            if (*c.focus) {
                EXPECT_EQ(focus->objectName(), c.focus);
                return;
            }
            QWidget* firstEnabled = nullptr;
            for (auto* button : child<QWidget>(form, "DBNavigator1")->findChildren<QToolButton*>())
                if (button->isEnabled() && button->isVisibleTo(form) && !firstEnabled)
                    firstEnabled = button;
            EXPECT_EQ(focus, firstEnabled) << c.code << " " << focus->objectName().toStdString();
        });
}

TEST_F(FormLook, TheUsersFormsNavigatorKeepsItsHeightOnTheRightsPage)
{
    look(forms[1], [&](QWidget* form) {
        auto* navigator = child<QWidget>(form, "DBNavigator1");
        const int height = navigator->height();
        EXPECT_LE(height, 25);
        child<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
        form->resize(form->width(), 1000); // a tall window gives the rows room to spare
        QApplication::processEvents();
        EXPECT_EQ(navigator->height(), height);
        EXPECT_LE(child<QWidget>(form, "nbFirst")->height(), 25);
    });
}

} // namespace
} // namespace tamdesk::sysmgr::test
