// The desktop from login to exit: shortcuts, list panels, the layout kept per user in Desktop.db,
// the standard desktop, rights, a failed save and an unreadable row.
#include "LauncherFixture.h"

#include "app/desktop/DesktopLists.h"
#include "app/desktop/TDesktop.h"
#include "app/desktop/TListPanel.h"
#include "app/desktop/TPropertiesDlg.h"
#include "app/desktop/TShortcutDlg.h"
#include "app/desktop/TTransparentButton.h"

#include "kit/TTamborelDBGrid.h"
#include "kit/core/MenuLayout.h"

#include "db/Database.h"
#include "db/DatasetModel.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Transaction.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "settings/Settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <set>

namespace tamdesk::launcher::test {
namespace {

using desktop::TListPanel;

// The grid's column of the client's name.
int nameSection(const kit::TTamborelDBGrid* grid)
{
    // This relies on the grid's columns following the dataset's field order. It returns −1 when no
    // field is named Cli_name.
    const auto& fields = grid->DataSource()->dataset()->fields();
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[std::size_t(i)]->name() == "Cli_name")
            return i;
    return -1;
}
using desktop::TTransparentButton;

constexpr int clientListBit = 135; // dw44
constexpr int kv44Bit = 225;

class DesktopTest : public LauncherFixture {
protected:
    // Each test starts on a fresh data root where ADMIN holds only the client-list and kv44
    // rights.
    DesktopTest()
    {
        makeDataRoot();
        setRights("ADMIN", {clientListBit, kv44Bit});
    }

    // A login that ticks "Use Standard Desktop" when asked.
    std::unique_ptr<TLogoAppForm> login(bool standardDesktop = false)
    {
        auto form = std::make_unique<TLogoAppForm>(settings(), moduleFolder);
        // The answer is kept in a local while FormActivate raises the dialog named PasswordDlg. It
        // ticks the check box as asked, types "secret" and presses OK.
        auto password = answer("PasswordDlg", [standardDesktop](QWidget* dialog, int) {
            dialog->findChild<QCheckBox*>("DesktopCheckBox")->setChecked(standardDesktop);
            fillAndClick(dialog, {{"Password", "secret"}}, "OKBtn");
        });
        form->show();
        form->FormActivate();
        EXPECT_TRUE(form->loggedIn());
        return form;
    }

    // Adds a shortcut to `code` through the shortcut dialog.
    void addShortcut(TLogoAppForm& form, const std::string& code)
    {
        // Every option whose name starts with the code's caption in the language in force is
        // chosen in turn, so the last match is the one picked.
        auto choose = answer("ShortcutDlg", [code](QWidget* window, int) {
            auto* dialog = qobject_cast<desktop::TShortcutDlg*>(window);
            for (int i = 0; i < int(dialog->options().size()); ++i)
                if (dialog->options()[std::size_t(i)].name.startsWith(kitcore::optionCaption(code, l10n::currentLanguage())))
                    dialog->choose(i);
            fillAndClick(dialog, {}, "OKBtn");
        });
        form.desktop().Shortcut1Click();
    }

