#include "export/SinkFilter.h"

#include "l10n/Text.h"
#include "report/ReportDefinition.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>

namespace tamdesk::exporting {

namespace {

QString kindText(ErrorKind kind)
{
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
    QString message = kindText(kind) + QStringLiteral(" (") + productName + QStringLiteral(")");
    if (!reason.isEmpty())
        message += u'\n' + reason;
    return message;
}

// A fresh file of the temporary folder for a document opened in the desktop's application; it
// stays after the export, since the application reads it after we are done.
QString startTargetPath(const QString& extension)
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("tamdesk-export"));
    QDir().mkpath(folder);
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("report-XXXXXX.") + extension));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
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
    documentPath_ = target_.startTarget ? startTargetPath(extension_)
                                        : QFileInfo(target_.fileName).absoluteFilePath();
    if (documentPath_.isEmpty())
        throw ExportError(ErrorKind::Loading, productName_,
                          QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).path());
    const QFileInfo document(documentPath_);
    QTemporaryFile work(document.dir().filePath(QStringLiteral(".") + document.fileName() + QStringLiteral(".XXXXXX")));
    work.setAutoRemove(false);
    if (!work.open())
        throw ExportError(ErrorKind::Loading, productName_, document.path() + QStringLiteral(": ") + work.errorString());
    workPath_ = work.fileName();
    loaded_ = true;
    if (events.sinkCreated)
        events.sinkCreated(productName_);
}

void SinkFilter::start(const report::ReportDefinition& report)
{
    ExportFilterBase::start(report);
    if (!loaded_)
        throw ExportError(ErrorKind::NotLoaded, productName_, {});
    operation([&] { sink_.newDocument(workPath_); });
    documentOpen_ = true;
}

void SinkFilter::endPage()
{
    operation([&] { ExportFilterBase::endPage(); });
}

void SinkFilter::finish(bool completed)
{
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
        std::filesystem::rename(workPath_.toStdString(), documentPath_.toStdString());
        workPath_.clear();
    });
    if (target_.startTarget && openDocument)
        openDocument(documentPath_);
    ExportFilterBase::finish(true);
}

void SinkFilter::removeWorkFile() noexcept
{
    if (!workPath_.isEmpty()) {
        std::error_code ignored;
        std::filesystem::remove(workPath_.toStdString(), ignored);
        workPath_.clear();
    }
}

} // namespace tamdesk::exporting
