// The engine's SQL as the server takes it: parameters numbered outside quoted text and comments,
// one number per named parameter, the server's casts untouched, and statements counted.
#include "db/PgSqlText.h"

#include <gtest/gtest.h>

using tamdesk::db::toServerSql;

TEST(PgSqlText, NumbersParametersOutsideQuotesAndComments)
{
    // Each case gives the engine text, the text the server should get, and the count of distinct
    // parameters.
    const struct {
        const char* sql;
        const char* server;
        int parameters;
    } cases[] = {
        {"SELECT a FROM t WHERE a = ? AND b > ?", "SELECT a FROM t WHERE a = $1 AND b > $2", 2},
        {"SELECT '?', \"a?\" FROM t WHERE c = ?", "SELECT '?', \"a?\" FROM t WHERE c = $1", 1},
        {"SELECT 'it''s ?' WHERE x = ?", "SELECT 'it''s ?' WHERE x = $1", 1},
        {"SELECT \"say \"\"?\"\"\" FROM t WHERE x = ?", "SELECT \"say \"\"?\"\"\" FROM t WHERE x = $1", 1},
        {"SELECT a -- what ?\nFROM t WHERE a = ?", "SELECT a -- what ?\nFROM t WHERE a = $1", 1},
        {"SELECT /* ? :x */ a FROM t WHERE a = :x", "SELECT /* ? :x */ a FROM t WHERE a = $1", 1},
        {"SELECT a::text FROM t WHERE a = :a OR b = :b OR c = :a", "SELECT a::text FROM t WHERE a = $1 OR b = $2 OR c = $1", 2},
        {"SELECT ':notaparameter' WHERE t = :when_1", "SELECT ':notaparameter' WHERE t = $1", 1},
        {"SELECT 'unterminated ?", "SELECT 'unterminated ?", 0},
    };
    for (const auto& c : cases) {
        const auto converted = toServerSql(c.sql);
        EXPECT_EQ(converted.text, c.server) << c.sql;
        EXPECT_EQ(converted.parameters, c.parameters) << c.sql;
    }
    // named maps each name to its number; :b is the second name met, so 2.
    EXPECT_EQ(toServerSql("SELECT 1 WHERE a = :a AND b = :b").named.at("b"), 2);
}

TEST(PgSqlText, CountsStatementsIgnoringClosingSemicolonsAndComments)
{
    // Semicolons after the last statement and comments after them add nothing. Semicolons inside
    // quotes or comments do not split statements. Empty text has 0 statements.
    const struct {
        const char* sql;
        int statements;
    } cases[] = {
        {"SELECT 1", 1},
        {"SELECT 1;", 1},
        {"SELECT 1;  -- done\n /* really */ ;", 1},
        {"SELECT ';' FROM t", 1},
        {"SELECT 1; DELETE FROM t", 2},
        {"SELECT 1 -- ; DELETE FROM t", 1},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toServerSql(c.sql).statements, c.statements) << c.sql;
}
