#pragma once
// The life of an export's document: loading the sink reserves a file beside the target (so a
// folder that cannot be written is found before the report runs), the document is written into
// that file, and a completed export renames it into place in one step. A cancelled or failed
// export removes it and leaves any earlier file of the target's name as it was. With "start
// target" the document is written to a fresh file of the user's own export folder and then opened
// with the desktop's application for its type.
//
// Every failure ends as one ExportError whose message names the product: "Cannot load sink
// object (Excel)", "Sink object has not been loaded (Excel)" or "Operation failed (Excel)", with
// the system's reason on a second line.
//
// The reserved file is named "." + the target's name + ".XXXXXX"; such files that an export killed
// before it finished left beside the target are removed at the next export of that name.
#include "export/ExportFilterBase.h"

#include <stdexcept>

namespace tamdesk::exporting {

enum class ErrorKind { Loading, NotLoaded, OperationFailed };

class ExportError : public std::runtime_error {
public:
    ExportError(ErrorKind kind, const QString& productName, const QString& reason);
    ErrorKind kind() const { return kind_; }

private:
    ErrorKind kind_;
};

struct ExportTarget {
    QString fileName;         // the file to write; unused with startTarget
    bool startTarget = false; // open the document in the desktop's application instead
};

class SinkFilter : public ExportFilterBase {
public:
    // `productName` names the product in messages ("Excel"), `extension` its files ("xlsx").
    SinkFilter(DocumentSink& sink, QString productName, QString extension, ExportTarget target,
               bool headerFooter, int firstPage, int lastPage);
    ~SinkFilter() override;

    const QString& productName() const { return productName_; }
    const ExportTarget& target() const { return target_; }
    // Where the document lands: the target file, or the temporary file opened with start target.
    const QString& documentPath() const { return documentPath_; }

    // Opens a finished document with start target on; the dialog gives the desktop's opener.
    std::function<void(const QString& path)> openDocument;

    // Reserves the document's file; ExportError (Loading) when it cannot be made.
    void loadSink();
    bool sinkLoaded() const { return loaded_; }

    void start(const report::ReportDefinition& report) override;
    void endPage() override;
    void finish(bool completed) override;

protected:
    // Runs a sink operation; any failure becomes ExportError (OperationFailed).
    template <class Operation>
    void operation(Operation&& op)
    {
        try {
            op();
        } catch (const ExportError&) {
            throw;
        } catch (const std::exception& e) {
            throw ExportError(ErrorKind::OperationFailed, productName_, QString::fromUtf8(e.what()));
        }
    }

private:
    void removeWorkFile() noexcept;
    void releaseWorkFile() noexcept;

    DocumentSink& sink_;
    QString productName_;
    QString extension_;
    ExportTarget target_;
    QString documentPath_;
    QString workPath_; // the reserved file the document is written into
    int workHold_ = -1; // keeps the reserved file locked, so that no other export takes it for left over
    bool loaded_ = false;
    bool documentOpen_ = false;
};

} // namespace tamdesk::exporting
