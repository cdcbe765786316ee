#pragma once
// Feeds laid-out pages to an export filter, one call per page event, text and shape. Pictures are
// not exported; rich text goes out as its plain text.
#include "report/ExportFilter.h"
#include "report/PageSink.h"

namespace tamdesk::report {

class FilterSink : public PageSink {
public:
    explicit FilterSink(ExportFilter& filter) : filter_(filter) {}
    void begin(const ReportDefinition& report) override;
    void page(Page&& page) override;
    void end(bool completed) override;
    bool cancelRequested() const override { return filter_.cancelled(); }

private:
    ExportFilter& filter_;
    const ReportDefinition* report_ = nullptr;
};

} // namespace tamdesk::report
