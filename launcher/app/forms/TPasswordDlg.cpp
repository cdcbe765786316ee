/*
 * Builds the login dialog from the shared password parts (prompt, password field, OK and Cancel)
 * plus a check box for starting on the standard desktop, and lays them out on a grid. Captions
 * come from recaption, which the language manager calls through the form's registration. holdOk
 * disables OK and lets a single-shot timer enable it again, so the event loop keeps running during
 * the wait. Each time the dialog is shown, the password field is emptied and takes the focus.
 */
#include "TPasswordDlg.h"

#include "kit/PasswordParts.h"

#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace tamdesk::launcher {
using kit::PasswordParts;
using kit::makePasswordParts;

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent), desktop_(new QCheckBox(this))
{
    setObjectName(QStringLiteral("PasswordDlg"));
    // Only the pointers to the parts are kept; the prompt, field and buttons themselves come from
    // makePasswordParts.
    const PasswordParts parts = makePasswordParts(this);
    label_ = parts.prompt;
    password_ = parts.password;
    ok_ = parts.ok;
    cancel_ = parts.cancel;
    // The login helper in the desktop tests finds the check box by this object name.
    desktop_->setObjectName(QStringLiteral("DesktopCheckBox"));

    auto* layout = new QGridLayout(this);
    // The prompt, field and check box each span both columns, so OK and Cancel share the last row
    // side by side.
    layout->addWidget(label_, 0, 0, 1, 2);
    layout->addWidget(password_, 1, 0, 1, 2);
    layout->addWidget(desktop_, 2, 0, 1, 2);
    layout->addWidget(ok_, 3, 0);
    layout->addWidget(cancel_, 3, 1);
    okHold_.setSingleShot(true);
    // The button is the connection's context, so the connection ends when the button goes.
    connect(&okHold_, &QTimer::timeout, ok_, [this] { ok_->setEnabled(true); });
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void TPasswordDlg::holdOk(std::chrono::milliseconds wait)
{
    // A zero or negative wait leaves OK in whatever state it already has.
    if (wait <= std::chrono::milliseconds::zero())
        return;
    ok_->setEnabled(false);
    // QTimer::start restarts a running timer, so a second hold replaces what was left of the first
    // one.
    okHold_.start(wait);
}

// The dialog is no narrower than its title needs: the title bar shows it whole, in its bold letters,
// beside the window's icon and its buttons, which take about a bar's height each.
void TPasswordDlg::recaption()
{
    setWindowTitle(l10n::text("Password Dialog", "Mot de passe"));
    QFont bold = font();
    bold.setBold(true);
    const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // For example, a bold title 150 pixels wide with a 20-pixel title bar gives a minimum width of
    // 150 + 4 × 20 = 230.
    setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) + 4 * bar);
    label_->setText(l10n::text("Enter password:", "Entrez votre mot de passe"));
    ok_->setText(QStringLiteral("OK"));
    cancel_->setText(l10n::cancelCaption());
    desktop_->setText(l10n::text("Use Standard Desktop", "Utiliser le bureau standard"));
}

QString TPasswordDlg::password() const { return password_->text(); }

void TPasswordDlg::clearPassword() { password_->clear(); }

bool TPasswordDlg::standardDesktop() const { return desktop_->isChecked(); }

void TPasswordDlg::showEvent(QShowEvent* event)
{
    // A password left over from an earlier showing, such as a failed attempt, never comes back
    // when the dialog is shown again.
    password_->clear();
    password_->setFocus();
    QDialog::showEvent(event);
}

} // namespace tamdesk::launcher
