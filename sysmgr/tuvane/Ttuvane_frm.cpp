/*
 * A dialog that creates company 1 of a new installation from a chosen language and a typed company
 * name. The constructor builds one page holding the language combo, the name edit, a wrapped memo
 * and a progress bar, with Ok below the page. activateModule selects the remembered language and
 * makes it current, and applyCaptions then writes every text in that language and refits the
 * dialog's height. OkClick refuses an empty name or an existing company-1 folder. Otherwise it
 * creates the company with default data, reporting progress, gives the first user the chosen
 * language, remembers that language in the settings and accepts.
 */
#include "Ttuvane_frm.h"
#include "kit/core/WholeNumber.h"

#include "kit/FormParts.h"
#include "kit/Help.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DatabaseBuild.h"
#include "companydb/Paths.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelMaskEdit.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "settings/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace tamdesk::sysmgr {

namespace {
// Combo items are added English first, so index 0 is English and index 1 is French.
constexpr int EnglishItem = 0;

// Holds both wordings; applyCaptions calls memoText() to get the one for the current language.
const l10n::Text memoText{
    "This procedure will create the initial data files for your use.  Please enter your company name to "
    "continue.  The initial data includes a chart of accounts in the selected language.",
    "Cette procédure fait la création des données initiales.  Pour continuer entrez le nom de votre "
    "entreprise.  Les données initiales incluent une charte des comptes dans la langue que vous choisissez."};

// The remembered language: the setting as a number, 10 when it is none.
int rememberedLanguage()
{
    // A setting that is missing or is not a whole number, such as "abc", gives l10n::English.
    return kitcore::wholeInt(settings::read(settings::keys::language)).value_or(l10n::English);
}
} // namespace

Ttuvane_frm::Ttuvane_frm(kit::ModuleInstance& module) : TModuleForm(module)
{
    setObjectName("Ttuvane_frm");
    // CustomizeWindowHint with only WindowTitleHint shows a title bar without close, minimise or
    // maximise buttons, so Ok (or a refusal) is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    auto* page = new QVBoxLayout(kit::addTabSheet(pages_));

    language_ = new QComboBox;
    language_->setObjectName("Language_combo");
    language_->addItems({"English", "Français"});
    page->addWidget(language_);
    name_ = new kit::TTamborelMaskEdit;
    name_->setObjectName("Name_edit");
    page->addWidget(name_);
    memo_ = new QLabel;
    memo_->setObjectName("Memo1");
    memo_->setWordWrap(true);
    memo_->setAlignment(Qt::AlignCenter);
    memo_->setStyleSheet("background: teal; color: white; font-weight: bold; font-size: 16px;");
    page->addWidget(memo_);
    progressLabel_ = new QLabel;
    progressLabel_->setObjectName("Progress_label");
    page->addWidget(progressLabel_);
    progress_ = new QProgressBar;
    progress_->setObjectName("ProgressBar1");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    page->addWidget(progress_);
    ok_ = new QPushButton("Ok");
    ok_->setObjectName("Ok_btn");
    layout->addWidget(ok_);

    // QComboBox::activated fires only on a user's choice, so the setCurrentIndex call in
    // activateModule does not reach languageChosen.
    connect(ok_, &QPushButton::clicked, this, [this] { ui::guarded([this] { OkClick(); }); });
    connect(language_, &QComboBox::activated, this, [this] { ui::guarded([this] { languageChosen(); }); });
}

void Ttuvane_frm::applyCaptions()
{
    // Base captions first, then this dialog's own texts, and only then the refit, which needs the
    // final texts.
    TModuleForm::applyCaptions();
    setWindowTitle(l10n::text("Creation of Company 1", "Création de la compagnie 1"));
    pages_->setTabText(0, l10n::text("General", "Général"));
    memo_->setText(memoText());
    progressLabel_->setText(l10n::text("Progress", "Avancement"));
    fitTexts();
}

// The dialog takes the height that its texts need at its width, as the language changes under it
// (the French text is longer than the English).
void Ttuvane_frm::fitTexts()
{
    // applyCaptions can run when no layout is set, and there is then nothing to measure.
    if (!layout())
        return;
    // Without invalidate and activate, the layout would report sizes cached for the previous
    // language's texts.
    layout()->invalidate();
    layout()->activate();
    // The dialog never gets narrower than the layout's minimum; a user-widened dialog keeps its
    // width.
    const int width = std::max(this->width(), layout()->minimumSize().width());
    // The word-wrapped memo makes the layout height-for-width, so the height follows the width.
    // For example, a longer French memo at the same width needs more lines and gives a taller
    // dialog.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    resize(width, height);
}

