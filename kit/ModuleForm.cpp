#include "kit/ModuleForm.h"
#include "settings/Flag.h"

#include "kit/ErrorForm.h"
#include "kit/FocusWalk.h"
#include "kit/Glyphs.h"
#include "kit/Help.h"
#include "kit/ModuleInstance.h"
#include "kit/ModuleLoader.h"
#include "kit/PrintFormImage.h"
#include "kit/QuickLinkDetection.h"
#include "kit/StatusBar.h"

#include "core/Error.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "settings/Settings.h"
#include "ui/Guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

namespace tamdesk::kit {

TModuleForm::TModuleForm(ModuleInstance& module, QWidget* parent) : QDialog(parent), module_(module)
{
    qApp->installEventFilter(this);
}

TModuleForm::~TModuleForm()
{
    qApp->removeEventFilter(this);
}

namespace {
QString quickLinkHint()
{
    return l10n::text("Quick Link", "Lien Rapide");
}
} // namespace

namespace {
// Sets the text of `widget`'s own kind of caption.
void setCaption(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* pages = widget->parentWidget() ? qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget())
                                                  : nullptr)
        pages->setTabText(pages->indexOf(widget), text);
}

// Registers `text` for `widget`, replacing the one it had.
void remember(std::vector<std::pair<QWidget*, l10n::Text>>& texts, QWidget* widget, l10n::Text text)
{
    for (auto& [known, current] : texts)
        if (known == widget) {
            current = text;
            return;
        }
    texts.emplace_back(widget, text);
}
} // namespace

void TModuleForm::caption(QWidget* widget, l10n::Text text)
{
    remember(captions_, widget, text);
}

void TModuleForm::hint(QWidget* widget, l10n::Text text)
{
    remember(hints_, widget, text);
}

void TModuleForm::applyCaptions()
{
    if (quickLinkButton_)
        quickLinkButton_->setToolTip(quickLinkHint());
    if (formCaption_.en)
        setWindowTitle(formCaption_());
    for (const auto& [widget, text] : captions_)
        setCaption(widget, text());
    for (const auto& [widget, text] : hints_)
        widget->setToolTip(text());
}

void TModuleForm::setQuickLinkButton(QAbstractButton* button)
{
    quickLinkButton_ = button;
    button->setToolTip(quickLinkHint());
    connect(button, &QAbstractButton::clicked, this, [this] { ui::guarded([this] { QuickLinkClick(); }); });
}

void TModuleForm::setHelpButton(QAbstractButton* button)
{
    connect(button, &QAbstractButton::clicked, this,
            [this] { ui::guarded([this] { ShowHelp(module_.helpFile, helpContext_); }); });
}

void TModuleForm::setPrintScreenButton(QAbstractButton* button)
{
    // A print button designed without a caption shows the printer.
    if (button->text().isEmpty() && button->icon().isNull())
        button->setIcon(glyphIcon(Glyph::Printer));
    connect(button, &QAbstractButton::clicked, this, [this] { ui::guarded([this] { printFormImage(this); }); });
}

void TModuleForm::setEmailButton(QAbstractButton* button, std::function<QString()> address)
{
    connect(button, &QAbstractButton::clicked, this, [address = std::move(address)] {
        ui::guarded([&] {
            QUrl mail;
            mail.setScheme("mailto");
            mail.setPath(address().trimmed());
            QDesktopServices::openUrl(mail);
        });
    });
}

QString TModuleForm::helpFileName() const
{
    return l10n::LanguageManager::instance().currentLanguage().helpFile;
}

void TModuleForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        ui::guarded([this] { FormActivate(); });
    }
}

void TModuleForm::FormActivate()
{
    if (settings::flag(settings::keys::Intl) && l10n::currentLanguage() == l10n::English)
        applyNeutralCaptions();
    module_.applyEmptyContextFallback();
    if (auto* statusBar = findChild<QStatusBar*>())
        InitStatusBar(statusBar, module_.link());
    module_.helpFile = QString::fromStdString(module_.link().Link_program_dir) + "/" + helpFileName();
    if (quickLinkButton_ && IsQuickLinkOpen())
        quickLinkButton_->setEnabled(false);
    activateModule();
    activationDone();
}

void TModuleForm::QuickLinkClick()
{
    const LaunchResult result = ModuleLoader().runEntry("zorvat", "QuickLink", module_.link());
    module_.reinstallExceptionHandler(); // the nested module replaced it, the loader cleared it
    ModuleLoader::showResult(result);
}

bool TModuleForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !keyPreview_)
        return false;
    // A key press reaches the focused control first and then, when ignored, its parents: preview
    // it only at its first receiver, and only in this form's window.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (watched != first || first->window() != this)
        return false;
    bool consumed = false;
    ui::guarded([&] {
        const bool skip = module_.skipNextKey;
        module_.skipNextKey = false;
        consumed = !skip && FormKeyDown(static_cast<QKeyEvent*>(event));
    });
    return consumed;
}

bool TModuleForm::FormKeyDown(QKeyEvent* key)
{
    QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    const auto forward = walkDirection(key, from);
    if (!forward)
        return false;
    walkFocus(from, *forward, isDataEntryControl);
    return true;
}

void TModuleForm::keyPressEvent(QKeyEvent* event)
{
    // The module's window closes through its own buttons, never on Escape, and has no default
    // button: Enter never clicks a button that does not have the focus.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TModuleForm::ShowDbErrorAndClose(std::exception_ptr error)
{
    module_.skipNextKey = true;
    try {
        std::rethrow_exception(error);
    } catch (const db::EDBEngineError& e) {
        if (e.is(db::ErrorCode::DatabaseBusy)) {
            ui::showException(error);
            return;
        }
        if (!e.is(db::ErrorCode::RecordLocked))
            module_.errorForm().ShowError(QString::number(e.last().category() & 0xFF),
                                          QString::number(e.last().subCode() & 0xFF), QString::fromStdString(e.what()));
        keyPreview_ = false;
        // Queued, so that the close also ends a modal loop that had not started yet.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
    } catch (...) {
        ui::showException(error);
    }
}

} // namespace tamdesk::kit
