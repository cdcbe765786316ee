#pragma once
// OpenDocument spreadsheets (.ods) written directly. The rows stream to a work file beside the
// target as they are made; the styles (a handful of number and date formats and the column
// widths) are small and kept in memory. Closing writes the sheet's content (styles, columns, then
// the rows copied a block at a time) into a second work file and zips it with libzip, the
// "mimetype" entry first and stored, so a workbook of any length is written in flat memory. Cells
// are typed from the report's text (export/CellValue.h); text is always a string, never a formula.
#include "export/CellValue.h"
#include "export/ColumnWidths.h"
#include "export/Sinks.h"

#include <QByteArray>
#include <QFile>

#include <map>
#include <memory>

namespace tamdesk::exporting {

class OdsSink : public SpreadsheetSink {
public:
    explicit OdsSink(l10n::FormatSettings formats);
    ~OdsSink() override;

    void newDocument(const QString& path) override;
    void closeDocument() override;
    void discardDocument() noexcept override;
    void setCellValue(int row, int column, const QString& text) override;
    void setColumnsWidth() override;

private:
    void moveTo(int row, int column);
    const QByteArray& cellStyle(const QString& numberFormat);
    void write(const QByteArray& xml);
    void flushRows();
    QByteArray contentHead() const;
    void writeContent(QFile& content);

    CellReader cells_;
    QString path_;
    std::unique_ptr<QFile> rows_; // the sheet's rows, beside the target
    QByteArray rowsBuffer_;
    int row_ = 0;                 // the row being written, 0 before the first
    int column_ = 0;              // the last column written in it
    std::map<QString, QByteArray> cellStyles_; // display format -> cell style name
    QByteArray dataStyles_;
    ColumnWidths widths_;
    bool widthsSet_ = false;
};

} // namespace tamdesk::exporting
