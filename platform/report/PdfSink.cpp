#include "report/PdfSink.h"

#include "report/PaintedSink.h"
#include "report/ReportDefinition.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace tamdesk::report {

struct PdfSink::Open {
    explicit Open(const QString& fileName) : file(fileName), writer(&file), painted(writer) {}
    QSaveFile file;
    QPdfWriter writer;
    PaintedSink painted;
};

PdfSink::PdfSink(QString fileName) : fileName_(std::move(fileName)) {}

PdfSink::~PdfSink() = default;

void PdfSink::begin(const ReportDefinition& report)
{
    error_.clear();
    open_ = std::make_unique<Open>(fileName_);
    if (!open_->file.open(QIODevice::WriteOnly)) {
        error_ = open_->file.errorString();
        open_.reset();
        return;
    }
    open_->writer.setTitle(report.name);
    open_->writer.setCreator(QStringLiteral("Tamdesk"));
    open_->painted.begin(report);
}

void PdfSink::page(Page&& page)
{
    if (open_)
        open_->painted.page(std::move(page));
}

void PdfSink::end(bool completed)
{
    if (!open_)
        return;
    open_->painted.end(completed);
    if (completed) {
        if (!open_->file.commit())
            error_ = open_->file.errorString();
    } else {
        open_->file.cancelWriting();
    }
    open_.reset();
}

} // namespace tamdesk::report