    static void doubleClick(QWidget* widget)
    {
        // The event is sent straight to the widget at (5, 5), so no real mouse or window focus is
        // involved.
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    // What sqlite3 finds stored for the user: one "kind|index|record" line per row, in row order.
    QStringList storedRows() const
    {
        QProcess sqlite;
        // The file is read through the sqlite3 command, apart from the program's own database
        // layer. Line breaks in a record become spaces so that each row stays on one output line.
        // A user with no rows gives an empty list.
        sqlite.start("sqlite3", {QString::fromStdString((dataRoot / "tamdesk.sqlite").string()),
                                 "select Desktop_Component_type || '|' || Desktop_ComponentIndex || '|' || "
                                 "replace(Desktop_Component, char(10), ' ') from desktop "
                                 "where Desktop_user = 'ADMIN' order by Desktop_index"});
        sqlite.waitForFinished();
        return QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    void addClients(int count)
    {
        db::Owner owner;
        // Clients go into the company folder next to the data root, all in one transaction. The
        // codes are zero-padded to six digits, from C000000 up.
        db::Database company(owner, dataRoot.parent_path() / "data1");
        company.open();
        db::Dataset cli(company);
        cli.setTableName("cli");
        cli.open();
        db::Transaction transaction(company);
        for (int i = 0; i < count; ++i) {
            cli.append();
            cli["Cli_code"].setAsText(QString("C%1").arg(i, 6, 10, QChar('0')).toStdString());
            cli["Cli_name"].setAsText("Client " + std::to_string(i));
            cli["Cli_city"].setAsText("Montréal");
            cli.post();
        }
        transaction.commit();
    }
};

TEST_F(DesktopTest, AShortcutAndAnEnlargedClientPanelComeBackAtTheNextLoginInTheirPlaces)
{
    addClients(3);
    QRect panelPlace;
    {
        auto form = login();
        addShortcut(*form, "kv44");
        TTransparentButton* shortcut = form->desktop().button("kv44S");
        ASSERT_TRUE(shortcut);
        // A new shortcut first lands at 296,256 and is 89 pixels square.
        EXPECT_EQ(shortcut->geometry(), QRect(296, 256, 89, 89));
        shortcut->move(320, 200);
        doubleClick(form->desktop().button("ClientBtn"));
        TListPanel* clients = form->desktop().panel(desktop::Clients);
        ASSERT_TRUE(clients->isVisible());
        clients->findChild<QToolButton*>("Enlarge")->click();
        EXPECT_EQ(clients->size(), QSize(580, 291));
        EXPECT_EQ(clients->findChild<QToolButton*>("Close")->x(), 580 - 23);
        panelPlace = clients->geometry();
        clients->grid()->horizontalHeader()->resizeSection(nameSection(clients->grid()), 211);
        form->close();
    }
    // That makes 17 rows in all for the user.
    EXPECT_EQ(storedRows().size(), 1u + 5u + 1u + 5u + 4u + 1u); // wallpaper, buttons, panels, grids, notes
    EXPECT_EQ(settings::read(settings::keys::Form).right(2), ",Y");

    auto form = login();
    TTransparentButton* shortcut = form->desktop().button("kv44S");
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->pos(), QPoint(320, 200));
    EXPECT_EQ(shortcut->size(), QSize(89, 89));
    EXPECT_TRUE(shortcut->isVisible());
    TListPanel* clients = form->desktop().panel(desktop::Clients);
    EXPECT_TRUE(clients->isVisible());
    EXPECT_EQ(clients->geometry(), panelPlace);
    EXPECT_EQ(clients->findChild<QToolButton*>("Close")->x(), 580 - 23);
    EXPECT_EQ(clients->grid()->model()->rowCount(), 3);
    EXPECT_EQ(clients->grid()->horizontalHeader()->sectionSize(nameSection(clients->grid())), 211);
    // Restoring the kept desktop does not count as a change, so closing without edits has nothing
    // new to save.
    EXPECT_FALSE(form->desktop().changed());

    doubleClick(shortcut);
    EXPECT_EQ(probe("kv44").calls, 1);
}

// The list panels open where the user can see them: right of the list buttons and each a little
// below and to the right of the one before, so that no panel hides a button or another's title.
TEST_F(DesktopTest, ListPanelsOpenCascadedBesideTheListButtons)
{
    auto form = login();
    doubleClick(form->desktop().button("ClientBtn"));
    doubleClick(form->desktop().button("ToDoListBtn"));
    ASSERT_TRUE(form->desktop().panel(desktop::Clients)->isVisible());
    ASSERT_TRUE(form->desktop().panel(desktop::ThingsToDo)->isVisible());
    std::set<std::pair<int, int>> places;
    // All five panels are checked, including the ones never opened. Each must miss every button
    // and sit lower than the previous one, and the set proves that no two panels share a top-left
    // corner.
    for (int i = desktop::Clients; i <= desktop::ThingsToDo; ++i) {
        const TListPanel* panel = form->desktop().panel(i);
        SCOPED_TRACE(panel->objectName().toStdString());
        places.insert({panel->x(), panel->y()});
        for (const TTransparentButton* button : form->desktop().findChildren<TTransparentButton*>()) {
            EXPECT_FALSE(panel->geometry().intersects(button->geometry())) << button->objectName().toStdString();
        }
        if (i > desktop::Clients) {
            EXPECT_GT(panel->y(), form->desktop().panel(i - 1)->y());
        }
    }
    EXPECT_EQ(places.size(), 5u);
}

// The main window comes back exactly where it was left, start after start.
TEST_F(DesktopTest, TheMainWindowComesBackWhereItWasLeft)
{
    QPoint place;
    QSize size;
    {
        auto form = login();
        form->move(40, 50);
        form->resize(800, 600);
        // Events are processed so the move and resize take effect before the place is read.
        QApplication::processEvents();
        place = form->pos();
        size = form->size();
        form->close();
    }
    EXPECT_EQ(settings::read(settings::keys::Form), "600,40,50,800,Y");
    // Two more starts must leave both the window and the stored value unchanged, so the place does
    // not drift from start to start.
    for (int start = 0; start < 2; ++start) {
        auto form = login();
        QApplication::processEvents();
        EXPECT_EQ(form->pos(), place) << "start " << start;
        EXPECT_EQ(form->size(), size) << "start " << start;
        form->close();
    }
    EXPECT_EQ(settings::read(settings::keys::Form), "600,40,50,800,Y");
}

TEST_F(DesktopTest, TheStandardDesktopWithExitReplacesTheKeptOne)
{
    {
        auto form = login();
        addShortcut(*form, "kv44");
        form->close();
    }
    const QStringList kept = storedRows();
    {
        auto form = login(true);
        // The standard desktop has no shortcut and puts the client button at its default 8,64.
        // Exiting from it overwrites the kept rows, so the next ordinary login still has no
        // shortcut.
        EXPECT_FALSE(form->desktop().button("kv44S"));
        EXPECT_EQ(form->desktop().button("ClientBtn")->pos(), QPoint(8, 64));
        form->close();
    }
    EXPECT_NE(storedRows(), kept);
    auto form = login();
    EXPECT_FALSE(form->desktop().button("kv44S"));
}

TEST_F(DesktopTest, ACancelledLoginWritesNothing)
{
    const QString form = settings::read(settings::keys::Form);
    // With no answers, the password dialog is refused, so the launcher ends without logging in and
    // nothing is stored.
    auto launcher = startLauncher({});
    EXPECT_TRUE(launcher->ended());
    launcher->close();
    EXPECT_TRUE(storedRows().isEmpty());
    EXPECT_EQ(settings::read(settings::keys::Form), form);
}

TEST_F(DesktopTest, ASaveThatFailsHalfwayKeepsThePreviousDesktop)
{
    {
        auto form = login();
        addShortcut(*form, "kv44");
        form->close();
    }
    const QStringList kept = storedRows();
    ASSERT_FALSE(kept.isEmpty());

    auto form = login();
    form->desktop().button("kv44S")->move(500, 10);
    form->desktop().markChanged();
    // Another session holds the user's last row, so the save stops at it.
    db::Owner other;
    db::Database root(other, dataRoot);
    root.open();
    db::Dataset rows(root);
    rows.setTableName("Desktop.db");
    rows.open();
    rows.last();
    rows.edit();
    form->close();
    rows.cancel();

    EXPECT_EQ(storedRows(), kept);
    ASSERT_FALSE(messages().empty());
    EXPECT_TRUE(messages().back().contains("could not be saved")) << messages().back().toStdString();
}

TEST_F(DesktopTest, RightsAreCheckedByTheOptionsBitForShortcutsPanelsAndRestoredDesktops)
{
    setRights("ADMIN", {clientListBit, *std::optional<int>(139) /* dw49 only */});
    {
        // kv44 is not granted, so adding its shortcut is refused with a message while the client
        // panel still opens.
        auto form = login();
        addShortcut(*form, "kv44");
        EXPECT_FALSE(form->desktop().button("kv44S"));
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), "You do not have access to this option");
        doubleClick(form->desktop().button("ClientBtn"));
        EXPECT_TRUE(form->desktop().panel(desktop::Clients)->isVisible());
        form->close();
    }
    // The right to the client list is gone: the panel kept open comes back closed and stays so.
    setRights("ADMIN", {139});
    // With the client-list right removed, the panel that was saved open comes back hidden, and a
    // double-click does not open it.
    auto form = login();
    TListPanel* clients = form->desktop().panel(desktop::Clients);
    EXPECT_FALSE(clients->isVisible());
    doubleClick(form->desktop().button("ClientBtn"));
    EXPECT_FALSE(clients->isVisible());
}

