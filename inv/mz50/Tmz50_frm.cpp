/*
 * Drives the invoice-history purge. activateModule opens Tmz50_dm's database and puts today's date
 * in the field; Button1Click parses the field, calls purgeHistory up to that date, warns on a
 * refusal and otherwise shows the completion dialog and ends the module. Two flags swallow the
 * press that caused a date replacement: the field's exit handler raises replacedJustNow_ until the
 * event loop runs again, the button's event filter turns it into pressSawReplacement_, and
 * Button1Click drops that one press. Entering the field resets the date and the swallow flag.
 */
#include "Tmz50_frm.h"

#include "inv/closing/HistoryPurge.h"

#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "kit/Glyphs.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/FieldInput.h"
#include "outside/pomeral/pomeral.h"

#include "l10n/Formatter.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace tamdesk::inv {

namespace {

// Parses the trimmed text as a date field; a rejected text such as 31/02/2024, or a null value
// such as the blank mask, gives nullopt.
std::optional<db::Date> typedDate(const QString& text)
{
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Date, text.trimmed());
    if (!input.accepted() || input.value.isNull())
        return std::nullopt;
    return input.value.toDate();
}

} // namespace

Tmz50_dm::Tmz50_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Tmz50_dm");
}

Tmz50_frm::Tmz50_frm(kit::ModuleInstance& module, Tmz50_dm& dm) : TModuleForm(module), dm_(dm)
{
    setObjectName("Tmz50_frm");
    setHelpContext(510);
    auto* layout = new QVBoxLayout(this);
    memo_ = new QLabel;
    memo_->setObjectName("Memo1");
    memo_->setAlignment(Qt::AlignCenter);
    memo_->setStyleSheet("font-weight: bold; padding: 8px;");
    memo_->setFrameShape(QFrame::Panel);
    memo_->setFrameShadow(QFrame::Sunken);
    // Hidden until activateModule has opened the database; the proceed button likewise.
    memo_->setVisible(false);
    layout->addWidget(memo_);

    auto* dateRow = new QHBoxLayout;
    auto* dateLabel = new QLabel;
    dateLabel->setObjectName("Label1");
    date_ = new kit::TTamborelMaskEdit;
    date_->setObjectName("TamborelMaskEdit1");
    // This mask holds until mz50's applyRegionalSettings sets the date masks from the short date
    // format.
    date_->setEditMask(QStringLiteral("!99/99/9999"));
    date_->setFixedWidth(110);
    dateLabel->setBuddy(date_);
    dateRow->addStretch(1);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(date_);
    dateRow->addStretch(1);
    layout->addLayout(dateRow);

    proceed_ = new QPushButton;
    proceed_->setObjectName("Button1");
    proceed_->setStyleSheet("font-weight: bold;");
    proceed_->setVisible(false);
    // The filter sees presses on the button before its clicked signal, which lets eventFilter tie
    // a press to a replacement made as the field lost focus.
    proceed_->installEventFilter(this);
    auto* proceedRow = new QHBoxLayout;
    proceedRow->addStretch(1);
    proceedRow->addWidget(proceed_);
    proceedRow->addStretch(1);
    layout->addLayout(proceedRow);
    layout->addStretch(1);

    auto* bar = new QHBoxLayout;
    print_ = new QPushButton;
    print_->setObjectName("SpeedButton1");
    print_->setIcon(kit::glyphIcon(kit::Glyph::Printer));
    bar->addWidget(print_);
    bar->addStretch(1);
    exit_ = new QPushButton;
    exit_->setObjectName("Exit_btn");
    bar->addWidget(exit_);
    help_ = new QPushButton;
    help_->setObjectName("Help_btn");
    bar->addWidget(help_);
    layout->addLayout(bar);
    layout->addWidget(kit::newStatusBar());
    resize(520, 280);

    formCaption({"Purge invoice history", "Épuration de l'historique des factures"});
    caption(memo_, {"This program deletes all of the invoices from the history \nregister which are less than or "
                    "equal to the date which \nyou enter below.",
                    "Cette option est utilisée pour épurer les factures du \nregistre de l'historique dont la date "
                    "est égale ou inférieure \na celle indiquée ci-dessous."});
    caption(dateLabel, {"Delete up to this date", "Épurer jusqu'à cette date"});
    caption(proceed_, {"Proceed with deletion", "Effectuer l'épuration"});
    caption(exit_, kit::exitCaption);
    caption(help_, kit::helpCaption);
    hint(print_, kit::printScreenTitleHint);

    setPrintScreenButton(print_);
    setHelpButton(help_);
    // entered fires as the field takes focus, so each entry shows today's date again.
    connect(date_, &kit::TTamborelMaskEdit::entered, this, [this] { ui::guarded([this] { showToday(); }); });
    connect(date_, &kit::TTamborelMaskEdit::exited, this, [this] { ui::guarded([this] { TamborelMaskEdit1Exit(); }); });
    connect(proceed_, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button1Click(); }); });
    connect(exit_, &QPushButton::clicked, this, [this] { ui::guarded([this] { exitClick(); }); });
}

void Tmz50_frm::activateModule()
{
    dm_.Database1.setPath(module().companyFolder());
    dm_.Database1.open();
    memo_->setVisible(true);
    proceed_->setVisible(true);
    showToday();
    date_->setFocus();
}

void Tmz50_frm::showToday()
{
    date_->setText(l10n::Formatter().shortDate(ui::Clock::today()));
    // A fresh date drops any swallowed press still pending.
    pressSawReplacement_ = false;
}

// A text that is not a date becomes today's date, without a message.
void Tmz50_frm::TamborelMaskEdit1Exit()
{
    // A valid date stays as typed.
    if (typedDate(date_->text()))
        return;
    showToday();
    // A press of the button that took the focus out of the field comes within this same event;
    // any later press comes once the user has seen the date.
    replacedJustNow_ = true;
    // Queued with a zero delay, the reset runs only once the current event is finished.
    QTimer::singleShot(0, this, [this] { replacedJustNow_ = false; });
}

bool Tmz50_frm::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses count too, such as Space on the focused button.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress;
    // std::exchange reads and clears the flag, so one replacement marks at most one press.
    if (watched == proceed_ && press && std::exchange(replacedJustNow_, false))
        pressSawReplacement_ = true;
    return TModuleForm::eventFilter(watched, event);
}

void Tmz50_frm::Button1Click()
{
    // Drops exactly the marked press and clears the mark, so the next press purges.
    if (std::exchange(pressSawReplacement_, false))
        return;
    const std::optional<db::Date> upTo = typedDate(date_->text());
    // A date still invalid here is replaced by today without purging.
    if (!upTo)
        return showToday();
    kit::DialogLockWait wait;
    // An empty text from closingMessage means the purge went through; any other text is shown as a
    // warning and the module stays open.
    if (const QString refusal = closingMessage(purgeHistory(dm_.Database1, *upTo, wait)); !refusal.isEmpty()) {
        ui::messageDlg(refusal, ui::DialogType::Warning, {l10n::MsgButton::Ok});
        return;
    }
    // After the completion dialog, exitClick closes the database and accepts.
    Finished_Dialog(module().link());
    exitClick();
}

void Tmz50_frm::exitClick()
{
    // Closes only an open database, so Exit works whether or not activateModule ran.
    if (dm_.Database1.isOpen())
        dm_.Database1.close();
    accept();
}

} // namespace tamdesk::inv
