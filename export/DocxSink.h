#pragma once
// Word documents (.docx, Office Open XML) written directly: the body streams to a file beside the
// target as it is made (a paragraph at a time), the page header and footer and the small package
// parts are kept in memory, and the package is zipped with libzip when the document closes. So a
// document of any length is written in flat memory.
#include "export/SectionedText.h"
#include "export/Sinks.h"
#include "l10n/FormatSettings.h"

#include <QByteArray>

namespace tamdesk::exporting {

class DocxSink : public WordProcessorSink {
public:
    explicit DocxSink(l10n::FormatSettings formats);
    ~DocxSink() override;

    void newDocument(const QString& path) override;
    void closeDocument() override;
    void discardDocument() noexcept override;

    void setPaperFormat(const report::PageSetup& page) override;
    void setMargins(double left, double right, double top, double bottom) override;
    void startSection(DocSection section) override;
    void initCurrentFont() override;
    void exportText(const QString& text, const report::FontSpec* font) override;
    void clearTabs() override;
    void setTabs(const TabSet& tabs) override;
    void insertPageBreak() override;
    void exportSysData(report::SystemData kind) override;
    void exportShape(const PageElem& shape) override;

private:
    void setFont(const report::FontSpec& font);
    void addRun(const QByteArray& content);
    void endParagraph();
    void writeEndedParagraph();
    QByteArray sectionProperties() const;
    void writePackage();

    l10n::FormatSettings formats_;
    QString path_;
    SectionedText text_;
    QByteArray paragraph_;          // runs of the paragraph being made
    QByteArray ended_;              // the last paragraph ended, kept back so a page break can end it
    QByteArray tabs_;               // the tab stops of the paragraph being made
    QByteArray runProperties_;      // of the current font
    QByteArray pageSize_;
    double margins_[4] = {1, 1, 1, 1}; // inches: left, right, top, bottom
};

} // namespace tamdesk::exporting
