// Dataset editing: the edit and insert states, Post, Cancel and Delete under record locks.
#include "db/DatasetImpl.h"

#include "db/Database.h"
#include "core/Error.h"

namespace tamdesk::db {

void Dataset::requireTable() const
{
    requireOpen();
    if (d_->queryMode())
        invalidRequest("The result of a query cannot be changed.");
}

void Dataset::runWrite(const std::function<void()>& write)
{
    if (writeScope)
        writeScope(*this, write);
    else
        write();
}

void Dataset::edit()
{
    requireTable();
    auto& d = *d_;
    if (isEditing())
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    const std::int64_t id = d.current()->id;
    // The lock goes with its handle when the re-read fails or finds the record gone.
    RecordLock lock = db_.lockRecord(d.tableName, id);
    const auto fresh = d.table->readById(id);
    if (!fresh)
        throw EDBEngineError(ErrorCode::RecordChanged,
                             "Record changed or deleted by another user. Table: " + d.table->definition().name);
    d.editLock = std::move(lock);
    d.window[size_t(d.position)] = *fresh;
    d.buffer = d.original = fresh->values;
    d.editId = id;
    setState(DatasetState::Edit);
    calculate();
    notifyData();
}

void Dataset::insert()
{
    startRecord();
}

void Dataset::append()
{
    startRecord();
}

void Dataset::startRecord()
{
    requireTable();
    checkBrowseMode();
    auto& d = *d_;
    if (beforeInsert)
        beforeInsert(*this);
    d.buffer.assign(size_t(d.dataCount()), Value());
    for (int i = 0; i < d.dataCount(); ++i)
        if (!fields_[size_t(i)]->defaultValue.isNull())
            d.buffer[size_t(i)] = d.table->normalised(i, fields_[size_t(i)]->defaultValue);
    // A detail's new record belongs to the master's current record. Every value of the record is
    // held as its field stores it, which Post relies on.
    for (size_t i = 0; i < d.masterValues.size(); ++i) {
        const int field = d.keyset->keyFields()[i];
        d.buffer[size_t(field)] = d.table->normalised(field, d.masterValues[i]);
    }
    setState(DatasetState::Insert);
    if (onNewRecord)
        onNewRecord(*this);
    calculate();
    notifyData();
}

void Dataset::post()
{
    requireOpen();
    auto& d = *d_;
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    // What shows the record stores its pending input first, so that beforePost sees it; a source
    // that throws stops the post with the record still in edit.
    for (auto* source : std::vector(d.sources))
        emit source->updateRecord();
    if (beforePost)
        beforePost(*this);
    std::int64_t id = d.editId;
    std::optional<Row> reread;
    runWrite([&] {
        if (state_ == DatasetState::Edit) {
            FieldChanges changes;
            for (int i = 0; i < d.dataCount(); ++i)
                if (!(d.buffer[size_t(i)] == d.original[size_t(i)]))
                    changes.emplace_back(i, d.buffer[size_t(i)]);
            d.table->update(id, changes);
        } else {
            id = d.table->insertStored(d.buffer); // each value converted and checked as it was set
            const auto& fields = d.table->definition().fields;
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i].type == FieldType::AutoInc && d.buffer[i].isNull())
                    reread = d.table->readById(id); // the number the engine gave it
        }
    });
    // The record as written; the buffer is given up to it, not copied.
    std::vector<Row> window(1);
    window[0] = reread ? std::move(*reread) : Row{id, std::move(d.buffer)};
    d.editLock.release(); // at the end of the transaction, when one is open
    d.buffer.clear();
    d.original.clear();
    setState(DatasetState::Browse);
    // The written record stays current (even if it left the range or filter, until the next move);
    // the rows around it are fetched by key when the cursor moves on.
    showWindow(std::move(window), false);
    bof_ = eof_ = false;
    calculate();
    notifyData();
    if (afterPost)
        afterPost(*this);
}

void Dataset::cancel()
{
    requireOpen();
    auto& d = *d_;
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    d.editLock.release();
    d.buffer.clear();
    d.original.clear();
    setState(DatasetState::Browse);
    calculate();
    notifyData();
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::remove()
{
    requireTable();
    auto& d = *d_;
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DatasetState::Edit)
        cancel();
    const Row* here = d.current();
    if (!here)
        invalidRequest("The dataset is empty: there is no record to delete.");
    const Row deleted = *here;
    if (beforeDelete)
        beforeDelete(*this);
    {
        const RecordLock lock = db_.lockRecord(d.tableName, deleted.id);
        runWrite([&] {
            if (!d.table->readById(deleted.id))
                throw EDBEngineError(ErrorCode::RecordChanged,
                                     "Record changed or deleted by another user. Table: " + d.table->definition().name);
            d.table->remove(deleted.id);
        });
    }
    // The next row becomes current, or the last one when the deleted row was the last.
    d.resetWindowSize();
    auto rows = fetchWindow([&](const Row* anchor, int n) { return d.keyset->after(anchor ? *anchor : deleted, n); }, 1);
    if (rows.empty()) {
        showWindow(fetchWindow([&](const Row* anchor, int n) { return d.keyset->before(anchor ? *anchor : deleted, n); }, -1),
                   true);
        eof_ = true;
        bof_ = isEmpty();
    } else {
        showWindow(std::move(rows), false);
        bof_ = eof_ = false;
    }
    if (afterDelete)
        afterDelete(*this);
    positionChanged();
}

} // namespace tamdesk::db
