#include "kit/EntryRule.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace tamdesk::kit {

namespace {

// The control that holds the focus for `widget`: spin boxes and combos give their line edit's
// focus to themselves.
QWidget* focusHolder(QWidget* widget)
{
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    if (widget && qobject_cast<QLineEdit*>(widget) && widget->parentWidget()) {
        QWidget* outer = widget->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(outer) || qobject_cast<QComboBox*>(outer))
            return outer;
    }
    return widget;
}

// A text control that takes typing, as the focus holder sees it.
QWidget* editableText(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->isReadOnly() ? nullptr : line;
    if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
        return box->isReadOnly() ? nullptr : box;
    if (auto* list = qobject_cast<QComboBox*>(widget))
        return list->isEditable() && list->lineEdit() && !list->lineEdit()->isReadOnly() ? list : nullptr;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->isReadOnly() ? nullptr : memo;
    // A rich text is a page being written (a statement's layout), not a field: it keeps its caret.
    return nullptr;
}

// Whether a press on `target` lands in the text of `field` (not on a spin box's arrows or a
// combo's button).
bool pressesText(QObject* target, const QWidget* field)
{
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget)
        return false;
    if (widget == field)
        return qobject_cast<const QLineEdit*>(field) != nullptr;
    if (qobject_cast<QLineEdit*>(widget))
        return focusHolder(widget) == field;
    const auto* area = qobject_cast<const QAbstractScrollArea*>(field);
    return area && area->viewport() == widget;
}

// Whether the focus comes back rather than enters: from a popup or a menu, or with its window (the
// field keeps the selection or the caret the user left in it, and what is typed goes there).
bool focusComesBack(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// The text of a one-line entry control, as it shows it.
QString lineText(const QWidget* field)
{
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (auto* box = qobject_cast<const QAbstractSpinBox*>(field))
        return box->text();
    if (auto* list = qobject_cast<const QComboBox*>(field))
        return list->currentText();
    return {};
}

// The text a one-line field held when a modal window came over its own.
constexpr const char* textWhenLeft = "tamdesk_textWhenLeft";

// A memo holds a note of several lines typed over several visits: never selected whole, so that no
// key replaces it. The keyboard or the program bringing the focus puts the caret at the end; a click
// puts it where the mouse is.
void enterMemo(QPlainTextEdit* memo, Qt::FocusReason reason)
{
    if (reason == Qt::MouseFocusReason)
        return;
    QTextCursor end = memo->textCursor();
    end.movePosition(QTextCursor::End);
    memo->setTextCursor(end);
}

class EntryRuleFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn: entered(watched, static_cast<QFocusEvent*>(event)->reason()); break;
        case QEvent::WindowBlocked: blocked(watched); break;
        case QEvent::WindowUnblocked: unblocked(watched); break;
        case QEvent::MouseButtonPress:
            if (clicked_ && pressesText(watched, clicked_)) {
                // The click that entered the field: its selection stays, and the release and moves
                // of the same click go nowhere either.
                clicked_ = nullptr;
                swallowing_ = watched;
                return true;
            }
            clicked_ = nullptr;
            break;
        case QEvent::MouseButtonDblClick:
            // A line holds one value: a double click selects all of it, not the word under the
            // mouse (one part of 0.000), so that what is typed replaces the value. The field and
            // its form see the double click first (a code's double click opens its list).
            if (QWidget* field = entryControl(QApplication::focusWidget());
                field && !qobject_cast<QPlainTextEdit*>(field) && pressesText(watched, field))
                QTimer::singleShot(0, field, [field] {
                    if (entryControl(QApplication::focusWidget()) == field)
                        selectWholeText(field);
                });
            break;
        case QEvent::MouseMove:
            return swallowing_ && watched == swallowing_;
        case QEvent::MouseButtonRelease:
            if (swallowing_ && watched == swallowing_) {
                swallowing_ = nullptr;
                return true;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    void entered(QObject* watched, Qt::FocusReason reason)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only the focus holder's own event: a combo passes its focus event on to its line edit.
        if (!widget || QApplication::focusWidget() != widget)
            return;
        // Tab and Shift+Tab leave every memo, as they leave every other field.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            memo->setTabChangesFocus(true);
        QWidget* field = entryControl(widget);
        if (!field)
            return;
        if (focusComesBack(reason))
            return;
        clicked_ = nullptr;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
            enterMemo(memo, reason);
            return;
        }
        selectWholeText(field);
        if (reason == Qt::MouseFocusReason) {
            // The press that gave the focus is delivered right after it; a focus given for a
            // mouse reason by the program has no press to come, and the mark goes at once.
            clicked_ = field;
            QTimer::singleShot(0, this, [this] { clicked_ = nullptr; });
        }
    }

    // A modal window (a list, a message) over the window of the field the user is in: what the
    // field holds is kept, to tell once the window is free again whether the user left that text.
    static void blocked(QObject* watched)
    {
        auto* window = qobject_cast<QWidget*>(watched);
        QWidget* field = window && window->isWindow() ? entryControl(window->focusWidget()) : nullptr;
        if (field && !qobject_cast<QPlainTextEdit*>(field))
            field->setProperty(textWhenLeft, lineText(field));
    }

    // A value a list or the program wrote into the field while the modal window was over it (a
    // lookup's pick, even none) is not the user's: it is selected, typed over as a value the
    // program brings. The lookup writes it once its list has closed, before the loop runs again.
    static void unblocked(QObject* watched)
    {
        auto* window = qobject_cast<QWidget*>(watched);
        QWidget* field = window && window->isWindow() ? entryControl(window->focusWidget()) : nullptr;
        if (!field || !field->property(textWhenLeft).isValid())
            return;
        QTimer::singleShot(0, field, [field] {
            const QVariant before = field->property(textWhenLeft);
            field->setProperty(textWhenLeft, QVariant());
            if (entryControl(field->window()->focusWidget()) == field && lineText(field) != before.toString())
                selectWholeText(field);
        });
    }

    QPointer<QWidget> clicked_;   // the field a click is entering, while its press is delivered
    QPointer<QObject> swallowing_; // the widget the entering click's press went to
};

} // namespace

void keepEntryRule()
{
    // Made once and kept for the life of the process, apart from the application's children, which
    // are the modules' own and go with them.
    static EntryRuleFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new EntryRuleFilter;
    qApp->installEventFilter(filter);
}

QWidget* entryControl(QWidget* widget)
{
    return editableText(focusHolder(widget));
}

void selectWholeText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* box = qobject_cast<QAbstractSpinBox*>(field))
        box->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(field); list && list->lineEdit())
        list->lineEdit()->selectAll();
}

} // namespace tamdesk::kit
