#include "kit/ModuleForm.h"
#include "settings/Flag.h"

#include "kit/ButtonCaptions.h"
#include "kit/ErrorForm.h"
#include "kit/FocusWalk.h"
#include "kit/Glyphs.h"
#include "kit/Help.h"
#include "kit/ModuleInstance.h"
#include "kit/ModuleLoader.h"
#include "kit/PrintFormImage.h"
#include "kit/QuickLinkDetection.h"
#include "kit/StatusBar.h"
#include "kit/TTamborelDBGrid.h"

#include "core/Error.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "settings/Settings.h"
#include "ui/Guard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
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
// Sets the text of `object`'s own kind of caption.
void setCaption(QObject* object, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        group->setTitle(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(object))
        memo->setPlainText(text);
    else if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->parentWidget()) {
        if (auto* pages = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget()))
            pages->setTabText(pages->indexOf(widget), text);
    }
}

// Registers `text` for `key`, replacing the one it had.
template <class Key, class Text>
void remember(std::vector<std::pair<Key, Text>>& texts, Key key, Text text)
{
    for (auto& [known, current] : texts)
        if (known == key) {
            current = std::move(text);
            return;
        }
    texts.emplace_back(key, std::move(text));
}

std::function<QString()> shown(l10n::Text text)
{
    return [text] { return text(); };
}

void showHeadings(QTableWidget* grid, const std::vector<l10n::Text>& headings)
{
    QStringList texts;
    for (const l10n::Text& heading : headings)
        texts << heading();
    grid->setHorizontalHeaderLabels(texts);
}

// The columns named and titled; what a column leaves unset (no width, not editable, no alignment, no
// ellipsis) keeps what the grid was given for that field, so that titling a grid set up beforehand
// neither locks its cells nor loses its widths.
void showColumns(TTamborelDBGrid* grid, const std::vector<TModuleForm::GridColumn>& columns)
{
    std::vector<TTamborelDBGrid::Column> shownColumns;
    for (const TModuleForm::GridColumn& column : columns) {
        TTamborelDBGrid::Column shown{column.field, column.title(), column.width, column.editable, column.alignment,
                                      column.ellipsis};
        if (const TTamborelDBGrid::Column* given = grid->column(shown.field)) {
            shown.width = shown.width > 0 ? shown.width : given->width;
            shown.editable = shown.editable || given->editable;
            shown.alignment = shown.alignment ? shown.alignment : given->alignment;
            shown.ellipsis = shown.ellipsis || given->ellipsis;
        }
        shownColumns.push_back(std::move(shown));
    }
    grid->setColumns(std::move(shownColumns));
}

void showItems(QComboBox* box, const std::vector<l10n::Text>& items)
{
    for (int item = 0; item < box->count() && item < int(items.size()); ++item)
        box->setItemText(item, items[size_t(item)]());
}
} // namespace

void TModuleForm::caption(QWidget* widget, l10n::Text text)
{
    caption(widget, shown(text));
}

void TModuleForm::caption(QWidget* widget, std::function<QString()> text)
{
    setCaption(widget, text());
    remember<QObject*>(captions_, widget, std::move(text));
}

void TModuleForm::caption(QAction* action, l10n::Text text)
{
    setCaption(action, text());
    remember<QObject*>(captions_, action, shown(text));
}

void TModuleForm::hint(QWidget* widget, l10n::Text text)
{
    widget->setToolTip(text());
    remember(hints_, widget, text);
}

void TModuleForm::headings(QTableWidget* grid, std::vector<l10n::Text> headings)
{
    showHeadings(grid, headings);
    remember(headings_, grid, std::move(headings));
}

void TModuleForm::headings(TTamborelDBGrid* grid, std::vector<GridColumn> columns)
{
    showColumns(grid, columns);
    remember(columns_, grid, std::move(columns));
}

void TModuleForm::items(QComboBox* box, std::vector<l10n::Text> items)
{
    showItems(box, items);
    remember(items_, box, std::move(items));
}

void TModuleForm::formCaption(l10n::Text text)
{
    formCaption(text.en ? shown(text) : nullptr);
}

void TModuleForm::formCaption(std::function<QString()> text)
{
    formCaption_ = std::move(text);
    if (formCaption_)
        setWindowTitle(formCaption_());
}

void TModuleForm::applyCaptions()
{
    if (quickLinkButton_)
        quickLinkButton_->setToolTip(quickLinkCaption());
    if (formCaption_)
        setWindowTitle(formCaption_());
    for (const auto& [object, text] : captions_)
        setCaption(object, text());
    for (const auto& [widget, text] : hints_)
        widget->setToolTip(text());
    for (const auto& [grid, headings] : headings_)
        showHeadings(grid, headings);
    for (const auto& [grid, columns] : columns_)
        showColumns(grid, columns);
    for (const auto& [box, items] : items_)
        showItems(box, items);
}

void TModuleForm::setQuickLinkButton(QAbstractButton* button)
{
    quickLinkButton_ = button;
    button->setToolTip(quickLinkCaption());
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
            // Beside what no URL may hold, an address encodes the "&", ";" and "=" that separate
            // the header fields a mail link may carry after it.
            const QByteArray encoded = QUrl::toPercentEncoding(address().trimmed(), "!$'()*+,:@");
            QDesktopServices::openUrl(QUrl::fromEncoded("mailto:" + encoded, QUrl::StrictMode));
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
    return walkOnKey(key, this, isDataEntryControl);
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
        // None ends the module: a busy database is tried again later; a lost server connection is
        // made again (the module's watch, the next save) and what the user typed stays on screen
        // to be saved then; a record another workstation took while the connection was lost, or
        // a company it deleted meanwhile, leaves on screen what the user typed, for the user to
        // decide what to do with it.
        if (e.is(db::ErrorCode::DatabaseBusy) || e.is(db::ErrorCode::ConnectionLost)
            || e.is(db::ErrorCode::RecordLockLost) || e.is(db::ErrorCode::DatabaseNotFound)) {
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
