#include "kit/FieldRefusal.h"

#include "ui/Guard.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tamdesk::kit {

namespace {
struct Refusal {
    bool underWay = false;
    QPointer<QWidget> field;
};
Refusal& refusal()
{
    static Refusal current;
    return current;
}
} // namespace

void refuseOnLeave(QWidget* field, std::function<void()> tell)
{
    if (refusal().underWay)
        return;
    refusal() = {true, field};
    QTimer::singleShot(0, qApp, [tell = std::move(tell)] {
        if (QWidget* back = refusal().field; back && back->isEnabled())
            back->setFocus(Qt::OtherFocusReason);
        refusal() = {};
        ui::guarded(tell);
    });
}

bool focusReturningPast(const QWidget* field)
{
    return refusal().underWay && refusal().field && refusal().field != field;
}

} // namespace tamdesk::kit
