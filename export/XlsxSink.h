#pragma once
// Excel workbooks (.xlsx) written with libxlsxwriter in its constant-memory mode: each row goes to
// disk as the next one starts, so a workbook of any length is written in flat memory. Cells are
// typed from the report's text (export/CellValue.h); text is always written as a string, never
// as a formula.
#include "export/CellValue.h"
#include "export/ColumnWidths.h"
#include "export/Sinks.h"

#include <map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tamdesk::exporting {

class XlsxSink : public SpreadsheetSink {
public:
    explicit XlsxSink(l10n::FormatSettings formats);
    ~XlsxSink() override;

    void newDocument(const QString& path) override;
    void closeDocument() override;
    void discardDocument() noexcept override;
    void setCellValue(int row, int column, const QString& text) override;
    void setColumnsWidth() override;

private:
    lxw_format* format(const QString& numberFormat);
    void check(int error, const char* what) const;

    CellReader cells_;
    QString path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::map<QString, lxw_format*> numberFormats_;
    ColumnWidths widths_;
};

} // namespace tamdesk::exporting