TEST_F(DesktopTest, AnUnreadableRowKeepsTheStandardDesktopAndSaysSo)
{
    {
        auto form = login();
        addShortcut(*form, "kv44");
        form->close();
    }
    // The last kept row's record is overwritten with text that is not a layout record. The whole
    // kept desktop is then dropped for the standard one, with the client button back at 8,64.
    editTable("Desktop.db", [](db::Dataset& rows) {
        rows.last();
        rows.edit();
        rows["Desktop_Component"].setAsText("TPF0\x0eTRichEdit");
        rows.post();
    });
    auto form = login();
    EXPECT_FALSE(form->desktop().button("kv44S"));
    EXPECT_EQ(form->desktop().button("ClientBtn")->pos(), QPoint(8, 64));
    ASSERT_FALSE(messages().empty());
    EXPECT_TRUE(messages().back().contains("cannot be read"));
}

TEST_F(DesktopTest, AClientPanelOverManyClientsReadsOnlyTheRowsInViewAndDragsThemAll)
{
    addClients(100'000);
    auto form = login();
    doubleClick(form->desktop().button("ClientBtn"));
    kit::TTamborelDBGrid* grid = form->desktop().panel(desktop::Clients)->grid();
    auto* model = dynamic_cast<db::DatasetModel*>(grid->model());
    ASSERT_TRUE(model);
    // The model reports every row, but after events are handled it holds at most MaxCachedRows of
    // them.
    EXPECT_EQ(model->rowCount(), 100'000);
    QApplication::processEvents();
    EXPECT_LE(model->cachedRows(), db::DatasetModel::MaxCachedRows);

    // Ctrl + press: every client, one tab-separated line each; the grid goes back to the first.
    grid->DataSource()->dataset()->moveToPosition(5);
    const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
    // The release is queued before the press, so it is delivered from the event loop even if the
    // press does not return until the button comes up.
    QTimer::singleShot(0, grid, [grid, at] { QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at); });
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    const QString dragged = form->desktop().findChild<QPlainTextEdit*>("olelines")->toPlainText();
    const QStringList lines = dragged.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 100'000);
    // Each line is the client's fields in order, joined by tabs, with empty fields left as
    // nothing. After the drag the dataset is back on the first client, even though it was moved to
    // position 5.
    EXPECT_EQ(lines.front(), "C000000\tClient 0\t\t\tMontréal\t\t\t\t\t");
    EXPECT_EQ(grid->DataSource()->dataset()->field("Cli_code").asText(), "C000000");
}

} // namespace
} // namespace tamdesk::launcher::test

