/*
 * Wraps one statement prepared on the server under a given name. The constructor prepares it, bind
 * fills one text buffer per parameter, and the first step runs it with those buffers and keeps the
 * whole result, so later steps only move the row. Column readers work on that result's current
 * row, while names, types and origins can also be asked before any run, from a cached description
 * of the prepared statement. reset drops the result and unbinds every parameter, and the
 * destructor deallocates the name on the server.
 */
#include "db/PgStatement.h"

#include "core/Error.h"
#include "db/PgBoundedCall.h"
#include "db/PgConnection.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tamdesk::db {

namespace {

// Type numbers of the server's built-in types.
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, Float4Oid = 700,
              Float8Oid = 701, NumericOid = 1700;

// Seventeen significant digits read back as the same double. NaN and the infinities are spelled
// the way the server's float input takes them.
std::string floatText(double v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

} // namespace

PgStatement::PgStatement(PgConnection& connection, std::string name, PgSqlText sql)
    : connection_(connection), conn_(connection.shared()), name_(std::move(name)), sql_(std::move(sql)),
      values_(size_t(sql_.parameters)), pointers_(size_t(sql_.parameters), nullptr),
      lengths_(size_t(sql_.parameters), 0), formats_(size_t(sql_.parameters), 0)
{
    PgResultHandle prepared(boundedPrepare(conn_.get(), name_.c_str(), sql_.text.c_str()));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        throwPgError(conn_.get(), prepared.get(), "");
}

PgStatement::~PgStatement()
{
    // The server rejects every command in a failed transaction, and a lost connection takes its
    // prepared statements with it. So DEALLOCATE is sent only when neither is the case.
    if (PQstatus(conn_.get()) == CONNECTION_OK && PQtransactionStatus(conn_.get()) != PQTRANS_INERROR)
        PQclear(boundedExec(conn_.get(), ("DEALLOCATE " + name_).c_str()));
}

void PgStatement::bind(int position, const Value& value)
{
    if (position < 1 || position > sql_.parameters)
        throw EDBEngineError(ErrorCode::InvalidRequest, "No parameter " + std::to_string(position) + " to bind.");
    const auto at = size_t(position - 1);
    formats_[at] = 0;
    auto& text = values_[at];
    switch (value.kind()) {
    case Value::Kind::Null:
        pointers_[at] = nullptr;
        return;
    case Value::Kind::Integer:
        text = std::to_string(value.toInt());
        break;
    case Value::Kind::Logical:
        text = value.toBool() ? "1" : "0";
        break;
    case Value::Kind::Money:
        text = std::to_string(value.toMoney().raw());
        break;
    case Value::Kind::Float:
        text = floatText(value.toDouble());
        break;
    case Value::Kind::Text:
        text = *value.text();
        break;
    case Value::Kind::Date:
    case Value::Kind::Time:
        text = value.toText();
        break;
    case Value::Kind::Bytes: {
        const Bytes bytes = value.toBytes();
        text.assign(bytes.begin(), bytes.end());
        // Bytes go in binary format, so no escaping is needed. Every other kind goes as text,
        // since the format was set to 0 above.
        formats_[at] = 1;
        break;
    }
    }
    // The pointer and length refer into values_, so this slot must stay unchanged until the run
    // that the next first step makes.
    pointers_[at] = text.data();
    lengths_[at] = int(text.size());
}

bool PgStatement::step()
{
    // The statement runs only on the first step after construction or reset, with the parameters
    // as bound at that moment. Later binds reach the server only after a reset.
    if (!result_) {
        result_.reset(boundedExecPrepared(conn_.get(), name_.c_str(), sql_.parameters, pointers_.data(),
                                          lengths_.data(), formats_.data()));
        const auto status = result_ ? PQresultStatus(result_.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // The failed result is moved out first, so result_ stays empty and the next step tries
            // the run again instead of reading a failed result.
            PgResultHandle failed = std::move(result_);
            throwPgError(conn_.get(), failed.get(), "");
        }
        row_ = -1;
    }
    // For a run with two rows the steps return true, true, false. A command with no rows returns
    // false at once.
    return ++row_ < PQntuples(result_.get());
}

void PgStatement::reset()
{
    result_.reset();
    row_ = -1;
    // After reset every parameter reads as NULL until it is bound again, although its text stays
    // in values_.
    std::fill(pointers_.begin(), pointers_.end(), nullptr);
}

std::int64_t PgStatement::changes() const
{
    // PQcmdTuples gives an empty string when the command reports no count, and strtoll reads that
    // as 0, as it does before any run.
    const char* count = result_ ? PQcmdTuples(result_.get()) : "";
    return std::strtoll(count, nullptr, 10);
}

std::int64_t PgStatement::columnInt(int column) const
{
    const char* text = value(column);
    // Values come back as text, so a boolean arrives as "t" or "f". Other text parses only as far
    // as its digits go, so "3.5" gives 3 and an empty value (NULL) gives 0.
    if (text[0] == 't' || text[0] == 'f') // a logical the query computed
        return text[0] == 't' ? 1 : 0;
    std::int64_t v = 0;
    std::from_chars(text, text + std::strlen(text), v);
    return v;
}

double PgStatement::columnDouble(int column) const
{
    return std::strtod(value(column), nullptr);
}

std::string PgStatement::columnText(int column) const
{
    return std::string(columnView(column));
}

std::string_view PgStatement::columnView(int column) const
{
    return std::string_view(value(column), size_t(PQgetlength(result_.get(), row_, column)));
}

Bytes PgStatement::columnBytes(int column) const
{
    size_t length = 0;
    // Values arrive in text format, so a bytea column comes escaped. It is decoded here into
    // memory that libpq allocates and PQfreemem frees.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(value(column)), &length);
    Bytes bytes(raw, raw + length);
    PQfreemem(raw);
    return bytes;
}

const PGresult* PgStatement::shape() const
{
    if (result_)
        return result_.get();
    if (!description_) {
        description_.reset(boundedDescribePrepared(conn_.get(), name_.c_str()));
        if (PQresultStatus(description_.get()) != PGRES_COMMAND_OK) {
            PgResultHandle failed = std::move(description_);
            throwPgError(conn_.get(), failed.get(), "");
        }
    }
    return description_.get();
}

std::optional<std::pair<std::string, std::string>> PgStatement::columnOrigin(int column) const
{
    const Oid table = PQftable(shape(), column);
    const int number = PQftablecol(shape(), column);
    if (table == InvalidOid || number <= 0)
        return std::nullopt;
    return connection_.columnNamed(table, number);
}

std::string PgStatement::columnSqlType(int column) const
{
    // The server's type becomes the column type used to declare a result table. Every integer
    // width widens to BIGINT, and any type not listed is stored as text with C collation.
    switch (PQftype(shape(), column)) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return "BIGINT";
    case Float4Oid:
    case Float8Oid:
        return "DOUBLE PRECISION";
    case NumericOid:
        return "NUMERIC";
    case BoolOid:
        return "BOOLEAN";
    case ByteaOid:
        return "BYTEA";
    default:
        return "TEXT COLLATE \"C\"";
    }
}

int PgStatement::parameterIndex(const std::string& name) const
{
    const auto found = sql_.named.find(name);
    return found == sql_.named.end() ? 0 : found->second;
}

} // namespace tamdesk::db
