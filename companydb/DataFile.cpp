/*
 * Turns the text of a default-data file into a table name, column names and rows of text, and
 * gathers a folder's files into DataFile values. CsvReader walks the text once, keeping a byte
 * position and a line count, and hands parseDataFile one record at a time with the line where it
 * began. parseDataFile reshapes a .record file into a header and one row, strips the "@file"
 * marks, checks every row against the header and reads indirect values through the caller's
 * FileReader, which defaultData points at the data file's own folder.
 */
#include "companydb/DataFile.h"

#include "companydb/DataFiles.h"

#include <algorithm>

namespace tamdesk::companydb {

namespace {

class CsvReader {
public:
    CsvReader(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    // The next record's values; false at the end of the text. Blank and comment lines are skipped.
    bool next(std::vector<std::string>& values)
    {
        values.clear();
        // This loop runs only between records, so "#" counts as a comment only at the start of a
        // line; the comment is skipped up to its newline, which the next pass counts. A lone "\r"
        // is skipped without counting a line.
        while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '#')) {
            if (text_[pos_] == '#')
                pos_ = std::min(text_.find('\n', pos_), text_.size());
            else
                lineAt(pos_++);
        }
        if (pos_ >= text_.size())
            return false;
        // Errors found anywhere in a record, even inside a quoted value that spans lines, report
        // the line the record began on.
        recordLine_ = line_;
        for (;;) {
            values.push_back(field());
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '\r')
                ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n')
                lineAt(pos_++);
            else if (pos_ < text_.size())
                fail(recordLine_, "unexpected character after a quoted value");
            return true;
        }
    }

    [[noreturn]] void fail(int line, const std::string& message) const
    {
        throw DataFileError(std::string(source_) + ":" + std::to_string(line) + ": " + message);
    }

    int recordLine() const { return recordLine_; }

private:
    void lineAt(std::size_t at)
    {
        if (text_[at] == '\n')
            ++line_;
    }

    std::string field()
    {
        std::string value;
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size())
                    fail(recordLine_, "a quoted value is not closed");
                const char c = text_[pos_++];
                if (c == '"') {
                    // Two quotes inside a quoted value stand for one: "say ""hi""" yields say
                    // "hi".
                    if (pos_ < text_.size() && text_[pos_] == '"') {
                        value += '"';
                        ++pos_;
                        continue;
                    }
                    return value;
                }
                if (c == '\n')
                    ++line_;
                // Carriage returns inside a quoted value are dropped, so a CRLF break inside it
                // becomes a plain newline.
                if (c != '\r')
                    value += c;
            }
        }
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') {
            if (text_[pos_] == '"')
                fail(recordLine_, "a quote inside an unquoted value");
            value += text_[pos_++];
        }
        return value;
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int recordLine_ = 1;
};

} // namespace

DataFile parseDataFile(std::string_view text, std::string_view source, const FileReader& readFile)
{
    constexpr std::string_view fileMark = "@file";
    // With no "/", find_last_of gives npos and npos + 1 wraps to 0, so the whole source is the
    // name; the table is the name up to its last dot, so "en/glm.csv" gives table "glm".
    const std::string_view name = source.substr(source.find_last_of('/') + 1);
    const bool isRecord = name.ends_with(".record");
    DataFile file;
    file.table = std::string(name.substr(0, name.find_last_of('.')));

    CsvReader reader(text, source);
    std::vector<std::string> values;
    std::vector<std::vector<std::string>> records;
    std::vector<int> lines;
    while (reader.next(values)) {
        records.push_back(values);
        lines.push_back(reader.recordLine());
    }

    // A record file lists one row as "field,value" lines; turn it into a header and one row.
    if (isRecord && !records.empty()) {
        std::vector<std::string> row;
        // Every line must hold exactly two values, and line i becomes column i: "Comp_Name,Acme"
        // adds column Comp_Name with the value Acme.
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].size() != 2)
                reader.fail(lines[i], "a record line holds a field name and a value");
            file.columns.push_back(records[i][0]);
            row.push_back(records[i][1]);
        }
        records = {file.columns, row};
        lines = {1, 1};
    }
    // An empty file, or one of only blank and comment lines, has no header and is refused.
    if (records.empty())
        reader.fail(1, "no header row");

    std::vector<bool> fromFile;
    file.columns = records.front();
    for (auto& column : file.columns) {
        // A header "Rnfo_id,Rnfo_text@file" gives columns Rnfo_id and Rnfo_text, with only the
        // second read from files; a column named just "@file" becomes empty and is refused below.
        const bool indirect = column.ends_with(fileMark);
        if (indirect)
            column.resize(column.size() - fileMark.size());
        if (column.empty())
            reader.fail(lines.front(), "a column without a name");
        fromFile.push_back(indirect);
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        auto& row = records[r];
        if (row.size() != file.columns.size())
            reader.fail(lines[r], "a row of " + std::to_string(row.size()) + " values under a header of "
                            + std::to_string(file.columns.size()));
        for (std::size_t i = 0; i < row.size(); ++i)
            if (fromFile[i] && !row[i].empty())
                row[i] = readFile(row[i]);
        file.rows.push_back(std::move(row));
    }
    return file;
}

std::vector<DataFile> defaultData(std::string_view folder)
{
    const std::string base = "default/" + std::string(folder) + "/";
    std::vector<DataFile> files;
    // The .csv names and the .record names are each sorted, and all .csv files come before all
    // .record files.
    auto names = listDataFiles(base, ".csv");
    for (auto& name : listDataFiles(base, ".record"))
        names.push_back(std::move(name));
    for (const auto& name : names) {
        // Names in @file columns are looked up in the same folder as the data file.
        const FileReader readBeside = [&](std::string_view other) { return readDataFile(base + std::string(other)); };
        files.push_back(parseDataFile(readDataFile(base + name), base + name, readBeside));
    }
    return files;
}

} // namespace tamdesk::companydb
