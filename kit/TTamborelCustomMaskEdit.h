#pragma once
// The kit's masked edit: a line edit that follows an edit mask (kit/EditMask.h), takes a light
// colour while it has the focus and the window colour when it loses it (disabled, the style's
// disabled colour whatever it had), and lets its form overrule
// the mask check through OnValidate. Derived edits decide whether the text may change
// (EditCanModify) and what Escape restores (Reset).
#include "kit/EditMask.h"

#include <QColor>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tamdesk::kit {

// The error raised when a text fails its mask check and OnValidate does not overrule it, or when a
// data-aware edit's text is no value its field can hold (then with the reason). It is no engine
// error: the module shows the message and stays open.
class InvalidInputError : public std::runtime_error {
public:
    InvalidInputError();
    explicit InvalidInputError(const QString& reason);
};

class TTamborelCustomMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE setEditMask)
    Q_PROPERTY(QColor OnEnterColor READ OnEnterColor WRITE setOnEnterColor)
    Q_PROPERTY(QColor OnExitColor READ OnExitColor WRITE setOnExitColor)
public:
    // The colour while focused, and the default of the OnEnterColor property.
    static QColor focusColor();       // $02D0D0B8
    static QColor enterColorDefault(); // $02202000

    explicit TTamborelCustomMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return mask_.mask(); }
    void setEditMask(const QString& mask); // keeps the value shown
    const kit::EditMask& mask() const { return mask_; }

    // Stored with the form; the focus colours do not depend on them.
    QColor OnEnterColor() const { return onEnterColor_; }
    void setOnEnterColor(const QColor& c) { onEnterColor_ = c; }
    QColor OnExitColor() const { return onExitColor_; }
    void setOnExitColor(const QColor& c) { onExitColor_ = c; }

    // The whole text as shown (with the mask's literals and blanks). setText shows a value through
    // the mask.
    void setText(const QString& value);
    // The value of the text: literals kept or dropped as the mask says, blanks as spaces.
    QString value() const { return mask_.valueOf(text()); }

    // OnValidate: the sender, the text under test and the verdict, both changeable.
    using TValidateEvent = std::function<void(QObject* sender, QString& text, bool& verdict)>;
    TValidateEvent OnValidate;

    // The mask check: the verdict, and in `pos` the 0-based position of the first wrong character.
    bool Validate(QString& text, int& pos);
    // Runs the mask check on the text; when it fails and is not overruled, keeps the focus here
    // with the whole text selected to be typed over and raises the invalid-input error.
    void ValidateEdit();

signals:
    void entered();
    void exited();

protected:
    virtual void DoEnter();
    virtual void DoExit();
    virtual void DoValidate(QString& text, bool& verdict);
    // Whether the user may change the text now.
    virtual bool EditCanModify();
    // Escape on a changed text: back to the text it had before the change.
    virtual void Reset();

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    // The text shown after a programmatic change (selected whole while the user is in the edit with
    // its whole text selected, so that typing replaces it); what Reset restores.
    void setShownText(const QString& text);

private:
    // Runs the mask check on the text (taking a text that OnValidate changed): whether it passes.
    bool textPasses();
    // Entering and leaving follow the focus within the edit's window; another window taking the
    // activation (a message box, a menu) does not leave the edit.
    void focusMoved(QWidget* now);
    void leave();
    [[noreturn]] void failValidation();
    bool modifies(QKeyEvent* event) const;
    void typeCharacters(const QString& characters);
    void eraseSelectionOr(int from, int to);
    void cutSelection();
    void paste();
    void setBackground(const QColor& c);

    kit::EditMask mask_;
    QColor onEnterColor_;
    QColor onExitColor_;
    QString resetText_;
    bool entered_ = false;
};

} // namespace tamdesk::kit
