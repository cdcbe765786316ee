#pragma once
// Where laid-out pages go, one at a time, as the layout produces them: a PDF file, a printer, the
// preview's spool, an export filter, or a counter. A sink never receives all pages at once.
#include "report/PageModel.h"

namespace tamdesk::report {

class ReportDefinition;

class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void begin(const ReportDefinition& report) {}
    virtual void page(Page&& page) = 0;
    // completed is false when the run was cancelled or failed: the sink discards what it made.
    virtual void end(bool completed) {}
    // Asked between bands: true stops the run.
    virtual bool cancelRequested() const { return false; }
};

} // namespace tamdesk::report
