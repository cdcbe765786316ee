#include "report/PdfSink.h"

#include "report/Messages.h"
#include "report/PaintedSink.h"
#include "report/PdfMerge.h"
#include "report/ReportDefinition.h"

#include "core/AtomicFile.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tamdesk::report {

namespace {
// Pages painted into one chunk: each chunk embeds its own subsets of the fonts it uses (about
// 14 KB), so a longer chunk makes a smaller file but keeps more pages in memory (some 80 KB for a
// page of the general ledger).
constexpr std::size_t chunkPages = 32;

// Every core but the layout's paints, up to four: a painter paints a page in about the time the
// layout takes to lay one out, so more would only hold more pages in flight.
std::size_t painterCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::min(4u, cores > 1 ? cores - 1 : 1);
}

// The PDF writer takes its page and compression buffers from the painting thread's heap and frees
// them after every page; the process keeps freed memory for the next page (see PaintedSink). With a
// few painters taking turns, what they keep adds up, so freed memory is given back every 32nd chunk
// painted (about 1,000 pages) and once the painters are done, which keeps the process's peak within
// a few megabytes of where it was. Each time costs the system unmapping the pages and flushing every
// core's address cache, then the painters and the layout faulting the same pages in again: after
// every chunk that was a third of the report's processor time, after every eighth still a sixth.
constexpr int chunksBetweenGivingBack = 32;

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

struct Chunk {
    int index;
    std::vector<Page> pages;
};

// One chunk's pages as a whole PDF, painted as a single writer paints them; stops early when the
// run is given up. The file is written into storage of `expectedSize` bytes made at once (the size of
// the painter's chunk before, a little more), rather than grown again and again as it is written.
QByteArray paintChunk(const std::vector<Page>& pages, const QPageLayout& layout, const QString& title,
                      const std::atomic<bool>& stop, qsizetype expectedSize)
{
    QByteArray bytes;
    bytes.reserve(expectedSize);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tamdesk"));
        PaintedSink painted(writer);
        painted.begin(layout);
        for (const Page& page : pages) {
            if (stop)
                break;
            painted.paint(page);
        }
        painted.end(!stop);
    }
    buffer.close();
    return bytes;
}
} // namespace

// The painter threads, the chunks between them and the merge into the file.
struct PdfSink::Open {
    Open(QIODevice& file, QPageLayout pageLayout, QString reportTitle) :
        merge(file), layout(std::move(pageLayout)), title(std::move(reportTitle)), painters(painterCount())
    {
        for (std::thread& painter : painters)
            painter = std::thread([this] { paintChunks(); });
    }

    // Chunks handed out and not yet merged: one waiting for each painter that finishes.
    std::size_t chunksInFlightLimit() const { return painters.size() + 1; }

    void paintChunks()
    {
        std::unique_lock lock(mutex);
        qsizetype lastChunkSize = 0;
        for (;;) {
            changed.wait(lock, [this] { return !waiting.empty() || closing || failed; });
            if (waiting.empty() || failed)
                return;
            Chunk chunk = std::move(waiting.front());
            waiting.pop_front();
            lock.unlock();
            QByteArray chunkPdf;
            std::optional<QString> paintFailure;
            try {
                chunkPdf = paintChunk(chunk.pages, layout, title, stop, lastChunkSize + lastChunkSize / 8);
                lastChunkSize = chunkPdf.size();
            } catch (const std::exception& e) {
                paintFailure = QString::fromUtf8(e.what());
            }
            if (++chunksPainted % chunksBetweenGivingBack == 0)
                giveBackFreedMemory();
            lock.lock();
            toFree.push_back(std::move(chunk.pages));
            if (paintFailure)
                fail(*paintFailure);
            else
                painted.emplace(chunk.index, std::move(chunkPdf));
            mergeInOrder(lock);
        }
    }

    // Appends the chunks that are next in page order: one thread at a time, without the lock while
    // it copies a chunk.
    void mergeInOrder(std::unique_lock<std::mutex>& lock)
    {
        while (!merging && !failed && !stop) {
            const auto next = painted.find(merged);
            if (next == painted.end())
                break;
            const QByteArray chunkPdf = std::move(next->second);
            painted.erase(next);
            merging = true;
            lock.unlock();
            bool appended = true;
            try {
                merge.append(chunkPdf);
            } catch (const pdf::PdfError&) {
                appended = false;
            }
            lock.lock();
            merging = false;
            if (appended)
                ++merged;
            else
                fail(pagesNotAssembledReason());
        }
        changed.notify_all();
    }

    void fail(const QString& reason)
    {
        if (failure.isEmpty())
            failure = reason;
        failed = true;
        stop = true;
        changed.notify_all();
    }

    pdf::PdfMerge merge;
    const QPageLayout layout;
    const QString title;
    std::vector<Page> gathering; // the next chunk's pages, on the caller's thread
    int chunksHandedOut = 0;
    std::atomic<int> chunksPainted = 0;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Chunk> waiting;
    std::map<int, QByteArray> painted; // by chunk index, until merged
    int merged = 0;
    bool merging = false;
    std::vector<std::vector<Page>> toFree; // painted pages, for the caller's thread to free
    bool closing = false;
    std::atomic<bool> stop = false;
    std::atomic<bool> failed = false;
    QString failure;
    std::vector<std::thread> painters;
};

PdfSink::PdfSink(QString fileName) : fileName_(std::move(fileName)) {}

PdfSink::~PdfSink()
{
    end(false);
}

bool PdfSink::cancelRequested() const
{
    return !error_.isEmpty() || (open_ && open_->failed);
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
    open_ = std::make_unique<Open>(file_->device(), report.page.pageLayout(), report.name);
}

void PdfSink::page(Page&& page)
{
    if (!open_)
        return;
    open_->gathering.push_back(std::move(page));
    if (open_->gathering.size() == chunkPages)
        handOut();
}

void PdfSink::handOut()
{
    std::vector<std::vector<Page>> paintedPages;
    {
        std::unique_lock lock(open_->mutex);
        open_->changed.wait(lock, [this] {
            return open_->chunksHandedOut - open_->merged < int(open_->chunksInFlightLimit()) || open_->failed;
        });
        if (open_->failed) {
            error_ = open_->failure;
        } else {
            open_->waiting.push_back(Chunk{open_->chunksHandedOut++, std::move(open_->gathering)});
            open_->changed.notify_all();
        }
        paintedPages.swap(open_->toFree);
    }
    open_->gathering.clear();
}

void PdfSink::end(bool completed)
{
    if (!open_)
        return;
    if (completed && error_.isEmpty() && !open_->gathering.empty())
        handOut();
    {
        std::lock_guard lock(open_->mutex);
        open_->closing = true;
        if (!completed)
            open_->stop = true;
    }
    open_->changed.notify_all();
    for (std::thread& painter : open_->painters)
        painter.join();
    if (open_->failed) {
        error_ = open_->failure;
    } else if (completed && error_.isEmpty()) {
        try {
            open_->merge.finish();
        } catch (const pdf::PdfError&) {
            error_ = pagesNotAssembledReason();
        }
    }
    open_.reset();
    giveBackFreedMemory();
    if (completed && error_.isEmpty()) {
        if (!file_->commit())
            error_ = file_->error();
    } else {
        file_->discard();
    }
    file_.reset();
}

} // namespace tamdesk::report
