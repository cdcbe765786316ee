#pragma once
// Default rows as readable files: comma-separated values with a header row of field names (quotes
// as usual: a quoted value may hold commas, line breaks and doubled quotes). A line starting with
// "#" is a comment. A column whose name ends in "@file" (for example "Rnfo_text@file") holds, in
// each row, the name of a file beside the data file whose whole text is the value. A ".record" file
// holds a single row as "field,value" lines, which reads better for a table of one wide row.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::companydb {

class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DataFile {
    std::string table;                          // the file's name without its extension
    std::vector<std::string> columns;           // field names, "@file" removed
    std::vector<std::vector<std::string>> rows; // one text per column; "" is an empty value
};

// Reads the text of a file named in an "@file" column (relative to the data file's folder).
using FileReader = std::function<std::string(std::string_view name)>;

// Parses one data file; `source` is its name ("en/glm.csv"). Throws DataFileError.
DataFile parseDataFile(std::string_view text, std::string_view source, const FileReader& readFile);

// The default rows of one folder of data/default ("en", "fr", "common", "system", "test"), one data
// file per table, in name order.
std::vector<DataFile> defaultData(std::string_view folder);

} // namespace tamdesk::companydb
