/*
 * Builds the fixed list of export products offered by the dialog: two word-processor formats and
 * two spreadsheet formats, each a name, extension and MIME type paired with a factory. Calling a
 * product's makeFilter makes a fresh sink and wraps it in its family's filter, so each export gets
 * its own sink. The list is built on the first call and kept for the program's life.
 */
#include "export/Products.h"

#include "export/DocxSink.h"
#include "export/OdsSink.h"
#include "export/RtfSink.h"
#include "export/XlsxSink.h"
#include "l10n/LanguageManager.h"

namespace tamdesk::exporting {

namespace {

Product wordProcessor(QString name, QString extension, QString mimeType,
                      std::function<std::unique_ptr<WordProcessorSink>()> makeSink)
{
    Product product{name, extension, mimeType, Family::WordProcessor, {}};
    // The lambda holds its own copies of the name, extension and sink factory, so it stays usable
    // after this function returns. The band set and band spacing in the options are not passed on;
    // only the spreadsheet filter takes them.
    product.makeFilter = [name, extension, makeSink](const FilterOptions& options) -> std::unique_ptr<SinkFilter> {
        return std::make_unique<WordProcessorFilter>(makeSink(), name, extension, options.target, true,
                                                     options.firstPage, options.lastPage, false);
    };
    return product;
}

Product spreadsheet(QString name, QString extension, QString mimeType,
                    std::function<std::unique_ptr<SpreadsheetSink>()> makeSink)
{
    Product product{name, extension, mimeType, Family::Spreadsheet, {}};
    // The sink factory runs only here, when a filter is made, so l10n::formatsInForce() is read at
    // each export and not when the list is built.
    product.makeFilter = [name, extension, makeSink](const FilterOptions& options) -> std::unique_ptr<SinkFilter> {
        return std::make_unique<SpreadsheetFilter>(makeSink(), name, extension, options.target, options.firstPage,
                                                   options.lastPage, options.bands, options.spaceBands);
    };
    return product;
}

} // namespace

const std::vector<Product>& products()
{
    // A function-local static is built once, on first use, and C++ makes that first build
    // thread-safe; the order here is the order of the dialog's list.
    static const std::vector<Product> list{
        wordProcessor(QStringLiteral("WordPerfect"), QStringLiteral("rtf"), QStringLiteral("application/rtf"),
                      [] { return std::make_unique<RtfSink>(l10n::formatsInForce()); }),
        spreadsheet(QStringLiteral("Quattro Pro"), QStringLiteral("ods"),
                    QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
                    [] { return std::make_unique<OdsSink>(l10n::formatsInForce()); }),
        wordProcessor(QStringLiteral("Word"), QStringLiteral("docx"),
                      QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
                      [] { return std::make_unique<DocxSink>(l10n::formatsInForce()); }),
        spreadsheet(QStringLiteral("Excel"), QStringLiteral("xlsx"),
                    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
                    [] { return std::make_unique<XlsxSink>(l10n::formatsInForce()); }),
    };
    return list;
}

} // namespace tamdesk::exporting