namespace tamdesk::launcher::test {
namespace {

// The desktop in both languages with a shortcut and the client and notes panels open. Captions
// must fit the buttons' boxes; TAMDESK_RENDER_DIR keeps the pictures for a look.
TEST_F(DesktopTest, DesktopInBothLanguagesShowsEveryCaption)
{
    addClients(40);
    auto form = login();
    form->resize(900, 640);
    addShortcut(*form, "kv44");
    doubleClick(form->desktop().button("ClientBtn"));
    doubleClick(form->desktop().button("ToDoListBtn"));
    form->desktop().panel(desktop::Clients)->move(100, 20);
    form->desktop().panel(desktop::ThingsToDo)->move(380, 330);
    // In each language, every desktop caption must fit its button's width. The glyph's 2 + 32 + 2
    // pixels plus the wrapped text may overrun the height by at most 14.
    for (const int language : {l10n::English, l10n::French}) {
        language == l10n::English ? form->English1Click() : form->French1Click();
        QApplication::processEvents();
        const QImage shot = form->grab().toImage();
        if (const QByteArray folder = qgetenv("TAMDESK_RENDER_DIR"); !folder.isEmpty())
            shot.save(QString::fromLocal8Bit(folder) + QString("/desktop-%1.png").arg(language));
        for (const TTransparentButton* button : form->desktop().findChildren<TTransparentButton*>()) {
            const QRect text = button->fontMetrics().boundingRect(QRect(0, 0, button->width(), button->height()),
                                                                  Qt::AlignHCenter | Qt::TextWordWrap, button->Caption());
            EXPECT_LE(text.width(), button->width()) << button->Caption().toStdString();
            EXPECT_LE(2 + 32 + 2 + text.height(), button->height() + 14) << button->Caption().toStdString();
        }
        desktop::TShortcutDlg shortcut;
        shortcut.setOptions({{"Ventes et ajustements (car)", "dw45"}});
        desktop::TPropertiesDlg properties(QString{});
        QImage glyph(32, 32, QImage::Format_RGB32);
        glyph.fill(Qt::darkCyan);
        properties.setButton(glyph, "Liste des clients", "ClientBtn");
        // After adjustSize, each dialog button must be at least as wide as its size hint, so no
        // caption is cut.
        for (QWidget* dialog : {static_cast<QWidget*>(&shortcut), static_cast<QWidget*>(&properties)}) {
            dialog->adjustSize();
            for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            if (const QByteArray folder = qgetenv("TAMDESK_RENDER_DIR"); !folder.isEmpty())
                dialog->grab().save(QString::fromLocal8Bit(folder) + "/" + dialog->objectName() +
                                    QString("-%1.png").arg(language));
        }
    }
}

} // namespace
} // namespace tamdesk::launcher::test

