#pragma once
// The preview of a statement template as it stands, tags unfilled: each piece of text between page
// breaks starts a new page with its own formatting. The pieces are taken from the document as
// fragments, so the user's clipboard is never used.
#include "report/MemorySource.h"
#include "report/ReportDefinition.h"

#include <QStringList>

#include <memory>

class QTextDocument;

namespace tamdesk::gl {

// The pieces of the template between its page breaks (the markers left out), each as HTML.
QStringList templatePages(const QTextDocument& document);

// The report that prints one piece a page; nothing for an empty template.
struct TemplatePreview {
    report::MemorySource pages{{"Rnfoptmp_rtf"}};
    report::ReportDefinition report{"Trnfo_qrfrm"};
};
std::unique_ptr<TemplatePreview> templatePreview(const QTextDocument& document);

} // namespace tamdesk::gl
