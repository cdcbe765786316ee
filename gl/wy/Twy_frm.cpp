/*
 * A window that exports one period's ledger balances for the chosen edition of the cash-flow
 * program and then starts that program. activateModule fills in the folder from the settings and
 * the period from Twy_dm, which it opens. Button1Click checks the folder, program and period,
 * reads the accounts, then builds and writes the files and starts the program; Button2Click only
 * starts it. startProgram saves the folder and, on a successful start, leaves through
 * Exit_btnClick, which closes the data module. periodRefused_ ties the period field's exit check
 * to Button1Click so that a refusal is not shown twice.
 */
#include "Twy_frm.h"

#include "CashFlowRules.h"
#include "kit/ButtonCaptions.h"
#include "kit/FieldRefusal.h"
#include "kit/FormParts.h"
#include "Twy_dm.h"

#include "kit/Glyphs.h"
#include "kit/ModuleInstance.h"
#include "kit/ProgramStarter.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "settings/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::gl {

namespace {
const QString SettingsSection = QStringLiteral("Settings");
const QString FolderValue = QStringLiteral("Cashflow");

// Where the program is looked for until the user chooses its folder.
QString defaultFolder()
{
    return QDir::home().filePath(QStringLiteral("tolvex"));
}

// Buttons get only an object name here. Their captions are set later through caption.
QPushButton* newButton(const char* name)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    return button;
}
} // namespace

