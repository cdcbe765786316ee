/*
 * Wraps the text in MIME data handed to a QDrag parented to the source, then blocks in the drag's
 * own loop until the drag ends.
 */
#include "kit/TextDrag.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace tamdesk::kit {

void dragText(QWidget* source, const QString& text)
{
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setText(text);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

} // namespace tamdesk::kit
