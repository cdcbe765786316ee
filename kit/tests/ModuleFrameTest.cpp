// The entry frame and the main-form template, through a module library loaded by file name.
#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"
#include "kit/ModuleLoader.h"

#include "GuiApp.h"
#include "TempDir.h"

#include "l10n/LanguageManager.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"
#include "ui/Guard.h"
#include "ui/WindowShownHook.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace tamdesk::kit {
namespace {

using l10n::MsgButton;
using Status = LaunchResult::Status;

// Finds a named descendant of type T and records a non-fatal failure naming it when there is none;
// in that case it returns nullptr.
template <class T = QWidget>
T* child(QWidget* form, const char* name)
{
    T* found = form->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QWidget* form, const char* name)
{
    QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton);
}

// Sends the key to whichever widget has focus, so a series of presses follows the form's own focus
// moves.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Empty when nothing has focus, so a comparison fails instead of dereferencing null.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Counts the entries of /proc/self/fd, the open descriptors of this Linux process; the iterator's
// own descriptor is counted every time, so two counts still compare fairly.
int openFileCount()
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

// Stands in for the desktop's viewers.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    // Q_INVOKABLE lets QDesktopServices call this method by name for a registered scheme; it only
    // records the URL.
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};

// Each test starts from a link section holding a company code and name, a user, a data folder and
// a fresh temporary program folder, then runs the framemod test module through the loader.
class ModuleFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::guiApp();
        link.Link_company = "2";
        link.Link_company_name = "Acme";
        link.Link_user = "Jane";
        link.Link_data_dir = "/srv/books/tamdesk/data";
        // The program folder is new and empty, so files such as help.hlp exist only when a test
        // writes them.
        link.Link_program_dir = programDir.path().string();
    }
    // Tests that switch the language would otherwise leave it switched for later tests.
    void TearDown() override { l10n::LanguageManager::instance().setCurrent(l10n::English); }

    // Runs the test module; `act` runs inside its modal loop once its form is shown.
    LaunchResult runModule(const std::function<void(TModuleForm*)>& act)
    {
        // Fires when the module's form is shown; activating it and waiting first ensures that
        // clicks and key presses in `act` reach an active window.
        ui::WindowShownHook hook("FrameForm", [&](QWidget* window) {
            auto* form = qobject_cast<TModuleForm*>(window);
            ASSERT_NE(form, nullptr);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            // Each caller's `act` ends by closing the form, for example through Exit_btn, so that
            // run can return.
            act(form);
        });
        // Loads framemod by name from the test module folder and blocks until the module returns.
        const LaunchResult result = ModuleLoader(KIT_TEST_MODULE_DIR).run("framemod", link);
        EXPECT_EQ(hook.timesRun(), 1);
        return result;
    }

    tamdesk::test::TempDir programDir;
    TLinkSection link;
};

TEST_F(ModuleFrame, OpenCloseAndOpenAgainLeavesNothingBehind)
{
    // A leak in any of the three counts (top-level widgets, application children, open
    // descriptors) changes the tuple.
    const auto snapshot = [] {
        return std::tuple(QApplication::topLevelWidgets().size(), qApp->children().size(), openFileCount());
    };
    {   // Qt makes some objects of its own under the application on first use: the test's simulated
        // mouse and keyboard, and the gesture manager of the first scroll area. Make them first.
        QPlainTextEdit scratch;
        QTest::mouseClick(&scratch, Qt::LeftButton);
        QTest::keyClick(&scratch, Qt::Key_A);
    }
    const auto before = snapshot();
    // Two calls, so that loading the same library a second time must also return to the same
    // counts.
    for (int call = 0; call < 2; ++call) {
        const LaunchResult result = runModule([](TModuleForm* form) { click(form, "Exit_btn"); });
        EXPECT_EQ(result.status, Status::Done);
        EXPECT_FALSE(ui::exceptionHandler()) << "the loader clears the module's handler";
        EXPECT_EQ(snapshot(), before) << "after call " << call + 1;
    }
}