namespace tamdesk::launcher::test {
namespace {

TEST_F(DesktopTest, InsertInTheClientListStartsItsMaintenanceOnlyWithThatRight)
{
    addClients(2);
    auto form = login();
    doubleClick(form->desktop().button("ClientBtn"));
    kit::TTamborelDBGrid* grid = form->desktop().panel(desktop::Clients)->grid();
    // Insert asks for the client maintenance, and its right is checked separately from the list's
    // right.
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), "You do not have access to this option"); // dw41 is not granted
}

TEST_F(DesktopTest, AListButtonsPropertiesShowItsNameAndDeletingItClosesItsPanel)
{
    auto form = login();
    desktop::TDesktop& desk = form->desktop();
    doubleClick(desk.button("ClientBtn"));
    QString shownOption;
    auto properties = answer("PropertiesDlg", [&](QWidget* dialog, int) {
        shownOption = dialog->findChild<QLabel*>("DllLabel")->text();
        fillAndClick(dialog, {{"NewCaption", "Customers"}}, "OKBtn");
    });
    desk.Properties1Click(desk.button("ClientBtn"));
    // For a list button the label shows its object name, and for a shortcut it shows the option
    // code without the trailing S.
    EXPECT_EQ(shownOption, "ClientBtn");
    EXPECT_EQ(desk.button("ClientBtn")->Caption(), "Customers");

    addShortcut(*form, "kv44");
    desk.Properties1Click(desk.button("kv44S"));
    EXPECT_EQ(shownOption, "kv44");

    // A second shortcut to the same option is refused with a message, and only one button keeps
    // that name.
    addShortcut(*form, "kv44");
    EXPECT_EQ(messages().back(), "This Shortcut already exists on the desktop");
    EXPECT_EQ(desk.findChildren<TTransparentButton*>("kv44S").size(), 1);

    // Deleting a list button also hides its panel and marks the desktop as changed.
    desk.DeleteShortCutClick(desk.button("ClientBtn"));
    EXPECT_FALSE(desk.button("ClientBtn"));
    EXPECT_FALSE(desk.panel(desktop::Clients)->isVisible());
    EXPECT_TRUE(desk.changed());
}

TEST_F(DesktopTest, TheEmployeeListButtonShowsWhenPayrollIsSwitchedOn)
{
    // Only "Y" or "y" shows the employee button; "yes", "N" and the empty value hide it.
    const std::pair<const char*, bool> cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"yes", false}, {"", false}};
    for (const auto& [payroll, shown] : cases) {
        LauncherSettings s = settings();
        s.payroll = payroll;
        const TLogoAppForm form(s, moduleFolder);
        const TTransparentButton* employees = form.desktop().button("EmployeeBtn");
        ASSERT_NE(employees, nullptr);
        // The form is never shown, so visibility is checked relative to the desktop.
        EXPECT_EQ(employees->isVisibleTo(&form.desktop()), shown) << payroll;
    }
}

TEST_F(DesktopTest, TheInstallationsWallpaperShowsAtStartAndAMissingOrDamagedOneIsSaid)
{
    const std::filesystem::path picture = dir / "bin" / "Exec32.bmp";
    const QImage installed(QString::fromStdString(picture.string()));
    ASSERT_FALSE(installed.isNull());
    {
        auto form = login();
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(form->desktop().Wallpaper(), installed);
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty())
            form->grab().save(snapshots + "/desktop_wallpaper.png");
    }
    struct Case {
        int language;
        bool damaged; // a file that is no picture; otherwise no file
        const char* message;
    };
    // The two cases cover both causes and both languages: a damaged file read in English and a
    // missing file in French. Each raises exactly one message and leaves the wallpaper empty.
    const Case cases[] = {{l10n::English, true, "Can not load the image"},
                          {l10n::French, false, "Impossible d'utiliser cette image"}};
    for (const Case& c : cases) {
        if (c.damaged)
            std::ofstream(picture, std::ios::trunc) << "no picture";
        else
            std::filesystem::remove(picture);
        LauncherSettings s = settings();
        s.language = c.language;
        const std::size_t before = messages().size();
        const TLogoAppForm form(s, moduleFolder);
        ASSERT_EQ(messages().size(), before + 1) << c.message;
        EXPECT_EQ(messages().back(), c.message);
        EXPECT_TRUE(form.desktop().Wallpaper().isNull());
    }
}

} // namespace
} // namespace tamdesk::launcher::test
