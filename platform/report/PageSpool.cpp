/*
 * Appends each page to the end of a temporary file and keeps the offset where it starts. Reading a
 * page seeks to its offset and reads it back, and replay() reads every page in turn for another
 * sink.
 */
#include "report/PageSpool.h"

#include <QDataStream>

#include <stdexcept>

namespace tamdesk::report {

PageSpool::PageSpool()
{
    // A spool that cannot open its file throws, so no spool exists without one.
    if (!file_.open())
        throw std::runtime_error("cannot create the page spool: " + file_.errorString().toStdString());
}

void PageSpool::page(Page&& page)
{
    // Reading a page moves the file position, so each new page first seeks back to the end.
    file_.seek(file_.size());
    offsets_.push_back(file_.pos());
    QDataStream out(&file_);
    out << page;
    if (out.status() != QDataStream::Ok)
        throw std::runtime_error("cannot write the page spool: " + file_.errorString().toStdString());
}

Page PageSpool::page(int number)
{
    if (number < 1 || number > pageCount())
        throw std::out_of_range("page number outside the spooled pages");
    file_.seek(offsets_[number - 1]);
    QDataStream in(&file_);
    Page page;
    in >> page;
    return page;
}

void PageSpool::replay(const ReportDefinition& report, PageSink& sink)
{
    sink.begin(report);
    for (int n = 1; n <= pageCount(); ++n) {
        // Cancellation is asked before each page, and a cancelled replay ends the other sink as
        // not completed.
        if (sink.cancelRequested()) {
            sink.end(false);
            return;
        }
        sink.page(page(n));
    }
    sink.end(true);
}

} // namespace tamdesk::report
