// The modules that end on an engine error: an engine error reaching one of their actions shows the
// error form and closes the module; a record lock closes it without a word. Each module is started
// as the launcher starts it, in English and in French.
#include "ModuleFixture.h"

#include "core/Error.h"
#include "ui/DialogResponder.h"
#include "ui/Guard.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace tamdesk::gl::test {
namespace {

struct Module {
    const char* code;
    const char* form;
};

const Module modules[] = {
    {"rn44", "Trn44_frm"}, {"rn46", "Trn46_frm"}, {"rn48", "Trn48_frm"}, {"rn49", "Trn49_frm"},
    {"rn50", "Trn50_frm"}, {"rn52", "Trn52_frm"}, {"rn55", "Trn55_frm"}, {"rn56", "Trn56_frm"},
    {"rn58", "Trn58_frm"}, {"rn59", "Trn59_frm"}, {"wy", "Twy_frm"},     {"hx46", "Thx46_frm"},
};

class ModuleHandler : public tamdesk::test::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }

    struct Outcome {
        int errorForms = 0;
        QString message;
        bool closedByTheError = false;
    };

    // Starts the module; once its form shows, one of its actions meets `error`.
    Outcome meet(const Module& module, const db::EDBEngineError& error)
    {
        Outcome outcome;
        ui::WindowShownHook errorHook("ErrorForm", [&](QWidget* errorForm) {
            ++outcome.errorForms;
            outcome.message = errorForm->findChild<QPlainTextEdit*>("ErrMess")->toPlainText();
            QTest::mouseClick(errorForm->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        });
        ui::WindowShownHook formHook(module.form, [&](QWidget* form) {
            ui::guarded([&] { throw error; });
            // Queued after the handler's own close: a form still open then was not closed by it.
            QTimer::singleShot(0, form, [&, form] {
                outcome.closedByTheError = !form->isVisible();
                if (form->isVisible())
                    QTest::mouseClick(form->findChild<QAbstractButton*>("Exit_btn"), Qt::LeftButton);
            });
        });
        const auto result = runModule(module.code);
        EXPECT_EQ(result.status, kit::LaunchResult::Status::Done) << module.code << ": " << result.message;
        EXPECT_EQ(formHook.timesRun(), 1) << module.code;
        return outcome;
    }
};

TEST_F(ModuleHandler, AnEngineErrorShowsTheErrorFormAndClosesTheModule)
{
    for (const int language : {10, 21062}) {
        link.Link_language = language;
        for (const Module& module : modules) {
            ui::ScriptedResponder responder; // a message box instead of the error form would fail here
            const Outcome outcome = meet(module, db::EDBEngineError(db::ErrorCode::StorageFailure, "disk full"));
            EXPECT_EQ(outcome.errorForms, 1) << module.code << " " << language;
            EXPECT_EQ(outcome.message, "disk full") << module.code;
            EXPECT_TRUE(outcome.closedByTheError) << module.code << " " << language;
            EXPECT_TRUE(responder.requests().empty()) << module.code;
        }
    }
}

TEST_F(ModuleHandler, ARecordLockClosesTheModuleSilently)
{
    for (const Module& module : modules) {
        ui::ScriptedResponder responder;
        const Outcome outcome = meet(module, db::EDBEngineError(db::ErrorCode::RecordLocked, "locked"));
        EXPECT_EQ(outcome.errorForms, 0) << module.code;
        EXPECT_TRUE(outcome.closedByTheError) << module.code;
        EXPECT_TRUE(responder.requests().empty()) << module.code;
    }
}

} // namespace
} // namespace tamdesk::gl::test
