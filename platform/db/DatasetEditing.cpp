// Dataset editing: the edit and insert states, Post, Cancel and Delete under record locks.
#include "db/DatasetImpl.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Storage.h"
#include "core/Error.h"
#include "l10n/Text.h"

namespace tamdesk::db {

namespace {

const l10n::Text recordTakenMeanwhile{
    "While the connection to the data server was lost, another workstation took this record or changed it. "
    "Your changes were not saved and are still on screen: note them, cancel, and enter them again on the "
    "record as it is now.",
    "Pendant que la connexion au serveur de données était perdue, un autre poste a pris cet enregistrement ou "
    "l'a modifié. Vos modifications n'ont pas été enregistrées et sont toujours à l'écran : notez-les, "
    "annulez, puis saisissez-les de nouveau sur l'enregistrement tel qu'il est maintenant."};

} // namespace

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

void Dataset::appendStored()
{
    append();
    try {
        post();
    } catch (...) {
        cancel();
        throw;
    }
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
    // The record's lock is checked on the connection made again with the locks it held, when it
    // was lost since the edit began (Database::connection); while the server cannot be reached the
    // save is refused there, and the record stays as typed, to be saved again once it is back.
    if (state_ == DatasetState::Edit)
        checkEditLock();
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

void Dataset::checkEditLock()
{
    auto& d = *d_;
    // The server connection that held the lock may have been lost since Edit: made again, it took
    // the lock again, unless another workstation held the record by then.
    switch (db_.recordHold(d.tableName, d.editId)) {
    case RecordHold::Held:
        return;
    case RecordHold::Lost:
        // Another workstation held the record when the connection was made again, and may have
        // let it go since, as an Edit then Cancel at the server's return does: taken now, the record
        // is checked as one taken again at once.
        if (!db_.takeLostRecordAgain(d.tableName, d.editId))
            break;
        [[fallthrough]];
    case RecordHold::HeldAgain:
        // Taken again after a time without it: another workstation may have written the record
        // meanwhile, and writing over its change would lose it.
        if (const auto now = d.table->readById(d.editId); now && now->values == d.original)
            return;
        break;
    case RecordHold::None:
        break;
    }
    throw EDBEngineError(ErrorCode::RecordLockLost, recordTakenMeanwhile().toStdString());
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
