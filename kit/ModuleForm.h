#pragma once
// TModuleForm: the template of a module's main form. Its first show runs the first activation
// (neutral captions, empty-context fallback, status bar, help file, Quick Link button, then the
// module's own activation); it previews every key of its window (Enter and Down move to the next
// data-entry control, Up to the previous one, except for the one key after a handled exception);
// it offers the Quick Link and Help buttons; and its ShowDbErrorAndClose is the module's
// application exception handler.
#include "l10n/Text.h"

#include <QDialog>

#include <exception>
#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QComboBox;
class QKeyEvent;
class QTableWidget;

namespace tamdesk::kit {

class ModuleInstance;
class TTamborelDBGrid;

class TModuleForm : public QDialog {
    Q_OBJECT
public:
    explicit TModuleForm(ModuleInstance& module, QWidget* parent = nullptr);
    ~TModuleForm() override;

    ModuleInstance& module() const { return module_; }

    // Re-captions the frame's own controls (the Quick Link hint) and every registered text; a form
    // adds only what a language switch changes beyond its texts.
    virtual void applyCaptions();

    // The registry of the texts that follow the language: each is shown at once and again at every
    // re-caption. A widget or command given again takes the new text.
    // The widget whose caption follows the language (a label, button, check box, group box, memo,
    // or a page of a page control).
    void caption(QWidget* widget, l10n::Text text);
    // A caption made afresh at each re-caption: one that holds a number or shows the form's state.
    void caption(QWidget* widget, std::function<QString()> text);
    // The menu command whose text follows the language.
    void caption(QAction* action, l10n::Text text);
    // The widget whose hint (tool tip) follows the language.
    void hint(QWidget* widget, l10n::Text text);
    // The column headings of a list grid, in column order.
    void headings(QTableWidget* grid, std::vector<l10n::Text> headings);
    // The columns a data grid shows, in order, with their headings. A setting a column leaves unset
    // keeps what the grid was given for that field (its width, editable cells, alignment, ellipsis).
    struct GridColumn {
        const char* field;
        l10n::Text title;
        int width = 0; // in average characters; 0 keeps the default
        bool editable = false;
        Qt::Alignment alignment = {}; // empty: the style's own
        bool ellipsis = false; // the current row's cell has an ellipsis button (EditButtonClick)
    };
    void headings(TTamborelDBGrid* grid, std::vector<GridColumn> columns);
    // The items of a combo box, in item order (the chosen item stays chosen).
    void items(QComboBox* box, std::vector<l10n::Text> items);
    // The window's caption in both languages, or made afresh at each re-caption.
    void formCaption(l10n::Text text);
    void formCaption(std::function<QString()> text);

    // A database error ends the module (after showing the error form, unless it is a record lock);
    // a busy database and any other exception are shown in a message box and the module stays
    // open. In every case the next key press is not turned into a focus move.
    void ShowDbErrorAndClose(std::exception_ptr error);

    void setQuickLinkButton(QAbstractButton* button);
    void setHelpButton(QAbstractButton* button);
    // Prints the form's image; a button without a caption shows the printer glyph.
    void setPrintScreenButton(QAbstractButton* button);
    // Writes to the address `address` gives at the click, through the desktop's mail program.
    void setEmailButton(QAbstractButton* button, std::function<QString()> address);
    int helpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }
    bool keyPreview() const { return keyPreview_; }

protected:
    // A form without key preview leaves every key to the focused control.
    void setKeyPreview(bool on) { keyPreview_ = on; }
    // The neutral captions shown when the international wording is on in English.
    virtual void applyNeutralCaptions() {}
    // The help file of the current language, in the program folder.
    virtual QString helpFileName() const;
    // The module's own first-activation steps: point its databases at the company folder and the
    // data root (ModuleInstance::pointAt), open its tables, set its defaults.
    virtual void activateModule() {}
    // Runs after the module's activation: the state templates set their starting state here.
    virtual void activationDone() {}
    // The form's key preview; returns true when the key was consumed. The base moves the focus on
    // Enter, Down and Up between data-entry controls.
    virtual bool FormKeyDown(QKeyEvent* key);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void QuickLinkClick();

    ModuleInstance& module_;
    QAbstractButton* quickLinkButton_ = nullptr;
    std::vector<std::pair<QObject*, std::function<QString()>>> captions_;
    std::vector<std::pair<QWidget*, l10n::Text>> hints_;
    std::vector<std::pair<QTableWidget*, std::vector<l10n::Text>>> headings_;
    std::vector<std::pair<TTamborelDBGrid*, std::vector<GridColumn>>> columns_;
    std::vector<std::pair<QComboBox*, std::vector<l10n::Text>>> items_;
    std::function<QString()> formCaption_;
    int helpContext_ = 0;
    bool activated_ = false;
    bool keyPreview_ = true;
};

} // namespace tamdesk::kit
