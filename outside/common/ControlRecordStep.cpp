#include "ControlRecordStep.h"

#include "kit/ButtonCaptions.h"
#include "kit/ErrorForm.h"
#include "kit/LockRetry.h"
#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "core/Error.h"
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
        showState();
        proceed_->setEnabled(true);
    }

private:
    void requireRecord() const
    {
        if (ctrl_->isEmpty())
            throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
                                     l10n::text("The company has no control record.",
                                                "La compagnie n'a pas d'enregistrement de contrôle.")
                                         .toStdString());
    }

    void showState()
    {
        if (ctrl_ && ctrl_->isOpen() && !ctrl_->isEmpty())
            memo_->setText(step_.describe(*ctrl_));
    }

    bool refused()
    {
        const QString refusal = step_.refusal(*ctrl_);
        if (refusal.isEmpty())
            return false;
        ui::messageDlg(refusal, ui::DialogType::Warning, {l10n::MsgButton::Ok});
        return true;
    }

    void Proceed()
    {
        ctrl_->refresh();
        ctrl_->first();
        requireRecord();
        showState();
        if (refused() || !ui::confirm(step_.question(*ctrl_)))
            return;
        // The lock first, then the check on the record as it now stands, then one short transaction.
        kit::RetryWhileLocked(module().errorForm(), [this] { ctrl_->edit(); });
        try {
            if (refused()) {
                ctrl_->cancel();
                return;
            }
            step_.apply(*ctrl_);
            database_.startTransaction();
            ctrl_->post();
            database_.commit();
        } catch (...) {
            if (database_.inTransaction())
                database_.rollback();
            if (ctrl_->state() == db::DatasetState::Edit)
                ctrl_->cancel();
            throw;
        }
        accept();
    }

    const ControlRecordStep step_; // a copy: the step is made for the one call
    db::Database database_;
    std::unique_ptr<db::Dataset> ctrl_;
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
