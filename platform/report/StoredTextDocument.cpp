#include "report/StoredTextDocument.h"

#include <QImage>

namespace tamdesk::report {

QVariant StoredTextDocument::loadResource(int type, const QUrl& name)
{
    // Never the base class: it would read a file named by the text, or ask a parent to.
    const QVariant stored = storedResource(name);
    if (type != QTextDocument::ImageResource)
        return stored;
    // Qt's image handler reads the file an image names by itself when the document gives it no
    // picture, so every image gets one here: the picture the text stores, or an empty one.
    QImage image = QImage::fromData(stored.toByteArray());
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image;
}

QVariant storedResource(const QUrl& name)
{
    if (name.scheme().compare(u"data", Qt::CaseInsensitive) != 0)
        return {};
    // data:[<type>][;base64],<payload>
    const QString path = name.path(QUrl::FullyDecoded);
    const qsizetype comma = path.indexOf(u',');
    if (comma < 0)
        return {};
    const QString payload = path.mid(comma + 1);
    if (QStringView(path).left(comma).endsWith(u";base64", Qt::CaseInsensitive))
        return QByteArray::fromBase64(payload.toLatin1());
    return payload.toUtf8();
}

} // namespace tamdesk::report
