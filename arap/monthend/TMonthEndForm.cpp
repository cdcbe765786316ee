/*
 * Sets up and runs a ledger's end of month from a MonthEndSetup. clientMonthEnd and
 * supplierMonthEnd build one setup each, once, as function statics, for receivables and payables.
 * activateModule opens the company database, reads the ledger's period from the control record and
 * decides between the explanation and the end-of-year notice. It then puts today's date in the
 * cut-off edit and shows the proceed button. Proceeding parses the cut-off date and hands it, with
 * the period read at activation, to the setup's run. An empty reply shows the completion dialog
 * and closes the form; any other reply is shown as a warning and the form stays open.
 */
#include "TMonthEndForm.h"

#include "subledger/MonthEnd.h"
#include "subledger/Side.h"

#include "kit/FieldRefusal.h"
#include "kit/FormParts.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/FieldInput.h"
#include "outside/pomeral/pomeral.h"

#include "db/Dataset.h"
#include "l10n/Formatter.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QVBoxLayout>

#include <optional>

namespace tamdesk::arap {

namespace {

// Each entry pairs an English line with a French one. The English third line is empty, so joined
// drops it and English shows two lines where French shows three.
const std::vector<l10n::Text> endOfYearNotice{
    {"The system has reached the end of year.  Please ", "Le système a déterminé que vous êtes à la "},
    {"perform the end of year procedure.", "fin d'année.  Exécutez la procédure de fin"},
    {"", "d'année."},
};

// The lines as one text in the current language (a language without a line leaves it out).
QString joined(const std::vector<l10n::Text>& lines)
{
    // Lines empty in the current language are skipped, so a language with fewer lines shows no
    // blank lines.
    QStringList shown;
    for (const l10n::Text& line : lines)
        if (const QString text = line(); !text.isEmpty())
            shown << text;
    return shown.join(QLatin1Char('\n'));
}

// The cut-off date typed, or nothing when the text is not a date.
std::optional<db::Date> typedDate(const QString& text)
{
    // The text is trimmed before parsing, and a text accepted as a null value also counts as no
    // date, so neither can reach the run.
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Date, text.trimmed());
    if (!input.accepted() || input.value.isNull())
        return std::nullopt;
    return input.value.toDate();
}

void tellInvalidDate()
{
    ui::messageDlg(l10n::text("Invalid date", "Date invalide"), ui::DialogType::Error, {l10n::MsgButton::Ok});
}

// The subledger's run on one side, and what the user is told when it changed nothing.
std::function<QString(db::Database&, db::Date, int, kitcore::LockWait&)> subledgerRun(subledger::Side side)
{
    // The side is captured by value, so each setup's run stays bound to its own ledger.
    return [side](db::Database& company, db::Date cutOff, int shownPeriod, kitcore::LockWait& wait) {
        const subledger::MonthEndOutcome outcome = subledger::runMonthEnd(company, side, cutOff, shownPeriod, wait);
        // Closed becomes an empty text, which Button1Click takes as done; any other outcome
        // becomes its message in the current language, read by calling the l10n::Text.
        return outcome == subledger::MonthEndOutcome::Closed ? QString() : subledger::monthEndMessage(outcome)();
    };
}

const l10n::Text endOfMonthDate{"Date of end of month", "Date de fin de mois"};

} // namespace

const MonthEndSetup& clientMonthEnd()
{
    // Built on the first call and kept for the program's life; the initializers follow
    // MonthEndSetup's field order: names, help context 211, date caption, explanation, receivables
    // period field, end-of-year notice on, then the run. The English explanation has three lines
    // and the French five; joined skips the empty English ones.
    static const MonthEndSetup setup{
        "Tdw51_frm",
        "Tdw51_dm",
        211,
        endOfMonthDate,
        {{"This program deletes all fully paid transactions from the ",
          "Ce programme exécute la procédure de fin de mois pour le "},
         {"      accounts receivable file.  The program  also  ", "module des comptes clients.  Le programme épure toutes "},
         {"    increases the period for this module by one (1).", "les factures payées du fichier de transactions.  Le "},
         {"", "programme augmente pour ce module, le numéro de la "},
         {"", "période comptable de un (1)."}},
        subledger::tablesOf(subledger::Side::Receivables).periodField,
        true,
        subledgerRun(subledger::Side::Receivables)};
    return setup;
}

const MonthEndSetup& supplierMonthEnd()
{
    // The payables setup, in the same field order, with help context 311 and five explanation
    // lines in both languages.
    static const MonthEndSetup setup{
        "Tkv51_frm",
        "Tkv51_dm",
        311,
        endOfMonthDate,
        {{"This program performs the end of month for the ", "Ce programme exécute la procédure de fin de mois"},
         {"Accounts payable module.  The program ", "pour le module des comptes à payer.  Le programme "},
         {"deletes all completely paid invoices from the ", "épure toutes les factures payées du fichier de "},
         {"transaction file.  Also the program increases the ", "transactions. Le programme augmente pour ce module, "},
         {"period for the A/P module by one (1).", "le numéro de la période comptable de un (1)."}},
        subledger::tablesOf(subledger::Side::Payables).periodField,
        true,
        subledgerRun(subledger::Side::Payables)};
    return setup;
}

TMonthEnd_dm::TMonthEnd_dm(db::Owner& owner, const MonthEndSetup& setup) : Database1(owner)
{
    // The data module's object name comes from the setup, so both ledgers share this class.
    setObjectName(setup.dataModuleName);
}

