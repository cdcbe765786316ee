#include "kit/FieldRefusal.h"

#include "kit/EntryRule.h"

#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace tamdesk::kit {

namespace {
struct Refusal {
    bool underWay = false;
    QPointer<QWidget> field;
    QPointer<QWidget> window; // the field's, which the refusal goes with
};
Refusal& refusal()
{
    static Refusal current;
    return current;
}

// The field a save refused, with the text it held then.
struct SaveRefusal {
    QPointer<QWidget> field;
    QString text;
};
SaveRefusal& saveRefusal()
{
    static SaveRefusal told;
    return told;
}

QString shownText(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(field))
        return memo->toPlainText();
    return {};
}

// Shows the page of every tab control that holds `field`.
void showItsPage(QWidget* field)
{
    for (QTabWidget* pages : field->window()->findChildren<QTabWidget*>())
        for (int page = 0; page < pages->count(); ++page)
            if (pages->widget(page)->isAncestorOf(field))
                pages->setCurrentIndex(page);
}

bool toldBySave(const QWidget* field)
{
    return saveRefusal().field == field && shownText(field) == saveRefusal().text;
}
} // namespace

void refuseOnLeave(QWidget* field, std::function<void()> tell)
{
    if (refusal().underWay || toldBySave(field))
        return;
    refusal() = {true, field, field->window()};
    QTimer::singleShot(0, qApp, [tell = std::move(tell)] {
        const Refusal queued = std::exchange(refusal(), {});
        // The window closed meanwhile (its close box, Exit, Escape) or was deleted: the refusal goes
        // with it, and so does its teller, which may name the closed form. A field gone from a
        // window still shown (a grid's cell editor) is still told about.
        if (!queued.window || !queued.window->isVisible())
            return;
        if (queued.field && queued.field->isEnabled())
            focusOnItsPage(queued.field);
        ui::guarded(tell);
    });
}

void refuseOnLeave(QWidget* field, const QString& reason)
{
    refuseOnLeave(field, [reason] { ui::showMessage(reason); });
}

void refuseAtButton(QWidget* field, const QString& reason)
{
    showItsPage(field);
    ui::showMessage(reason);
    // The window active again after the message gives the focus back to the button first.
    QTimer::singleShot(0, field, [field] {
        if (field->window()->isVisible())
            focusOnItsPage(field);
    });
}

bool focusReturningPast(const QWidget* field)
{
    return refusal().underWay && refusal().field && refusal().field != field;
}

void focusOnItsPage(QWidget* field)
{
    showItsPage(field);
    field->setFocus(Qt::OtherFocusReason);
    // The field may have kept the focus all along, and then takes no focus event to select it.
    selectWholeText(field);
}

void saveRefusalTold(QWidget* field)
{
    saveRefusal() = {field, shownText(field)};
}

void forgetSaveRefusal()
{
    saveRefusal() = {};
}

} // namespace tamdesk::kit
