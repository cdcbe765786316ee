/*
 * Builds the suite's dialogs on Qt's message box, file dialog and print dialog; each entry point
 * first asks the installed responder and returns its answer without showing a window. A request
 * passed to the responder carries the title, text, buttons and folder, and the file and message
 * requests also carry whether a focus change is under way. Message boxes give each MsgButton a
 * caption in the current language and a Qt role, then map the clicked button back; a box closed
 * with no button yields closingAnswer. Saved names get the filter's single extension when they
 * have none.
 */
#include "ui/Dialogs.h"
#include "ui/DialogResponder.h"
#include "ui/FocusChange.h"

#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace tamdesk::ui {

using l10n::MsgButton;

namespace {

QString titleOf(DialogType type)
{
    const l10n::Language& lang = l10n::LanguageManager::instance().currentLanguage();
    switch (type) {
    case DialogType::Warning: return lang.title(l10n::MsgTitle::Warning);
    case DialogType::Error: return lang.title(l10n::MsgTitle::Error);
    case DialogType::Information: return lang.title(l10n::MsgTitle::Information);
    case DialogType::Confirmation: return lang.title(l10n::MsgTitle::Confirmation);
    // Custom has no typed title and falls through to the application's display name.
    case DialogType::Custom: break;
    }
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon iconOf(DialogType type)
{
    switch (type) {
    case DialogType::Warning: return QMessageBox::Warning;
    case DialogType::Error: return QMessageBox::Critical;
    case DialogType::Information: return QMessageBox::Information;
    case DialogType::Confirmation: return QMessageBox::Question;
    case DialogType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

// The role decides where Qt places each button; Abort shares RejectRole with Cancel, and any
// button without a case gets ActionRole.
QMessageBox::ButtonRole roleOf(MsgButton b)
{
    switch (b) {
    case MsgButton::Yes: return QMessageBox::YesRole;
    case MsgButton::No: return QMessageBox::NoRole;
    case MsgButton::Ok: return QMessageBox::AcceptRole;
    case MsgButton::Cancel:
    case MsgButton::Abort: return QMessageBox::RejectRole;
    case MsgButton::Help: return QMessageBox::HelpRole;
    default: return QMessageBox::ActionRole;
    }
}

QString fileDialog(DialogRequest::Kind kind, QWidget* parent, const QString& caption, const QString& folder,
                   const QString& filter)
{
    if (DialogResponder* r = installedResponder())
        return r->answer({kind, DialogType::Custom, caption, caption, {}, folder, focusChanging()}).fileName;
    QFileDialog dialog(parent, caption, folder, filter);
    // Qt's own dialog is used rather than the platform's, so the label texts set below take
    // effect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Folder dialogs count as open dialogs; only SaveFile switches to AcceptSave and AnyFile.
    const bool open = kind != DialogRequest::Kind::SaveFile;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (kind == DialogRequest::Kind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    dialog.setLabelText(QFileDialog::Accept, kind == DialogRequest::Kind::Folder ? l10n::text("Ok", "Ok")
                                             : open                              ? l10n::text("Open", "Ouvrir")
                                                                                 : l10n::text("Save", "Enregistrer"));
    dialog.setLabelText(QFileDialog::Reject, l10n::cancelCaption());
    dialog.setLabelText(QFileDialog::LookIn, l10n::text("Look in:", "Regarder dans :"));
    dialog.setLabelText(QFileDialog::FileName, l10n::text("File name:", "Nom du fichier :"));
    dialog.setLabelText(QFileDialog::FileType, l10n::text("Files of type:", "Type de fichiers :"));
    // A rejected dialog, or an accepted one with nothing selected, returns empty, the same as
    // cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// The one extension a filter names ("PDF (*.pdf)" or "*.pdf"); empty when it names none or several.
QString filterExtension(const QString& filter)
{
    // Anchored pattern: optional text without '(' or '*', an optional '(', then *.ext and an
    // optional ')'. "PDF (*.pdf)" captures pdf, while "*.pdf *.txt", "All (*)" and "*.tar.gz" do
    // not match and give no extension.
    static const QRegularExpression one(QStringLiteral("^[^(*]*\\(?\\*\\.(\\w+)\\)?$"));
    const QRegularExpressionMatch match = one.match(filter.trimmed());
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

MsgButton messageDlg(const QString& text, DialogType type, std::initializer_list<MsgButton> buttons,
                     const QString& title)
{
    // Copied into a vector because both the responder request and closingAnswer take one.
    const std::vector<MsgButton> offered(buttons);
    const QString shownTitle = title.isEmpty() ? titleOf(type) : title;
    if (DialogResponder* r = installedResponder())
        return r->answer({DialogRequest::Kind::Message, type, shownTitle, text, offered, {}, focusChanging()}).button;

    const l10n::Language& lang = l10n::LanguageManager::instance().currentLanguage();
    // Parented to the active window, which may be null. Buttons are added one by one below rather
    // than as Qt's standard buttons, so their captions follow the current language.
    QMessageBox box(iconOf(type), shownTitle, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    std::map<QAbstractButton*, MsgButton> answers;
    for (MsgButton b : offered) {
        QPushButton* button = box.addButton(lang.caption(b), roleOf(b));
        answers[button] = b;
        // The button closingAnswer picks becomes the escape button, so pressing Esc returns the
        // same answer as closing the box.
        if (b == closingAnswer(offered))
            box.setEscapeButton(button);
    }
    box.exec();
    const auto chosen = answers.find(box.clickedButton());
    // When no recorded button was clicked, closingAnswer decides the result, e.g. Cancel for an
    // OK/Cancel box.
    return chosen == answers.end() ? closingAnswer(offered) : chosen->second;
}

void showMessage(const QString& text) { messageDlg(text, DialogType::Custom, {MsgButton::Ok}); }

bool confirm(const QString& text)
{
    return messageDlg(text, DialogType::Confirmation, {MsgButton::Ok, MsgButton::Cancel}) == MsgButton::Ok;
}

bool question(const QString& text)
{
    return messageDlg(text, DialogType::Confirmation, {MsgButton::Yes, MsgButton::No}) == MsgButton::Yes;
}

QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return fileDialog(DialogRequest::Kind::OpenFile, parent, caption, folder, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    const QString chosen = fileDialog(DialogRequest::Kind::SaveFile, parent, caption, folder, filter);
    const QString extension = filterExtension(filter);
    // A name that already has any suffix keeps it (report.txt under a PDF filter stays
    // report.txt), and a cancelled dialog stays empty.
    if (chosen.isEmpty() || extension.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + u'.' + extension;
}

QString folderName(QWidget* parent, const QString& caption, const QString& folder)
{
    // No filter is given; the Folder branch of fileDialog limits the view to folders.
    return fileDialog(DialogRequest::Kind::Folder, parent, caption, folder, {});
}

bool printerSetup(QPrinter& printer, QWidget* parent)
{
    const QString title = l10n::text("Print setup", "Configuration de l'impression");
    if (DialogResponder* r = installedResponder())
        return r->answer({DialogRequest::Kind::Printer, DialogType::Custom, title, title, {}, {}}).accepted;
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tamdesk::ui