TMonthEndForm::TMonthEndForm(kit::ModuleInstance& module, TMonthEnd_dm& dm, const MonthEndSetup& setup) :
    TModuleForm(module), dm_(dm), setup_(setup)
{
    setObjectName(setup.formName);
    setHelpContext(setup.helpContext);
    auto* layout = new QVBoxLayout(this);
    QWidget* page = kit::addTabSheet(kit::addPageControl(layout));
    auto* pageLayout = new QVBoxLayout(page);
    auto* dateRow = new QHBoxLayout;
    auto* dateLabel = new QLabel;
    dateLabel->setObjectName("Label1");
    cutOff_ = new kit::TTamborelMaskEdit;
    cutOff_->setObjectName("MaskEdit1");
    cutOff_->setEditMask(QStringLiteral("99/99/9999"));
    cutOff_->setFixedWidth(110);
    dateLabel->setBuddy(cutOff_);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(cutOff_);
    dateRow->addStretch(1);
    pageLayout->addLayout(dateRow);
    memo_ = new QLabel;
    memo_->setObjectName("Memo1");
    memo_->setAutoFillBackground(true);
    memo_->setStyleSheet("background-color: teal; color: white; padding: 6px;");
    memo_->setMinimumHeight(110);
    memo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pageLayout->addWidget(memo_);
    pageLayout->addStretch(1);

    // The proceed button calls Button1Click and exit calls exitClick; proceed is hidden until
    // activateModule has read the period.
    const kit::ProcedureBar bar = kit::addProcedureBar(*this, layout, {"Proceed with update", "Continuer"},
                                                       [this] { Button1Click(); }, [this] { exitClick(); });
    print_ = bar.print;
    proceed_ = bar.proceed;
    proceed_->setVisible(false);
    exit_ = bar.exit;
    help_ = bar.help;
    resize(540, 300);

    formCaption({"End of month procedure", "Procédure de fin de mois"});
    caption(page, {"General", "Général"});
    caption(dateLabel, setup.dateLabel);
    // The caption is a function, so each applyCaptions reads endOfYear_ afresh and shows the
    // notice once activateModule has set it.
    caption(memo_, [this] {
        return joined(endOfYear_ ? endOfYearNotice : setup_.explanation);
    });

    // Leaving the cut-off edit runs the date check in cutOffExit.
    connect(cutOff_, &kit::TTamborelMaskEdit::exited, this, [this] { ui::guarded([this] { cutOffExit(); }); });
}

void TMonthEndForm::activateModule()
{
    // The database is opened on the module's company folder each time the module activates;
    // exitClick closes it.
    dm_.Database1.setPath(module().companyFolder());
    dm_.Database1.open();
    db::Dataset ctrl(dm_.Database1);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    // With no control record, the period stays 0 and endOfYear_ stays false, so the explanation is
    // shown.
    if (!ctrl.isEmpty()) {
        shownPeriod_ = int(ctrl.field(setup_.periodField).asInteger());
        // The notice needs both the setup's flag and subledger::atEndOfYear's answer for the
        // period read and the control record's Ctrl_periods.
        endOfYear_ = setup_.endOfYearNotice
            && subledger::atEndOfYear(shownPeriod_, int(ctrl.field("Ctrl_periods").asInteger()));
    }
    // Captions are applied only after endOfYear_ is set, so the memo picks its text from the final
    // value.
    applyCaptions();
    proceed_->setVisible(true);
    // The edit starts on today's date in the short format, so it holds a valid date from the
    // start.
    cutOff_->setText(l10n::Formatter().shortDate(ui::Clock::today()));
    cutOff_->setFocus();
}

void TMonthEndForm::cutOffExit()
{
    // A text that is not a date is refused on leaving: the user is told and the edit goes back to
    // today, so the field is never left holding an unreadable date.
    if (!typedDate(cutOff_->text()))
        kit::refuseOnLeave(cutOff_, [this] {
            tellInvalidDate();
            cutOff_->setText(l10n::Formatter().shortDate(ui::Clock::today()));
        });
}

void TMonthEndForm::Button1Click()
{
    const std::optional<db::Date> cutOff = typedDate(cutOff_->text());
    if (!cutOff) {
        if (!kit::focusReturningPast(proceed_)) { // else the field's own refusal tells it
            tellInvalidDate();
            cutOff_->setFocus();
        }
        return;
    }
    // The run receives shownPeriod_, the period read at activation, not one read again at this
    // point.
    kit::DialogLockWait wait;
    // A non-empty text means the run changed nothing; it is shown as a warning and the form stays
    // open so another date can be tried.
    if (const QString refusal = setup_.run(dm_.Database1, *cutOff, shownPeriod_, wait); !refusal.isEmpty()) {
        ui::messageDlg(refusal, ui::DialogType::Warning, {l10n::MsgButton::Ok});
        return;
    }
    // After the completion dialog on the module's link, exitClick closes the database and accepts
    // the form.
    Finished_Dialog(module().link());
    exitClick();
}

void TMonthEndForm::exitClick()
{
    // The database is closed only if it is open, so exit also works when activateModule never
    // opened it.
    if (dm_.Database1.isOpen())
        dm_.Database1.close();
    accept();
}

} // namespace tamdesk::arap