Twy_frm::Twy_frm(kit::ModuleInstance& module, Twy_dm& dm) : TModuleForm(module), dm_(dm)
{
    setObjectName("Twy_frm");
    setHelpContext(114);
    resize(560, 430);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = kit::addPageControl(layout);
    QWidget* page = kit::addTabSheet(PageControl1);
    auto* grid = new QGridLayout(page);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFixedHeight(80);
    grid->addWidget(Memo1, 0, 0, 1, 3);
    RadioGroup1 = new QGroupBox;
    RadioGroup1->setObjectName("RadioGroup1");
    auto* editions = new QVBoxLayout(RadioGroup1);
    edition1_ = new QRadioButton;
    edition1_->setObjectName("RadioGroup1_0");
    edition1_->setChecked(true);
    edition2_ = new QRadioButton;
    edition2_->setObjectName("RadioGroup1_1");
    editions->addWidget(edition1_);
    editions->addWidget(edition2_);
    grid->addWidget(RadioGroup1, 1, 0, 1, 3);
    Label3 = new QLabel;
    Edit2 = new QLineEdit;
    Edit2->setObjectName("Edit2");
    Label3->setBuddy(Edit2);
    Button3 = newButton("Button3");
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(Button3, 2, 2);
    Label1 = new QLabel;
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    // Two characters hold any period from 1 to 13, but cashFlowPeriod still checks the value.
    Edit1->setMaxLength(2);
    Edit1->setFixedWidth(50);
    Label1->setBuddy(Edit1);
    grid->addWidget(Label1, 3, 0);
    grid->addWidget(Edit1, 3, 1, Qt::AlignLeft);
    auto* proceed = new QHBoxLayout;
    Button1 = newButton("Button1");
    Button2 = newButton("Button2");
    proceed->addWidget(Button1);
    proceed->addWidget(Button2);
    proceed->addStretch();
    grid->addLayout(proceed, 4, 0, 1, 3);
    Label2 = new QLabel;
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setValue(0);
    grid->addWidget(Label2, 5, 0);
    grid->addWidget(ProgressBar1, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    Printfrm_Btn = newButton("Printfrm_Btn");
    Exit_btn = newButton("Exit_btn");
    buttons->addWidget(Printfrm_Btn);
    buttons->addStretch();
    buttons->addWidget(Exit_btn);
    layout->addLayout(buttons);
    layout->addWidget(kit::newStatusBar());

    formCaption({"Execute Cash Flow", "Exécution de Cash Flow"});
    caption(page, {"General", "Général"});
    caption(Memo1, {"This program creates the data file used to automatically "
                    "input your monthly G/L balances into the Cash Flow "
                    "system.  After having created the data file the Cash Flow "
                    "system is launched by this option.",
                    "Ce programme crée le fichier de données qui sert à entrer "
                    "automatiquement vos soldes mensuels du G/L dans le système "
                    "Cash Flow.  Une fois le fichier créé, le système Cash Flow "
                    "est lancé par cette option."});
    caption(RadioGroup1, {"Cashflow software", "Logiciel Cashflow"});
    caption(edition1_, {"Edition 1 (tolvex1)", "Édition 1 (tolvex1)"});
    caption(edition2_, {"Edition 2 (tolvex2)", "Édition 2 (tolvex2)"});
    caption(Label3, {"Software location", "Emplacement du logiciel"});
    caption(Button3, {"Browse", "Recherche"});
    caption(Label1, {"Current accounting period", "Période courante"});
    caption(Button1, {"Proceed with export", "Procéder avec export"});
    caption(Button2, {"Proceed without export", "Procéder sans export"});
    caption(Label2, {"Progress", "Avancement"});
    caption(Exit_btn, kit::exitCaption);
    hint(Printfrm_Btn, kit::printScreenTitleHint);

    setPrintScreenButton(Printfrm_Btn);
    // Every click handler, like the period field's exit, runs inside ui::guarded.
    const auto wire = [this](QPushButton* button, void (Twy_frm::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    };
    wire(Button1, &Twy_frm::Button1Click);
    wire(Button2, &Twy_frm::Button2Click);
    wire(Button3, &Twy_frm::Button3Click);
    wire(Exit_btn, &Twy_frm::Exit_btnClick);
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { ui::guarded([&] { Edit1Exit(); }); });
    // Editing clears the flag, so a refusal shown for an older value does not stop Button1Click
    // from refusing the new one.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { periodRefused_ = false; });
}

void Twy_frm::activateModule()
{
    // The folder comes from the settings before the data module opens. The period is read after it
    // opens, because it comes from the company's control record.
    Edit2->setText(settings::Store::instance().read(SettingsSection, FolderValue, defaultFolder()));
    dm_.open(module().companyFolder());
    // A company with an empty control table shows period 0, which lies outside 1 to 13 and is
    // refused.
    Edit1->setText(QString::number(dm_.glPeriod()));
}

void Twy_frm::activationDone()
{
    Edit1->setFocus();
    Edit1->selectAll();
}

// Only an empty or all-blank folder is refused here, and the focus goes back to the field. Whether
// the program is there is found by the later lookup or start.
std::optional<QString> Twy_frm::programFolder()
{
    const QString folder = Edit2->text().trimmed();
    if (folder.isEmpty()) {
        ui::showMessage(l10n::text("Choose the folder of the cash-flow program.",
                                   "Choisissez le dossier du logiciel Cash Flow."));
        Edit2->setFocus();
        return std::nullopt;
    }
    return folder;
}

QString Twy_frm::programName() const
{
    // A checked second radio button picks the second edition; otherwise the first edition is used,
    // and it starts checked.
    return edition2_->isChecked() ? QStringLiteral("tolvex2") : QStringLiteral("tolvex1");
}

void Twy_frm::refusePeriod()
{
    kit::refuseAtButton(Edit1, cashFlowPeriod(Edit1->text()).refusal);
}

void Twy_frm::Edit1Exit()
{
    const auto typed = cashFlowPeriod(Edit1->text());
    // The flag records whether this exit has already shown a refusal for the current text.
    periodRefused_ = !typed.period;
    if (periodRefused_)
        kit::refuseOnLeave(Edit1, typed.refusal);
}

void Twy_frm::Button1Click()
{
    const auto folder = programFolder();
    if (!folder)
        return;
    const QString programs = QString::fromStdString(module().link().Link_program_dir);
    // The program is looked up before the period is checked, so a missing program is reported even
    // when the period is also wrong.
    const kit::ProgramLookup program = kit::findToolsProgram(programName(), *folder, programs);
    if (program.path.isEmpty()) {
        ui::showMessage(program.message);
        return;
    }
    // The period is read again from the text, because a click does not always follow an exit from
    // the field.
    const auto period = cashFlowPeriod(Edit1->text()).period;
    if (!period) {
        // A click that took the focus from the field follows the refusal its exit has shown.
        if (!periodRefused_)
            refusePeriod();
        return;
    }
    const std::vector<CashFlowAccount> accounts = dm_.accounts();
    // The range equals the account count because cashFlowFiles calls step once per account, which
    // brings the bar exactly to its end.
    ProgressBar1->setRange(0, int(accounts.size()));
    ProgressBar1->setValue(0);
    const CashFlowFiles files = cashFlowFiles(accounts, *period, l10n::LanguageManager::instance().isEnglish(),
                                              l10n::formatsInForce().decimalSeparator,
                                              [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
    // The program starts only when all three files have been written. On failure, the message
    // names the folder.
    if (const auto failure = writeCashFlowFiles(*folder, module().companyNumber(), files)) {
        ui::showMessage(*failure);
        return;
    }
    startProgram(*folder);
}

void Twy_frm::Button2Click()
{
    if (const auto folder = programFolder())
        startProgram(*folder);
}

void Twy_frm::startProgram(const QString& folder)
{
    // The folder is saved before the start is tried, so it is kept even when the start fails.
    settings::Store::instance().write(SettingsSection, FolderValue, folder);
    const kit::ProgramStart start =
        kit::startToolsProgram(programName(), folder, QString::fromStdString(module().link().Link_program_dir));
    if (!start.started) {
        ui::showMessage(start.message);
        return;
    }
    // A successful start closes the window, and the data module with it.
    Exit_btnClick();
}

void Twy_frm::Button3Click()
{
    const QString folder = ui::folderName(this, l10n::text("Software location", "Emplacement du logiciel"), Edit2->text());
    if (!folder.isEmpty())
        Edit2->setText(folder);
}

void Twy_frm::Exit_btnClick()
{
    // Twy_dm::close closes TamData only when it is open, so leaving works whether or not
    // activateModule opened it.
    dm_.close();
    accept();
}

} // namespace tamdesk::gl
