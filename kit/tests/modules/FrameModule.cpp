// A module built on the kit's entry frame and main-form template: data-entry controls among
// buttons, and buttons that raise the failures a module meets. Link_parameter "fail-create" makes
// its creation fail.
#include "kit/ModuleForm.h"
#include "kit/ModuleContract.h"

#include "core/Error.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

using namespace tamdesk;

// The module's main form: its controls are found by object name, and each failure button runs its
// throwing callable through ui::guarded when clicked, so the error goes through the kit's guard
// and not out of the slot.
class FrameForm : public kit::TModuleForm {
public:
    explicit FrameForm(kit::ModuleInstance& module) : TModuleForm(module)
    {
        setObjectName("FrameForm");
        auto* layout = new QVBoxLayout(this);
        add<QLineEdit>(layout, "Edit1");
        add<QPushButton>(layout, "Button1");
        add<QCheckBox>(layout, "Check1");
        add<QLineEdit>(layout, "Edit2");
        add<QLabel>(layout, "Label1");
        add<QComboBox>(layout, "Combo1");
        // The failure buttons go below the data-entry controls and above Exit_btn, because each
        // one is appended to the same layout in call order.
        failure("RaiseEngineError", [] { throw db::EDBEngineError(db::ErrorCode::StorageFailure, "disk full"); });
        failure("RaiseRecordLock", [] { throw db::EDBEngineError(db::ErrorCode::RecordLocked, "record locked"); });
        failure("RaiseBusy", [] { throw db::EDBEngineError(db::ErrorCode::DatabaseBusy, "database busy"); });
        failure("RaiseLockLost",
                [] { throw db::EDBEngineError(db::ErrorCode::RecordLockLost, "record taken meanwhile"); });
        failure("RaiseConversion", [] { throw std::invalid_argument("'abc' is not a valid integer value"); });
        connect(add<QPushButton>(layout, "Exit_btn"), &QPushButton::clicked, this, [this] { accept(); });
        setQuickLinkButton(add<QPushButton>(layout, "QuickLink_btn"));
        setHelpButton(add<QPushButton>(layout, "Help_btn"));
        setHelpContext(201);
        setEmailButton(add<QPushButton>(layout, "Email_btn"), [] { return QString(" sales team@example.ca?cc=boss@example.ca "); });
        auto* statusBar = new QStatusBar;
        for (const char* text : {"", "", "Version "})
            statusBar->addWidget(new QLabel(text));
        layout->addWidget(statusBar);
    }

protected:
    // Counts calls in the dynamic property "activations"; an unset property converts to 0, so the
    // first activation stores 1.
    void activateModule() override { setProperty("activations", property("activations").toInt() + 1); }

private:
    template <class T>
    T* add(QVBoxLayout* layout, const char* name)
    {
        auto* widget = new T;
        widget->setObjectName(name);
        // Push buttons and the check box are QAbstractButton and show their name as text; the
        // edits, the label and the combo box stay blank.
        if constexpr (std::is_base_of_v<QAbstractButton, T>)
            widget->setText(name);
        layout->addWidget(widget);
        return widget;
    }
    template <class Failure>
    void failure(const char* name, Failure raise)
    {
        // Finds the layout through this->layout(), so it needs the QVBoxLayout that the
        // constructor sets on the form before the first failure call.
        auto* button = add<QPushButton>(static_cast<QVBoxLayout*>(this->layout()), name);
        // The lambda keeps its own copy of `raise`, so each button throws its own error however
        // many times it is clicked.
        connect(button, &QPushButton::clicked, this, [raise] { ui::guarded(raise); });
    }
};

} // namespace

TAMDESK_MODULE("framemod", kit::HandlerStep::AfterForms)
{
    module.createMainForm<FrameForm>(module);
    // Checked after createMainForm, so the form already exists when this creation fails.
    if (module.link().Link_parameter == "fail-create")
        throw std::runtime_error("the module could not start");
}
