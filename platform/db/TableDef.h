#pragma once
// The definition of one table: fields with their original types and sizes, required flags, the
// primary index and named secondary indexes. The catalogue stores these; templates copy them.
#include <string>
#include <vector>

namespace tamdesk::db {

enum class FieldType {
    String,        // String n: at most n characters (a String without a size holds 20)
    Integer,       // 32-bit signed
    Smallint,      // 16-bit signed
    Float,         // double
    Money,         // exact decimal, ten-thousandths in 64 bits
    Date,          // calendar date
    Time,          // time of day, milliseconds
    Logical,       // boolean
    Memo,          // Memo n: text of any length (n is the part kept in the row by the original)
    FormattedMemo, // Formatted memo n: rich text (Qt rich text)
    Bytes,         // Bytes n: at most n bytes
    AutoInc,       // 32-bit, assigned by the engine on insert
};

// Whether a field of this type holds a number a user may type (an AutoInc is the engine's own).
constexpr bool holdsNumber(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Smallint || type == FieldType::Float
        || type == FieldType::Money;
}

struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;          // characters for String, bytes for Bytes, kept-in-row part for memos
    bool required = false;
};

struct IndexDef {
    std::string name;
    std::vector<std::string> fields;
    bool caseInsensitive = false; // folds case with full Unicode case folding (É = é, e ≠ é)
    bool descending = false;
    bool unique = false;
};

struct TableDef {
    std::string name;                    // base name as the system spells it, without ".db"
    std::vector<FieldDef> fields;        // in order
    std::vector<std::string> primaryKey; // the primary index's fields (unique); may be empty
    std::vector<IndexDef> indexes;       // named secondary indexes
    bool isPrivate = false;              // a work table of one module instance (TEMP schema)
};

} // namespace tamdesk::db
