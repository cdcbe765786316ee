/*
 * Creates the ledger table "gla" with three extra indexes and fills it with sixty rows, keeping
 * each row's values and id. expectedOrder uses those copies to compute the order an index should
 * give, so tests can compare a Dataset's reads with it. openDataset opens a Dataset on a table and
 * index, and scanForward and scanBackward walk it to collect bookmarks, the backward scan matching
 * the reverse of the forward one. prepare fills ids and lines, so the helpers depend on it having
 * run.
 */
#pragma once
// Sixty ledger lines with duplicate keys on every index: four accounts, two periods (fifty lines in
// the first) and blanks, three journals, six descriptions that differ by case and accents (and one
// blank).
#include "EngineFixture.h"

#include "db/Dataset.h"
#include "core/Text.h"

#include <algorithm>

namespace tamdesk::db::test {

class DatasetTest : public EngineTest {
protected:
    static constexpr int RowCount = 60;

    void prepare() override
    {
        auto def = ledgerDef();
        def.indexes.push_back({"byAccountDesc", {"Account"}, false, true});
        def.indexes.push_back({"byPeriod", {"Period"}}); // a group of keys larger than a window
        def.indexes.push_back({"byDescriptionDesc", {"Description"}, true, true});
        db->catalogue().create(def);
        Table rows(*db, "gla");
        static const Value descriptions[] = {"école", "ÉCOLE", "Banque", Value(), "banque", "Zèbre"};
        for (int i = 0; i < RowCount; ++i) {
            // Every tenth row has a null period (i = 9, 19, …, 59), which gives six nulls; of the
            // rest, rows below 50 get period 1 and rows 50 to 58 get period 2.
            const Value period = i % 10 == 9 ? Value() : Value(i < 50 ? 1 : 2);
            // Account cycles through four values, e.g. i = 7 gives "1030". Journal runs from 1 to
            // 3. The day 1 + i % 28 stays within January. Field 6 holds i itself, so it breaks
            // ties in the default key.
            std::vector<Value> line = {"10" + std::to_string(i % 4) + "0", period, i % 3 + 1, Date(2026, 1, 1 + i % 28),
                                       "R" + std::to_string(i), Money::fromRaw(i * 12'500), i,
                                       descriptions[i % 6]};
            ids.push_back(rows.insert(line));
            lines.push_back(line);
        }
    }

    // Ids of the lines accepted by `keep`, in the order of `index` (equal keys by identity).
    std::vector<std::int64_t> expectedOrder(const std::string& index,
                                            const std::function<bool(const std::vector<Value>&)>& keep = {}) const
    {
        // The default key is account, period and the line number, and it applies to any name not
        // matched below, including an empty one.
        std::vector<int> keyFields = {0, 1, 6};
        bool caseInsensitive = false, descending = false;
        if (index == "byJournal")
            keyFields = {2};
        if (index == "byDescription")
            keyFields = {7}, caseInsensitive = true;
        if (index == "byAccountDesc")
            keyFields = {0}, descending = true;
        if (index == "byPeriod")
            keyFields = {1};
        if (index == "byDescriptionDesc")
            keyFields = {7}, caseInsensitive = true, descending = true;
        auto compareValues = [&](const Value& a, const Value& b) {
            // Nulls sort before any value, and two nulls compare equal.
            if (a.isNull() || b.isNull())
                return a.isNull() == b.isNull() ? 0 : a.isNull() ? -1 : 1;
            if (a.kind() == Value::Kind::Text)
                return caseInsensitive ? compareCaseInsensitive(a.toText(), b.toText()) : a.toText().compare(b.toText());
            return a.toInt() < b.toInt() ? -1 : a.toInt() > b.toInt() ? 1 : 0;
        };
        std::vector<int> order;
        for (int i = 0; i < RowCount; ++i)
            if (!keep || keep(lines[size_t(i)]))
                order.push_back(i);
        // The stable sort keeps rows with equal keys in insertion order, e.g. for byJournal rows
        // 0, 3, 6… stay ascending.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (int f : keyFields) {
                int c = compareValues(lines[size_t(a)][size_t(f)], lines[size_t(b)][size_t(f)]);
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
        std::vector<std::int64_t> result;
        for (int i : order)
            result.push_back(ids[size_t(i)]);
        return result;
    }

    std::unique_ptr<Dataset> openDataset(const std::string& index = {}, const std::string& table = "gla")
    {
        auto ds = std::make_unique<Dataset>(*db);
        ds->setTableName(table);
        ds->setIndexName(index);
        ds->open();
        return ds;
    }

    static std::vector<std::int64_t> scanForward(Dataset& ds)
    {
        std::vector<std::int64_t> seen;
        // The loop stops at eof without recording it, and bookmark identifies each row visited.
        for (ds.first(); !ds.eof(); ds.next())
            seen.push_back(ds.bookmark());
        return seen;
    }
    static std::vector<std::int64_t> scanBackward(Dataset& ds)
    {
        std::vector<std::int64_t> seen;
        for (ds.last(); !ds.bof(); ds.prior())
            seen.push_back(ds.bookmark());
        return seen;
    }
    static std::vector<std::int64_t> reversed(std::vector<std::int64_t> ids)
    {
        std::reverse(ids.begin(), ids.end());
        return ids;
    }

    std::vector<std::int64_t> ids;
    std::vector<std::vector<Value>> lines;
};

} // namespace tamdesk::db::test
