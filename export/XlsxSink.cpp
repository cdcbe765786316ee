/*
 * Implements the xlsx sink on libxlsxwriter. newDocument opens a workbook with one worksheet.
 * setCellValue types each text with CellReader and writes it as a string, a number or a date, with
 * number formats cached per workbook. ColumnWidths records the printed text of each cell, and
 * setColumnsWidth applies the recorded widths. Library error codes become runtime_error through
 * check. closeDocument saves; discardDocument closes and deletes the file, and the destructor
 * calls it, so a sink dropped without closeDocument leaves no file.
 */
#include "export/XlsxSink.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <stdexcept>

namespace tamdesk::exporting {

XlsxSink::XlsxSink(l10n::FormatSettings formats) : cells_(std::move(formats)) {}

XlsxSink::~XlsxSink()
{
    discardDocument();
}

void XlsxSink::check(int error, const char* what) const
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(lxw_error(error)));
}

void XlsxSink::newDocument(const QString& path)
{
    path_ = path;
    // Rows wait on disk beside the target, not in a temporary folder that may be memory.
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter keeps only the current row, so rows must arrive in
    // ascending order as the SpreadsheetSink contract requires; zip64 lets the file grow past 4
    // GB.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    options.use_zip64 = LXW_TRUE;
    workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!workbook_)
        throw std::runtime_error("cannot create the workbook");
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_)
        throw std::runtime_error("cannot add a worksheet");
}

lxw_format* XlsxSink::format(const QString& numberFormat)
{
    // One format object per distinct number-format string, created on first use and reused for
    // every later cell with that string.
    auto [at, added] = numberFormats_.try_emplace(numberFormat, nullptr);
    if (added) {
        at->second = workbook_add_format(workbook_);
        format_set_num_format(at->second, numberFormat.toUtf8().constData());
    }
    return at->second;
}

void XlsxSink::setCellValue(int row, int column, const QString& text)
{
    const CellValue cell = cells_.read(text);
    // The filter's 1-based row and column become libxlsxwriter's 0-based ones.
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    switch (cell.kind) {
    case CellValue::Kind::Empty:
        // Empty cells write nothing and do not count towards column width.
        return;
    case CellValue::Kind::Text:
        check(worksheet_write_string(sheet_, r, c, text.toUtf8().constData(), nullptr), "text cell");
        break;
    case CellValue::Kind::Number:
        check(worksheet_write_number(sheet_, r, c, cell.number, format(cell.format)), "number cell");
        break;
    case CellValue::Kind::Date: {
        // Dates carry no time of day.
        lxw_datetime date{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0};
        check(worksheet_write_datetime(sheet_, r, c, &date, format(cell.format)), "date cell");
        break;
    }
    }
    // The width is taken from the printed text, whatever type the cell was written as.
    widths_.fit(column, text);
}

void XlsxSink::setColumnsWidth()
{
    for (int c = 0; c < widths_.columnCount(); ++c)
        if (widths_.characters(c) > 0)
            check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), widths_.characters(c), nullptr),
                  "column width");
}

void XlsxSink::closeDocument()
{
    // The members are cleared before closing, so if the save throws, discardDocument finds no
    // workbook and does not close it a second time.
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    sheet_ = nullptr;
    // Format pointers belong to the closed workbook and must not be reused in the next document.
    numberFormats_.clear();
    check(workbook_close(workbook), "saving the workbook");
}

void XlsxSink::discardDocument() noexcept
{
    if (!workbook_)
        return;
    // Closing frees the workbook and its row files; what it wrote is dropped with the file.
    workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    numberFormats_.clear();
    // The partial file at the path is deleted.
    QFile::remove(path_);
}

} // namespace tamdesk::exporting