void Ttuvane_frm::activateModule()
{
    const int remembered = rememberedLanguage();
    // Every remembered value other than English selects the French item.
    language_->setCurrentIndex(remembered == l10n::English ? EnglishItem : EnglishItem + 1);
    // Sets the current language from the combo rather than from the raw setting, so an unknown
    // remembered number still ends as French.
    l10n::LanguageManager::instance().setCurrent(chosenLanguage());
    // The user starts on the company name.
    name_->setFocus();
}

int Ttuvane_frm::chosenLanguage() const
{
    // Maps the combo index back to a language code, the reverse of activateModule.
    return language_->currentIndex() == EnglishItem ? l10n::English : l10n::French;
}

void Ttuvane_frm::languageChosen()
{
    l10n::LanguageManager::instance().setCurrent(chosenLanguage());
}

void Ttuvane_frm::OkClick()
{
    // Trimmed, so a name of only spaces counts as empty and the dialog stays open with nothing
    // written.
    const std::string name = name_->text().trimmed().toStdString();
    if (name.empty())
        return;
    // A company-1 folder under the installation's data drive belongs to an earlier installation.
    const std::filesystem::path drive = settings::read(settings::keys::datadrive).toStdString();
    const std::filesystem::path registered = companydb::companyFolder(drive / "tamdesk" / "data", 1);
    // The check comes before any creation, so a leftover folder is reported and left untouched.
    if (companydb::databasePlaceTaken(registered)) {
        ui::showMessage(l10n::text("The default directory, ", "Le répertoire par défaut, ")
                        + QString::fromStdString(registered.string())
                        + l10n::text(", already exists.  Tamdesk uses this directory to store the company data.  "
                                     "Please cancel this session and delete this directory before creating your "
                                     "company.",
                                     ", existe déjà.  Tamdesk utilise ce répertoire pour emmagasiner les donnés de "
                                     "la compagnie.  Veuillez détruire ce répertoire et recréez la compagnie."));
        // Closes the dialog without creating anything.
        reject();
        return;
    }

    const int language = chosenLanguage();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Company number 1, and true asks for the default data in the chosen language.
        companydb::NewCompany company{1, name, language, true};
        companydb::createCompany(module().dataRoot(), company, [this](companydb::CreationPhase, int percent) {
            progress_->setValue(percent);
            // Repaints the progress bar during creation; user input stays excluded, so Ok cannot
            // be clicked again.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // Runs only after createCompany has returned, so a refused creation leaves the first user
        // and the language setting unchanged.
        setFirstUserLanguage(language);
        // The installation starts in its first company's language from now on, so that the login
        // of a later start, before anyone is known, speaks it too.
        settings::write(settings::keys::language, QString::number(language));
    } catch (const companydb::CompanyCreationError& refused) {
        // Undoes the wait cursor and the progress so far, then reports in the current language;
        // the dialog stays open for another try.
        QApplication::restoreOverrideCursor();
        progress_->setValue(0);
        ui::showMessage(QString::fromStdString(refused.message(l10n::currentLanguage())));
        return;
    } catch (...) {
        // Any other failure gets the same cleanup and is rethrown to the caller.
        QApplication::restoreOverrideCursor();
        progress_->setValue(0);
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The dialog is accepted only after the company, the user's language and the setting are all
    // written.
    accept();
}

// The first user in key order works in the language of the company's default data.
void Ttuvane_frm::setFirstUserLanguage(int language)
{
    // Opens its own connection to the data root, separate from the creation engine.
    db::Database root(module().owner(), module().dataRoot());
    root.open();
    db::Dataset users(root);
    users.setTableName("user");
    users.open();
    users.first();
    // With no users there is no one to update, and nothing is written.
    if (users.isEmpty())
        return;
    users.edit();
    users.field("User_language").setAsInteger(language);
    users.post();
}

QString Ttuvane_frm::helpFileName() const
{
    // Uses the suite-wide help file rather than one of this module's own.
    return kit::suiteHelpFileName();
}

} // namespace tamdesk::sysmgr
