#pragma once
// A rich-text document that draws only what its own text carries. An image named in the text comes
// from a data: URL written in that text (or a resource added to the document), never from a file of
// the disk or the network: a report's or a template's rich text names no file of the machine that
// shows or prints it, so that printing cannot copy a file of the printing user into the output. An
// image it does not carry is drawn as nothing.
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace tamdesk::report {

class StoredTextDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// What a resource named in rich text holds when its name carries it (a data: URL: the bytes of its
// payload); nothing for any other name.
QVariant storedResource(const QUrl& name);

} // namespace tamdesk::report
