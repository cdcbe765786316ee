#pragma once
// Writes the report's pages into a PDF file as they are laid out. The file appears only when the
// run completes and every byte of it was written: it is written beside its final name and renamed
// into place, so a cancelled or failed run (a full disk among others), or a report with nothing to
// print, leaves any earlier file of that name as it was. A symbolic link of that name is replaced,
// never followed.
//
// Pages are painted in chunks, each by one of a few painter threads into a small PDF of its own, and
// the chunks are merged into the file in page order as they are done; a bounded number of chunks is
// in flight, so memory stays flat however long the report. Pages are freed on the caller's thread,
// which made them.
#include "report/PageSink.h"

#include <QString>

#include <memory>

namespace tamdesk::files {
class AtomicFile;
}

namespace tamdesk::report {

class PdfSink : public PageSink {
public:
    explicit PdfSink(QString fileName);
    ~PdfSink() override;

    void begin(const ReportDefinition& report) override;
    void page(Page&& page) override;
    void end(bool completed) override;
    // A file that cannot be written, or pages that cannot be painted or merged, stop the run.
    bool cancelRequested() const override;
    // The reason the file could not be written; empty when it was (checked after end()).
    const QString& error() const { return error_; }

private:
    struct Open;
    void handOut();

    QString fileName_;
    std::unique_ptr<files::AtomicFile> file_;
    std::unique_ptr<Open> open_;
    QString error_;
};

} // namespace tamdesk::report