TEST_F(ModuleFrame, FirstActivationFillsTheFormFromTheContext)
{
    // The language given in the link becomes the current one while the module runs; TearDown sets
    // English back.
    link.Link_language = l10n::French;
    runModule([&](TModuleForm* form) {
        EXPECT_EQ(l10n::currentLanguage(), l10n::French);
        const auto* bar = form->findChild<QStatusBar*>();
        ASSERT_NE(bar, nullptr);
        QStringList panels;
        // Direct children only, so labels nested deeper inside the bar are not counted; the first
        // panel joins the company code and name with a dash.
        for (const QLabel* panel : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            panels << panel->text();
        EXPECT_EQ(panels, QStringList({"2-Acme", "Jane", "Version " TAMDESK_VERSION}));
        // The help file name carries the language suffix "fr" and sits in the program folder.
        EXPECT_EQ(form->module().helpFile, QString::fromStdString((programDir / "helpfr.hlp").string()));
        EXPECT_EQ(child<QAbstractButton>(form, "QuickLink_btn")->toolTip(), "Lien Rapide");
        EXPECT_TRUE(child<QAbstractButton>(form, "QuickLink_btn")->isEnabled());

        // A nested modal dialog opening and closing activates the form again; the counter staying
        // at 1 shows that the first-activation work is not repeated.
        QDialog nested(form);
        QTimer::singleShot(0, &nested, &QDialog::accept);
        nested.exec();
        EXPECT_EQ(form->property("activations").toInt(), 1) << "activation work runs once per call";
        click(form, "Exit_btn");
    });
}

TEST_F(ModuleFrame, EmptyContextRunsCompanyOneInTheSettingsFolders)
{
    settings::write(settings::keys::datadrive, "/srv/books/");
    settings::write(settings::keys::pgmdrive, "/opt/suite");
    // An empty link section makes the module fall back to company 1 and to folders built from the
    // two settings drives: "/srv/books/" plus "tamdesk/data", and "/opt/suite" plus
    // "/tamdesk/bin". The company folder is the data root with the code appended and no separator,
    // as in data1.
    link = TLinkSection{};
    runModule([](TModuleForm* form) {
        const ModuleInstance& module = form->module();
        EXPECT_EQ(module.link().Link_company, "1");
        EXPECT_EQ(module.link().Link_data_dir, "/srv/books/tamdesk/data");
        EXPECT_EQ(module.link().Link_program_dir, "/opt/suite/tamdesk/bin");
        EXPECT_EQ(module.companyFolder(), "/srv/books/tamdesk/data1");
        EXPECT_EQ(module.dataRoot(), "/srv/books/tamdesk/data");
        click(form, "Exit_btn");
    });
}

TEST_F(ModuleFrame, QuickLinkButtonIsDisabledInsideQuickLink)
{
    // The only difference from the other tests is this shown window with that title, so the title
    // alone is what disables the button.
    QWidget quickLink;
    quickLink.setWindowTitle("Quick Link");
    quickLink.show();
    runModule([](TModuleForm* form) {
        EXPECT_FALSE(child<QAbstractButton>(form, "QuickLink_btn")->isEnabled());
        click(form, "Exit_btn");
    });
}

TEST_F(ModuleFrame, EngineErrorShowsTheErrorFormAndEndsTheModule)
{
    int errorFormsShown = 0;
    ui::WindowShownHook errorHook("ErrorForm", [&](QWidget* errorForm) {
        ++errorFormsShown;
        EXPECT_EQ(errorForm->windowTitle(), "Error");
        QStringList labels;
        for (const QLabel* label : errorForm->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains("Application must be closed."));
        EXPECT_EQ(child<QLineEdit>(errorForm, "ErrCat")->text(), "33");
        EXPECT_EQ(child<QLineEdit>(errorForm, "ErrCode")->text(), "1");
        EXPECT_EQ(child<QPlainTextEdit>(errorForm, "ErrMess")->toPlainText(), "disk full");
        // Closing the error form lets the module go on to end; without the click the error form
        // would keep the test waiting.
        click(errorForm, "Button1");
    });
    // The engine error ends the module without Exit_btn, and run still reports Done.
    const LaunchResult result = runModule([](TModuleForm* form) { click(form, "RaiseEngineError"); });
    EXPECT_EQ(result.status, Status::Done);
    EXPECT_EQ(errorFormsShown, 1);
}

TEST_F(ModuleFrame, RecordLockReachingTheHandlerEndsTheModuleSilently)
{
    // No answers are queued; the empty request list at the end shows that no message box was asked
    // for.
    ui::ScriptedResponder responder;
    // Set up only so it can be counted: the record lock must not bring up the error form.
    ui::WindowShownHook errorHook("ErrorForm", [](QWidget* errorForm) { click(errorForm, "Button1"); });
    const LaunchResult result = runModule([](TModuleForm* form) { click(form, "RaiseRecordLock"); });
    EXPECT_EQ(result.status, Status::Done);
    EXPECT_EQ(errorHook.timesRun(), 0);
    EXPECT_TRUE(responder.requests().empty());
}

TEST_F(ModuleFrame, OtherFailuresAreShownAndTheModuleStaysOpen)
{
    ui::ScriptedResponder responder;
    // One Ok answer for each of the three failure messages.
    responder.thenButton(MsgButton::Ok).thenButton(MsgButton::Ok).thenButton(MsgButton::Ok);
    runModule([&](TModuleForm* form) {
        for (const char* button : {"RaiseConversion", "RaiseBusy", "RaiseLockLost"}) {
            click(form, button);
            EXPECT_TRUE(form->isVisible()) << button;
            // The next Enter is not a focus move; the one after it is.
            child(form, "Edit1")->setFocus();
            press(Qt::Key_Return);
            EXPECT_EQ(focusName(), "Edit1") << button;
            press(Qt::Key_Return);
            EXPECT_EQ(focusName(), "Edit2") << button;
        }
        click(form, "Exit_btn");
    });
    ASSERT_EQ(responder.requests().size(), 3u);
    EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Error);
    // The conversion message quotes the offending text in single quotes.
    EXPECT_EQ(responder.requests()[0].text, "'abc' is not a valid integer value");
    EXPECT_EQ(responder.requests()[1].text, "database busy");
    // A record another workstation took while the connection was lost: the user's typing stays.
    EXPECT_EQ(responder.requests()[2].text, "record taken meanwhile");
}

