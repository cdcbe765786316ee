#include "ControlRecordStep.h"

#include "kit/ButtonCaptions.h"
#include "kit/LockRetry.h"
#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"
#include "kit/core/PeriodMoved.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tamdesk::outside {

namespace {

class ControlRecordStepForm : public kit::TModuleForm {
public:
    ControlRecordStepForm(kit::ModuleInstance& module, const ControlRecordStep& step)
        : TModuleForm(module), step_(step), database_(module.owner())
    {
        setObjectName(step.formName);
        memo_ = new QLabel;
        memo_->setObjectName("Memo1");
        memo_->setWordWrap(true);
        proceed_ = new QPushButton;
        proceed_->setObjectName("Proceed_btn");
        exit_ = new QPushButton;
        exit_->setObjectName("Exit_btn");
        connect(proceed_, &QPushButton::clicked, this, [this] { ui::guarded([this] { Proceed(); }); });
        connect(exit_, &QPushButton::clicked, this, [this] { reject(); });

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(proceed_);
        buttons->addWidget(exit_);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(memo_, 1);
        layout->addLayout(buttons);
        resize(460, 200);
        proceed_->setEnabled(false);
    }

    void applyCaptions() override
    {
        TModuleForm::applyCaptions();
        setWindowTitle(step_.caption());
        proceed_->setText(l10n::text("Proceed", "Continuer"));
        exit_->setText(kit::exitCaption());
        showState();
    }

protected:
    void activateModule() override
    {
        kit::ModuleInstance::pointAt(database_, module().companyFolder());
        ctrl_ = std::make_unique<db::Dataset>(database_);
        ctrl_->setTableName("ctrl");
        ctrl_->open();
        ctrl_->first();
        requireRecord();
        shownPeriod_ = stepPeriod(step_, *ctrl_);
        showState();
        proceed_->setEnabled(true);
    }

private:
    void requireRecord() const
    {
        if (ctrl_->isEmpty())
            noControlRecord();
    }

    void showState()
    {
        if (ctrl_ && ctrl_->isOpen() && !ctrl_->isEmpty())
            memo_->setText(step_.describe(*ctrl_));
    }

    static void warn(const QString& message)
    {
        ui::messageDlg(message, ui::DialogType::Warning, {l10n::MsgButton::Ok});
    }

    // The record as it now stands: when the step cannot run from it, or another workstation moved
    // the period since the window showed it, says so (the window then shows where it stands).
    bool refused()
    {
        ctrl_->refresh();
        ctrl_->first();
        requireRecord();
        showState();
        if (!periodAsShown(step_, *ctrl_, shownPeriod_)) {
            warn(kitcore::periodMovedMessage()());
            return true;
        }
        if (const QString refusal = step_.refusal(*ctrl_); !refusal.isEmpty()) {
            warn(refusal);
            return true;
        }
        return false;
    }

    void Proceed()
    {
        if (refused() || !ui::confirm(step_.question(*ctrl_)))
            return;
        // The run checks the record again under its lock: another workstation may have run the
        // same step while the question was asked.
        kit::DialogLockWait wait;
        const StepResult result = runControlRecordStep(database_, step_, shownPeriod_, wait);
        switch (result.outcome) {
        case StepOutcome::Done:
            accept();
            return;
        case StepOutcome::Refused:
        case StepOutcome::PeriodChanged:
            ctrl_->refresh();
            ctrl_->first();
            showState();
            warn(result.message);
            return;
        case StepOutcome::OtherWorkstation: // the user stopped waiting; the window stays as it was
            return;
        }
    }

    const ControlRecordStep step_; // a copy: the step is made for the one call
    db::Database database_;
    std::unique_ptr<db::Dataset> ctrl_;
    std::optional<int> shownPeriod_; // the period the window showed when it opened
    QLabel* memo_;
    QPushButton* proceed_;
    QPushButton* exit_;
};

} // namespace

void createControlRecordStep(kit::ModuleInstance& module, const ControlRecordStep& step)
{
    module.createMainForm<ControlRecordStepForm>(module, step);
}

} // namespace tamdesk::outside
