/*
 * Watches the events of every object for the first Show of a top-level module form, then runs the
 * caller's action on it once control returns to the event loop. While the action runs, a 50 ms
 * timer closes any other modal dialog and records its name, accepting it instead of rejecting it
 * once when pickNext is set. Afterwards the form is left by its Exit button, then closed, and
 * failing that rejected or hidden and marked stuck.
 */
#include "WindowWatch.h"

#include "EntrySweep.h"

#include "kit/ModuleForm.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>

namespace tamdesk::test {

WindowWatch::WindowWatch(std::function<void(QWidget*)> act) : act_(std::move(act))
{
    qApp->installEventFilter(this);
    stray_.setInterval(50);
    connect(&stray_, &QTimer::timeout, this, [this] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !form_ || modal == form_)
            return;
        strays.push_back(nameOf(modal));
        if (pickNext) {
            pickNext = false;
            modal->accept();
        } else {
            modal->reject();
        }
    });
}

WindowWatch::~WindowWatch()
{
    qApp->removeEventFilter(this);
}

bool WindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    auto* form = qobject_cast<kit::TModuleForm*>(watched);
    // Only the first qualifying Show is handled, and returning false lets every event continue to
    // its target.
    if (event->type() != QEvent::Show || acted_ || !form || !form->isWindow())
        return false;
    acted_ = true;
    form_ = form;
    QTimer::singleShot(0, this, [this] {
        if (!form_)
            return;
        stray_.start();
        activate(form_);
        act_(form_);
        stray_.stop();
        // form_ is a QPointer, which turns null if Exit or close deletes the form; that is why it
        // is checked again before each step.
        if (form_ && form_->isVisible()) {
            if (auto* exit = form_->findChild<QPushButton*>("Exit_btn"); exit && exit->isEnabled())
                exit->click();
            if (form_ && form_->isVisible())
                form_->close();
        }
        // A window that neither Exit nor its close box closes is ended, so that the sweep goes on.
        if (form_ && form_->isVisible()) {
            stuck = true;
            if (auto* dialog = qobject_cast<QDialog*>(form_.data()))
                dialog->reject();
            else
                form_->hide();
        }
    });
    return false;
}

} // namespace tamdesk::test
