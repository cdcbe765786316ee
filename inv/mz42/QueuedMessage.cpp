/*
 * Queues a call on the context object, so the information dialog opens only after the current
 * event returns.
 */
#include "QueuedMessage.h"

#include "ui/Dialogs.h"

#include <QMetaObject>
#include <QObject>

namespace tamdesk::inv {

void tellLater(QObject* context, l10n::Text message)
{
    QMetaObject::invokeMethod(
        context, [message] { ui::messageDlg(message(), ui::DialogType::Information, {l10n::MsgButton::Ok}); },
        Qt::QueuedConnection);
}

} // namespace tamdesk::inv
