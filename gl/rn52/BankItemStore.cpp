/*
 * Reads the concil bank items into ReconciliationItem values, and changes their tag or removes
 * them. read walks the table in dataset order and takes each row's bookmark as its id. setTagged
 * and removeTagged take those ids, lock each record through a LockSet, and then change them all
 * through db::Table inside one postAtomically call.
 */
#include "BankItemStore.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"

namespace tamdesk::gl {

namespace {
constexpr const char* ItemTable = "concil";

QString text(const db::Dataset& items, const char* field)
{
    return QString::fromStdString(items.field(field).asText());
}
} // namespace

std::vector<ReconciliationItem> BankItemStore::read()
{
    db::Dataset items(company_);
    items.setTableName(ItemTable);
    items.open();
    std::vector<ReconciliationItem> result;
    // The isEmpty test makes an empty table give an empty list.
    for (items.first(); !items.eof() && !items.isEmpty(); items.next()) {
        ReconciliationItem item;
        item.id = items.bookmark();
        item.type = static_cast<int>(items.field("Concil_type").asInteger());
        item.reference = text(items, "Concil_reference");
        item.code = text(items, "Concil_fou_cli_emp");
        item.name = text(items, "Concil_nom");
        // A null date is left as an invalid QDate, which itemsShown later never shows.
        if (!items.field("Concil_date").isNull())
            item.date = items.field("Concil_date").asDate().toQDate();
        item.amount = items.field("Concil_montant").asMoney();
        item.tagged = items.field("Concil_tag").asBoolean();
        result.push_back(std::move(item));
    }
    items.close();
    return result;
}

void BankItemStore::setTagged(const std::vector<std::int64_t>& ids, bool tagged, kitcore::LockWait& wait)
{
    // With no ids, no locks are taken and no transaction is started.
    if (ids.empty())
        return;
    kitcore::LockSet locks(company_);
    for (const std::int64_t id : ids)
        locks.add(ItemTable, id);
    kitcore::postAtomically(company_, locks, wait, [&] {
        db::Table concil(company_, ItemTable);
        const int tag = concil.fieldIndex("Concil_tag");
        // Every id named is written, even one whose tag already has the value.
        for (const std::int64_t id : ids)
            concil.update(id, {{tag, db::Value(tagged)}});
    });
}

void BankItemStore::removeTagged(const std::vector<std::int64_t>& ids, kitcore::LockWait& wait)
{
    if (ids.empty())
        return;
    kitcore::LockSet locks(company_);
    for (const std::int64_t id : ids)
        locks.add(ItemTable, id);
    kitcore::postAtomically(company_, locks, wait, [&] {
        // Read again under the locks: an item another workstation untagged meanwhile stays, one its
        // update removed is not looked for.
        db::Table concil(company_, ItemTable);
        const auto tag = size_t(concil.fieldIndex("Concil_tag"));
        for (const std::int64_t id : ids)
            if (const auto item = concil.readById(id); item && item->values[tag].toBool())
                concil.remove(id);
    });
}

} // namespace tamdesk::gl
