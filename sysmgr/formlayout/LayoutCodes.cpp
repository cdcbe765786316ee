/*
 * Loads the numbered code list of each form kind from the installation's data file
 * codes/<kind>.csv into one function-local static map that every lookup shares. A row's columns
 * are the code, its English and French texts, the data and field it reads, and "true" for right
 * alignment. labelCode binds a label by reading its first two characters as a whole number that
 * findCode finds in that list.
 */
#include "LayoutCodes.h"
#include "kit/core/WholeNumber.h"

#include "companydb/DataFile.h"
#include "companydb/DataFiles.h"

#include <map>

namespace tamdesk::formlayout {

namespace {

// The language id that picks the French texts; every other id gives the English ones.
constexpr int French = 21062;

const char* listName(FormKind kind)
{
    switch (kind) {
    case FormKind::Statement:
        return "statement";
    case FormKind::Cheque:
        return "cheque";
    case FormKind::Document:
        break;
    }
    return "document";
}

// The lists are the installation's data files (data/codes), read once.
std::vector<LayoutCode> readList(FormKind kind)
{
    const std::string name = listName(kind) + std::string(".csv");
    const companydb::DataFile file =
        companydb::parseDataFile(companydb::readDataFile("codes/" + name), name, {});
    std::vector<LayoutCode> codes;
    for (const auto& row : file.rows) {
        codes.push_back({std::stoi(row[0]), QString::fromStdString(row[1]), QString::fromStdString(row[2]),
                         QString::fromStdString(row[3]), QString::fromStdString(row[4]), row[5] == "true"});
    }
    return codes;
}

} // namespace

const std::vector<LayoutCode>& layoutCodes(FormKind kind)
{
    // Built on the first call only, so each file is read once, and the pointers findCode returns
    // stay valid for the rest of the program.
    static const std::map<FormKind, std::vector<LayoutCode>> lists = {
        {FormKind::Statement, readList(FormKind::Statement)},
        {FormKind::Cheque, readList(FormKind::Cheque)},
        {FormKind::Document, readList(FormKind::Document)},
    };
    return lists.at(kind);
}

QStringList codeTexts(FormKind kind, int languageId)
{
    QStringList texts;
    for (const LayoutCode& code : layoutCodes(kind))
        texts << (languageId == French ? code.french : code.english);
    return texts;
}

const LayoutCode* findCode(FormKind kind, int code)
{
    for (const LayoutCode& entry : layoutCodes(kind))
        if (entry.code == code)
            return &entry;
    return nullptr;
}

std::optional<int> labelCode(FormKind kind, const QString& text)
{
    const auto code = kitcore::wholeInt(text.left(2));
    if (!code || !findCode(kind, *code))
        return std::nullopt;
    return code;
}

} // namespace tamdesk::formlayout
