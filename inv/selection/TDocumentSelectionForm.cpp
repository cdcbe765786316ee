/*
 * Gives the invoicing report forms a document-type radio group and From/To pairs of code fields,
 * and stores each pair with its check mode. When the template asks for the report, buildReport
 * first checks the pairs in the order they were added and only then calls the module's
 * buildSelectedReport. A pair whose From comes after its To is cleared, its From edit gets the
 * focus, and the action ends silently. Lookups on document lists are limited to the type that is
 * checked at the time of the lookup.
 */
#include "TDocumentSelectionForm.h"

#include "inv/documents/DocumentRecords.h"

#include "kit/core/CodeRange.h"
#include "ui/SilentAbort.h"

#include <QLineEdit>
#include <QRadioButton>

namespace tamdesk::inv {

namespace {

// The field sizes of the document tables and the product file.
int maxLengthOf(outside::CodeList list)
{
    // Line codes allow 3 characters, item codes 18, and every other list 10.
    switch (list) {
    case outside::CodeList::ProductLine: return 3;
    case outside::CodeList::ProductItem: return 18;
    default: return 10;
    }
}

} // namespace

TDocumentSelectionForm::TDocumentSelectionForm(kit::ModuleInstance& module, const char* objectName, const Frame& frame) :
    TReportModuleForm(module, objectName, frame)
{
}

std::vector<QRadioButton*> TDocumentSelectionForm::addDocumentTypes(const char* name, l10n::Text title,
                                                                   std::initializer_list<l10n::Text> choices)
{
    types_ = addRadioGroup(name, title, choices);
    return types_;
}

std::string TDocumentSelectionForm::documentType() const
{
    // A position in the group maps to a type: the first item is invoice, the second order, the
    // third quote.
    const DocumentType types[] = {DocumentType::Invoice, DocumentType::Order, DocumentType::Quote};
    // Bounded by both sizes, so a group with fewer than three items, or more, never reads past
    // either array.
    for (std::size_t n = 0; n < types_.size() && n < std::size(types); ++n)
        if (types_[n]->isChecked())
            return documentTypeCode(types[n]);
    // With no group, or no item checked, the type falls back to invoice.
    return documentTypeCode(DocumentType::Invoice);
}

TDocumentSelectionForm::Range TDocumentSelectionForm::addRange(outside::CodeList list, RangeEdit from, RangeEdit to,
                                                               RangeCheck check)
{
    std::function<std::string()> listedType;
    // The lambda calls documentType() on each lookup, so it follows any later change of the radio
    // group.
    if (list == outside::CodeList::Document)
        listedType = [this] { return documentType(); };
    Range range{outside::addCodeField(*this, list, from.name, from.label, from.buttonName, true, listedType),
                outside::addCodeField(*this, list, to.name, to.label, to.buttonName, true, listedType)};
    for (QLineEdit* edit : {range.from, range.to})
        edit->setMaxLength(maxLengthOf(list));
    ranges_.push_back({range, check});
    return range;
}

void TDocumentSelectionForm::checkRanges()
{
    for (const CheckedRange& range : ranges_) {
        if (range.check == RangeCheck::None)
            continue;
        QString from = range.edits.from->text();
        QString to = range.edits.to->text();
        // Trimmed pairs compare without the outer blanks, so " 5" to "10 " compares "5" with "10".
        if (range.check == RangeCheck::Trimmed) {
            from = from.trimmed();
            to = to.trimmed();
        }
        // A pair that isInverted does not flag passes the check, for example one whose To is
        // empty.
        if (!kitcore::isInverted(from, to))
            continue;
        range.edits.from->clear();
        range.edits.to->clear();
        range.edits.from->setFocus();
        // SilentAbort ends Print, Preview or Export with no message, and the pairs after this one
        // are not checked.
        throw ui::SilentAbort();
    }
}

std::unique_ptr<reportform::ReportDocument> TDocumentSelectionForm::buildReport()
{
    // The check runs before the build, so an inverted pair never reaches the module's report.
    checkRanges();
    return buildSelectedReport();
}

} // namespace tamdesk::inv
