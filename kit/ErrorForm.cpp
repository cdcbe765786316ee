/*
 * Builds a modal error dialog with read-only category, code and message fields and Close and print
 * buttons. It turns an exception from a module event either into the Locked flag or into that
 * dialog followed by a SilentAbort. HandleException returns normally only for a retryable engine
 * error; every other path ends in a throw.
 */
#include "kit/ErrorForm.h"

#include "kit/Glyphs.h"
#include "kit/PrintFormImage.h"

#include "core/Error.h"
#include "ui/Guard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamdesk::kit {

namespace {
QLineEdit* readOnlyText(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}
} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the window's own close,
// minimize or maximize buttons.
TErrorForm::TErrorForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ErrCat(readOnlyText("ErrCat")), ErrCode(readOnlyText("ErrCode")), ErrMess(new QPlainTextEdit)
{
    setObjectName("ErrorForm");
    setWindowTitle("Error");
    ErrMess->setObjectName("ErrMess");
    ErrMess->setReadOnly(true);

    auto* title = new QLabel("ERROR");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    auto* fields = new QFormLayout;
    fields->addRow("Category: ", ErrCat);
    fields->addRow("Code: ", ErrCode);

    auto* close = new QPushButton("Close");
    close->setObjectName("Button1");
    connect(close, &QPushButton::clicked, this, [this] { ui::guarded([this] { accept(); }); });
    auto* print = new QToolButton;
    print->setObjectName("BitBtn1");
    print->setIcon(glyphIcon(Glyph::Printer));
    connect(print, &QToolButton::clicked, this, [this] { ui::guarded([this] { printFormImage(this); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(new QLabel("Application must be closed."));
    layout->addLayout(fields);
    layout->addWidget(new QLabel("Message: "));
    layout->addWidget(ErrMess);
    layout->addLayout(buttons);
}

void TErrorForm::ShowError(const QString& category, const QString& code, const QString& message)
{
    // The fields are filled before exec, so the dialog opens showing them; exec blocks until the
    // dialog closes.
    ErrMess->setPlainText(message);
    ErrCat->setText(category);
    ErrCode->setText(code);
    exec();
}

void TErrorForm::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const db::EDBEngineError& e) {
        // A retryable engine error only sets the flag and returns, so the caller can try again;
        // nothing is shown.
        if (e.isRetryable()) {
            ErrorFlag = Locked;
            return;
        }
        // Category and sub-code are masked to their low byte and shown in decimal; a category of
        // 0x2101 shows as 1.
        ShowError(QString::number(e.last().category() & 0xFF), QString::number(e.last().subCode() & 0xFF),
                  QString::fromStdString(e.what()));
    } catch (const ui::SilentAbort&) {
        // Rethrown as is, so an abort already under way is not reported as a new error.
        throw;
    } catch (const std::exception& e) {
        ShowError("xxxxx", "xxxxx", QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError("xxxxx", "xxxxx", QString());
    }
    // Reached after each shown error, so closing the dialog always leads to abandoning the event.
    throw ui::SilentAbort();
}

} // namespace tamdesk::kit
