#pragma once
// Rich-text documents (.rtf) written directly. The body streams to a work file beside the target
// as it is made; the page header and footer, the font table and the page set-up are small and
// kept in memory. Closing writes the document's head (fonts, paper, margins, header and footer)
// into the target and copies the body after it in blocks, so a document of any length is written
// in flat memory.
#include "export/SectionedText.h"
#include "export/Sinks.h"
#include "l10n/FormatSettings.h"

#include <QByteArray>
#include <QStringList>

namespace tamdesk::exporting {

class RtfSink : public WordProcessorSink {
public:
    explicit RtfSink(l10n::FormatSettings formats);
    ~RtfSink() override;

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
    int fontIndex(const QString& family);
    void startParagraph();
    QByteArray head() const;
    void writeDocument();

    l10n::FormatSettings formats_;
    QString path_;
    SectionedText text_;
    QStringList fonts_;           // the font table, by index
    QByteArray tabs_;             // the tab stops of the following paragraphs
    bool paragraphStarted_ = false;
    bool underline_ = false;      // of the current font
    QByteArray paperWidth_;       // twips; empty until the report gives its paper
    QByteArray paperHeight_;
    bool landscape_ = false;
    double margins_[4] = {1, 1, 1, 1}; // inches: left, right, top, bottom
};

} // namespace tamdesk::exporting
