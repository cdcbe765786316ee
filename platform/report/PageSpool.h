#pragma once
// Keeps a run's pages in a temporary file so that the preview can go back to any page without
// holding them all in memory; only the offset of each page stays in memory.
#include "report/PageSink.h"

#include <QTemporaryFile>

#include <vector>

namespace tamdesk::report {

class PageSpool : public PageSink {
public:
    PageSpool();

    void page(Page&& page) override;

    int pageCount() const { return int(offsets_.size()); }
    // Page number n, 1-based.
    Page page(int number);
    // Hands every spooled page, in order, to another sink (printing from the preview).
    void replay(const ReportDefinition& report, PageSink& sink);

private:
    QTemporaryFile file_;
    std::vector<qint64> offsets_;
};

} // namespace tamdesk::report
