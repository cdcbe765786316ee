/*
 * Carries an export's document from a reserved file to its final name. loadSink picks the path
 * (the target file, or a fresh file in a private runtime folder for start target), clears
 * left-overs and reserves a work file beside it. start then opens the sink's document in that work
 * file, page output runs through the base class, and finish either closes the document and renames
 * it into place or discards it and removes the work file. Sink failures pass through operation and
 * come out as ExportError. loadSink must succeed before start, or start throws NotLoaded.
 */
#include "export/SinkFilter.h"

#include "core/AtomicFile.h"
#include "core/PrivateFolder.h"
#include "l10n/Text.h"
#include "report/ReportDefinition.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace tamdesk::exporting {

namespace {

QString kindText(ErrorKind kind)
{
    // OperationFailed, and any value not listed, falls through to the generic text.
    switch (kind) {
    case ErrorKind::Loading:
        return l10n::text("Cannot load sink object", "Impossible de charger l'objet récepteur");
    case ErrorKind::NotLoaded:
        return l10n::text("Sink object has not been loaded", "L'objet récepteur n'a pas été chargé");
    case ErrorKind::OperationFailed:
        break;
    }
    return l10n::text("Operation failed", "L'opération a échoué");
}

QString errorMessage(ErrorKind kind, const QString& productName, const QString& reason)
{
    // The kind text comes first, then the product in brackets, then the reason on its own line
    // when there is one.
    QString message = kindText(kind) + QStringLiteral(" (") + productName + QStringLiteral(")");
    if (!reason.isEmpty())
        message += u'\n' + reason;
    return message;
}

// A fresh file of the user's own export folder for a document opened in the desktop's
// application; it stays after the export, since the application reads it after we are done. The
// folder is the user's alone, so no other user can read the document or plant a name in its way.
QString startTargetPath(const QString& extension, QString& error)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime location the reason is the system's "no such file" text, and loadSink
    // throws a Loading error.
    if (runtime.isEmpty()) {
        error = qt_error_string(ENOENT);
        return {};
    }
    const QString folder = QDir(runtime).filePath(QStringLiteral("tamdesk-export"));
    if (const auto failed = files::makePrivateFolder(folder)) {
        error = folder + QStringLiteral(": ") + *failed;
        return {};
    }
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("report-XXXXXX.") + extension));
    // The file is kept when the QTemporaryFile object closes it; its unique name is what is
    // returned, and the finished work file is later renamed over it.
    file.setAutoRemove(false);
    if (!file.open()) {
        error = folder + QStringLiteral(": ") + file.errorString();
        return {};
    }
    return file.fileName();
}

} // namespace

ExportError::ExportError(ErrorKind kind, const QString& productName, const QString& reason)
    : std::runtime_error(errorMessage(kind, productName, reason).toStdString()), kind_(kind)
{
}

SinkFilter::SinkFilter(DocumentSink& sink, QString productName, QString extension, ExportTarget target,
                       bool headerFooter, int firstPage, int lastPage)
    : ExportFilterBase(headerFooter, firstPage, lastPage), sink_(sink), productName_(std::move(productName)),
      extension_(std::move(extension)), target_(std::move(target))
{
}

SinkFilter::~SinkFilter()
{
    if (documentOpen_)
        sink_.discardDocument();
    removeWorkFile();
}

void SinkFilter::loadSink()
{
    QString error;
    // A relative target is made absolute, so the work file and the final rename use the full path.
    documentPath_ = target_.startTarget ? startTargetPath(extension_, error)
                                        : QFileInfo(target_.fileName).absoluteFilePath();
    if (documentPath_.isEmpty())
        throw ExportError(ErrorKind::Loading, productName_, error);
    // What an export of this name that was killed left beside the target goes first.
    files::removeLeftWorkFiles(documentPath_);
    // The document takes the user's umask, as any document saved under a chosen name.
    const files::WorkFile work = files::createWorkFile(documentPath_, files::Access::Document);
    // An empty work path signals failure; the message names the target's folder with the reason.
    if (work.path.isEmpty())
        throw ExportError(ErrorKind::Loading, productName_, QFileInfo(documentPath_).path() + QStringLiteral(": ") + work.error);
    workPath_ = work.path;
    workHold_ = work.descriptor;
    loaded_ = true;
    // The event fires only once the work file is reserved.
    if (events.sinkCreated)
        events.sinkCreated(productName_);
}

void SinkFilter::start(const report::ReportDefinition& report)
{
    ExportFilterBase::start(report);
    // The base start runs before the loaded check. documentOpen_ is set only after newDocument
    // returns.
    if (!loaded_)
        throw ExportError(ErrorKind::NotLoaded, productName_, {});
    operation([&] { sink_.newDocument(workPath_); });
    documentOpen_ = true;
}

void SinkFilter::endPage()
{
    // Page output is wrapped so a sink failure while writing a page becomes an OperationFailed
    // error.
    operation([&] { ExportFilterBase::endPage(); });
}

void SinkFilter::finish(bool completed)
{
    // A cancelled export is discarded even if it reports completion. documentOpen_ is cleared
    // first so the destructor does not discard a second time.
    if (!completed || cancelled()) {
        documentOpen_ = false;
        sink_.discardDocument();
        removeWorkFile();
        ExportFilterBase::finish(false);
        return;
    }
    operation([&] {
        documentOpen_ = false;
        sink_.closeDocument();
        // std::filesystem::rename replaces an existing target in one step. If it throws, workPath_
        // is still set, so removeWorkFile in the destructor deletes the work file. Once the rename
        // succeeds, workPath_ is cleared so the document is no longer taken for a work file.
        std::filesystem::rename(workPath_.toStdString(), documentPath_.toStdString());
        workPath_.clear();
        releaseWorkFile();
    });
    // The opener runs only after the rename, so it sees the complete document, and only when start
    // target is on and an opener is set.
    if (target_.startTarget && openDocument)
        openDocument(documentPath_);
    ExportFilterBase::finish(true);
}

void SinkFilter::removeWorkFile() noexcept
{
    if (!workPath_.isEmpty()) {
        std::error_code ignored;
        // The error_code form never throws, so the noexcept holds; a failed removal is ignored.
        std::filesystem::remove(workPath_.toStdString(), ignored);
        workPath_.clear();
    }
    releaseWorkFile();
}

void SinkFilter::releaseWorkFile() noexcept
{
    // -1 means no descriptor is held, so releasing twice closes nothing twice.
    if (workHold_ >= 0)
        ::close(workHold_);
    workHold_ = -1;
}

} // namespace tamdesk::exporting
