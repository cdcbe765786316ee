#include "report/PdfSink.h"

#include "report/PaintedSink.h"
#include "report/ReportDefinition.h"

#include "core/AtomicFile.h"

#include <QPdfWriter>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tamdesk::report {

namespace {
// Pages waiting for the painter; a few are enough to keep layout and painting both busy.
constexpr std::size_t queueLimit = 4;
} // namespace

// The file's writer, and the thread that paints pages into it while the layout goes on with the
// next ones: the PDF writer's own work (glyph output and compression) then overlaps layout.
struct PdfSink::Open {
    explicit Open(QIODevice& file) : writer(&file), painted(writer) {}

    void paintQueued()
    {
        for (;;) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return !queue.empty() || closing; });
            if (queue.empty())
                break;
            Page page = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            changed.notify_all();
            try {
                painted.page(std::move(page));
            } catch (const std::exception& e) {
                std::lock_guard failed(mutex);
                failure = QString::fromUtf8(e.what());
            }
        }
        painted.end(true);
    }

    QPdfWriter writer;
    PaintedSink painted;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Page> queue;
    bool closing = false;
    QString failure;
    std::thread painter;
};

PdfSink::PdfSink(QString fileName) : fileName_(std::move(fileName)) {}

PdfSink::~PdfSink()
{
    end(false);
}

void PdfSink::begin(const ReportDefinition& report)
{
    error_.clear();
    file_ = std::make_unique<files::AtomicFile>(fileName_, files::Access::Document);
    if (!file_->open()) {
        error_ = file_->error();
        file_.reset();
        return;
    }
    open_ = std::make_unique<Open>(file_->device());
    open_->writer.setTitle(report.name);
    open_->writer.setCreator(QStringLiteral("Tamdesk"));
    open_->painted.begin(report);
    open_->painter = std::thread([open = open_.get()] { open->paintQueued(); });
}

void PdfSink::page(Page&& page)
{
    if (!open_)
        return;
    std::unique_lock lock(open_->mutex);
    open_->changed.wait(lock, [this] { return open_->queue.size() < queueLimit; });
    if (!open_->failure.isEmpty()) {
        error_ = open_->failure;
        return;
    }
    open_->queue.push_back(std::move(page));
    lock.unlock();
    open_->changed.notify_all();
}

void PdfSink::end(bool completed)
{
    if (!open_)
        return;
    {
        std::lock_guard lock(open_->mutex);
        open_->closing = true;
        if (!completed)
            open_->queue.clear();
    }
    open_->changed.notify_all();
    open_->painter.join();
    if (!open_->failure.isEmpty())
        error_ = open_->failure;
    open_.reset();
    if (completed && error_.isEmpty()) {
        if (!file_->commit())
            error_ = file_->error();
    } else {
        file_->discard();
    }
    file_.reset();
}

} // namespace tamdesk::report
