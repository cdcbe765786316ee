#pragma once
// SectionedText: what a word-processor sink has written, kept by section. The page header and
// footer are small and stay in memory; the body is streamed to a work file beside the target in
// blocks, so a report of any length never sits in memory whole. The work file goes with the object
// (or with discard()).
#include "export/Sinks.h"

#include <QByteArray>
#include <QFile>

#include <memory>

namespace tamdesk::exporting {

class SectionedText {
public:
    // Starts anew: a fresh work file beside `target`, no header or footer, the body's section.
    void open(const QString& target);
    void setSection(DocSection section) { section_ = section; }
    void write(const QByteArray& bytes);
    // Writes out what is buffered and flushes the work file, ready to be read from its start.
    void finish();
    void discard() noexcept;

    const QByteArray& header() const { return header_; }
    const QByteArray& footer() const { return footer_; }
    QFile& body() { return *body_; }

private:
    void flushBuffer();

    std::unique_ptr<QFile> body_;
    QByteArray buffer_;
    QByteArray header_;
    QByteArray footer_;
    DocSection section_ = DocSection::Body;
};

} // namespace tamdesk::exporting