TEST_F(ModuleFrame, EnterDownAndUpMoveBetweenDataEntryControlsOnly)
{
    runModule([](TModuleForm* form) {
        child(form, "Edit1")->setFocus();
        struct Step {
            Qt::Key key;
            const char* focus;
        };
        // Button1, Check1 and Label1 lie between the edits; the walk wraps around the form.
        const Step steps[] = {{Qt::Key_Return, "Edit2"}, {Qt::Key_Down, "Combo1"}, {Qt::Key_Enter, "Edit1"},
                              {Qt::Key_Up, "Combo1"},   {Qt::Key_Up, "Edit2"},    {Qt::Key_Up, "Edit1"}};
        // Each key goes to the widget focused at that moment, so one wrong step also shifts every
        // later expectation.
        for (const Step& step : steps) {
            press(step.key);
            EXPECT_EQ(focusName(), step.focus);
        }
        click(form, "Exit_btn");
    });
}

// Enter on a focused push button presses it (the walk passes over buttons, it never takes their
// Enter): here Exit, which ends the module.
TEST_F(ModuleFrame, EnterOnAFocusedButtonPressesIt)
{
    bool closedByEnter = false;
    runModule([&](TModuleForm* form) {
        child(form, "Exit_btn")->setFocus();
        press(Qt::Key_Return);
        closedByEnter = !form->isVisible();
        // If Enter did not close the form, clicking Exit lets the module return, so the test fails
        // on the flag instead of hanging.
        if (!closedByEnter)
            click(form, "Exit_btn");
    });
    EXPECT_TRUE(closedByEnter);
}

TEST_F(ModuleFrame, HelpOpensTheHelpFileOrSaysItIsMissing)
{
    UrlRecorder opened;
    // Routes file URLs to the recorder, so opening help is observed without starting a viewer.
    QDesktopServices::setUrlHandler("file", &opened, "open");
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Ok);
    runModule([&](TModuleForm* form) {
        // The first press finds no help.hlp and shows one message; the file is then written, and
        // the second press opens it.
        click(form, "Help_btn");
        std::ofstream(programDir / "help.hlp") << "help";
        click(form, "Help_btn");
        click(form, "Exit_btn");
    });
    // Removed before the assertions, so an assertion that stops the test early does not leave the
    // handler registered for later tests.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(responder.requests().size(), 1u);
    // The file is named to the user by its name alone: where the program keeps it says nothing to them.
    const QString& missing = responder.requests()[0].text;
    EXPECT_TRUE(missing.contains("help.hlp was not found")) << missing.toStdString();
    EXPECT_FALSE(missing.contains(QString::fromStdString(programDir.path().string()))) << missing.toStdString();
    ASSERT_EQ(opened.urls.size(), 1);
    // No language is set in this link, and the name has no suffix, unlike helpfr.hlp in the French
    // test.
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(QString::fromStdString((programDir / "help.hlp").string())));
}

TEST_F(ModuleFrame, EmailButtonWritesToTheAddressAsItIs)
{
    UrlRecorder opened;
    QDesktopServices::setUrlHandler("mailto", &opened, "open");
    runModule([](TModuleForm* form) {
        click(form, "Email_btn");
        click(form, "Exit_btn");
    });
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(opened.urls.size(), 1);
    // The address reaches the handler unchanged as the URL path, spaces and the '?cc=' part
    // included; hasQuery being false shows that the question mark was not parsed as the start of a
    // query.
    EXPECT_EQ(opened.urls[0].path(), "sales team@example.ca?cc=boss@example.ca");
    EXPECT_FALSE(opened.urls[0].hasQuery()) << "nothing in the address adds to the message";
}

TEST_F(ModuleFrame, FailedCreationIsShownAndFreesEverything)
{
    const auto widgetsBefore = QApplication::topLevelWidgets().size();
    ui::ScriptedResponder responder;
    // This parameter makes the test module's creation fail.
    link.Link_parameter = "fail-create";
    const LaunchResult result = ModuleLoader(KIT_TEST_MODULE_DIR).run("framemod", link);
    EXPECT_EQ(result.status, Status::Done) << "ShowDllForm returns -1 whatever happened";
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "the module could not start");
    // Nothing is left behind after the failed creation: no extra top-level window and no exception
    // handler.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), widgetsBefore);
    EXPECT_FALSE(ui::exceptionHandler());
}

} // namespace
} // namespace tamdesk::kit

#include "ModuleFrameTest.moc"
