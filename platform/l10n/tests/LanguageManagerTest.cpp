/*
 * Checks the shared language manager in several ways: its fixed list of two languages, with their
 * names, help files, message captions and date formats; that a switch re-runs each registered
 * form's captioning callback until the form object is destroyed; that an unknown id throws and
 * keeps the current language; that Qt's own texts follow the switch; and that the welcome caption
 * reads right in each language. Every test uses the same instance, so the last three set the
 * language they check rather than rely on an earlier test's choice.
 */
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "l10n/WelcomeCaption.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace tamdesk::l10n;

TEST(LanguageList, HoldsBothLanguagesWithTheirNamesAndCaptions)
{
    auto& m = LanguageManager::instance();
    // Exactly two languages are expected, so adding a third one fails here first.
    ASSERT_EQ(m.languages().size(), 2u);
    const Language& en = m.language(English);
    const Language& fr = m.language(French);
    EXPECT_EQ(en.name, "Canadian English");
    EXPECT_EQ(fr.name, QString::fromUtf8("Canadien Français"));
    EXPECT_EQ(en.helpFile, "help.hlp");
    EXPECT_EQ(fr.helpFile, "helpfr.hlp");
    EXPECT_EQ(en.caption(MsgButton::Cancel), "Cancel");
    EXPECT_EQ(fr.caption(MsgButton::Retry), QString::fromUtf8("Réessayer"));
    EXPECT_EQ(fr.caption(MsgButton::All), "Tous");
    EXPECT_EQ(fr.title(MsgTitle::Warning), "Attention");
    // Index 7 holding the short form of August shows that the month arrays are zero-based from
    // January; index 0 of the day names is Sunday.
    EXPECT_EQ(fr.formats.shortMonthNames[7], QString::fromUtf8("Aoû"));
    EXPECT_EQ(fr.formats.longDayNames[0], "Dimanche");
    // Only names and captions differ between the two languages: both share one date, time and
    // currency layout.
    for (const Language* l : {&en, &fr}) {
        EXPECT_EQ(l->formats.shortDateFormat, "DD/MM/YYYY");
        EXPECT_EQ(l->formats.longDateFormat, "DDDD D MMMM YYYY");
        EXPECT_EQ(l->formats.currencyString, "$");
        EXPECT_EQ(l->formats.shortTimeFormat, "HH:NN");
    }
}

TEST(LanguageManager, SwitchRecaptionsRegisteredFormsUntilTheyAreDestroyed)
{
    auto& m = LanguageManager::instance();
    auto form = std::make_unique<QObject>();
    int calls = 0;
    QString caption;
    // The callback runs once at registration and again on each switch. It captures calls and
    // caption by reference, so it must not run after they go out of scope.
    m.registerForm(form.get(), [&] {
        ++calls;
        // text picks the English or French string by the language current when the callback runs.
        caption = text("Exit", "Quitter");
    });
    EXPECT_EQ(calls, 1); // captioned at registration
    EXPECT_EQ(caption, "Exit");

    m.setCurrent(French);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(caption, "Quitter");
    EXPECT_EQ(m.formats().longMonthNames[1], QString::fromUtf8("Février"));

    // Destroying the form object ends its registration: the next switch leaves calls at 2 even
    // though the formats do change.
    form.reset();
    m.setCurrent(English);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m.formats().longMonthNames[1], "February");
}

TEST(LanguageManager, UnknownIdIsRefusedAndChangesNothing)
{
    auto& m = LanguageManager::instance();
    m.setCurrent(French);
    // 12 is no language's id: setCurrent throws std::invalid_argument and must leave the current
    // language untouched.
    EXPECT_THROW(m.setCurrent(12), std::invalid_argument);
    EXPECT_EQ(m.current(), French);
    // A Text built from an English/French pair yields the current language's string, so "Aide"
    // shows French is still in force after the refused switch.
    EXPECT_EQ(Text({"Help", "Aide"})(), "Aide");
}

// Qt's own dialogs (printer, files, standard buttons) speak the language in force: French through
// the system's Qt catalogue, English again after a switch back.
TEST(LanguageManager, QtsOwnTextsFollowTheSwitch)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Without the system's French Qt catalogue there is nothing to check, so the test is skipped
    // rather than failed.
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_fr.qm")))
        GTEST_SKIP() << "Qt's French catalogue is not installed in " << folder.toStdString();
    // QCoreApplication needs argc and argv that outlive it; making them and the application static
    // keeps all three alive for the rest of the process.
    static int argc = 1;
    static char name[] = "l10n_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    auto& m = LanguageManager::instance();
    const struct {
        const char* context;
        const char* english;
        const char* french;
    } texts[] = {{"QPrintDialog", "Print", "Imprimer"}, {"QPlatformTheme", "Cancel", "Annuler"}};
    // The second round shows that French comes back after a switch to English, not only on the
    // first switch.
    for (int round = 0; round < 2; ++round) { // and back again
        m.setCurrent(French);
        for (const auto& t : texts)
            EXPECT_EQ(QCoreApplication::translate(t.context, t.english), QString::fromUtf8(t.french)) << t.english;
        m.setCurrent(English);
        for (const auto& t : texts)
            EXPECT_EQ(QCoreApplication::translate(t.context, t.english), t.english);
    }
}

TEST(WelcomeCaption, FollowsTheFormatToTheBlankInBothLanguages)
{
    // 5 January 2004 was a Monday, so the day name is checked along with the date.
    const QDateTime monday(QDate(2004, 1, 5), QTime(9, 30));
    auto& m = LanguageManager::instance();
    m.setCurrent(English);
    // The caption is the greeting, three spaces, the day and date, and one trailing blank.
    EXPECT_EQ(welcomeCaption(English, monday), "Welcome to Tamdesk   Monday, January 5, 2004 ");
    m.setCurrent(French);
    EXPECT_EQ(welcomeCaption(French, monday), QString::fromUtf8("Bienvenue à Tamdesk   Lundi, 5 Janvier 2004 "));
}
