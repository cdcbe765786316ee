#pragma once
// EDBEngineError: the error every failure of the data engine raises. It carries a stack of error
// entries, the last one being the most specific; the kit's retry protocols look at the last
// entry's code.
//
// Codes (category * 256 + sub-code):
//   8449  (33,1)  StorageFailure          the storage reported an error (disk full, I/O, corrupt file)
//   8450  (33,2)  ConnectionLost          the database server ended the connection or it was cut off
//   8705  (34,1)  RecordChanged           record changed or deleted by another user
//   8706  (34,2)  RecordLockLost          the record's lock went with a lost server connection, and
//                                         another user took or changed the record meanwhile
//   9729  (38,1)  KeyViolation            a row with the same primary key exists
//   9730  (38,2)  ValueOutOfRange         a value does not fit the field (size, range)
//   9732  (38,4)  RequiredField           a required field has no value
//   9985  (39,1)  TableNotFound
//   9986  (39,2)  FieldNotFound
//   9987  (39,3)  DatabaseNotFound        the folder holds no database (opening never creates one)
//   9988  (39,4)  UnsafeFilesystem        the folder is on a network or FUSE filesystem
//   9989  (39,5)  LockInsideTransaction   a lock was asked for while the connection holds a write transaction
//   9990  (39,6)  LockNotHeld             a row write without the record's lock or the table write lock
//   9991  (39,7)  InvalidRequest          any other misuse of the engine
//   10241 (40,1)  RecordLocked            the record is locked by another module instance
//   10242 (40,2)  TableInExclusiveUse     the table is opened exclusively by another module instance
//   10243 (40,3)  DatabaseBusy            another process kept the database busy past the busy timeout
//   10244 (40,4)  TableLocked             another owner holds the table's write lock or a conflicting use lock
#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::db {

enum class ErrorCode : int {
    StorageFailure = 8449,
    ConnectionLost = 8450,
    RecordChanged = 8705,
    RecordLockLost = 8706,
    KeyViolation = 9729,
    ValueOutOfRange = 9730,
    RequiredField = 9732,
    TableNotFound = 9985,
    FieldNotFound = 9986,
    DatabaseNotFound = 9987,
    UnsafeFilesystem = 9988,
    LockInsideTransaction = 9989,
    LockNotHeld = 9990,
    InvalidRequest = 9991,
    RecordLocked = 10241,
    TableInExclusiveUse = 10242,
    DatabaseBusy = 10243,
    TableLocked = 10244,
};

struct ErrorEntry {
    int errorCode = 0;
    std::string message;
    int category() const { return errorCode / 256; }
    int subCode() const { return errorCode % 256; }
};

class EDBEngineError : public std::runtime_error {
public:
    EDBEngineError(ErrorCode code, const std::string& message);
    explicit EDBEngineError(std::vector<ErrorEntry> entries);

    const std::vector<ErrorEntry>& errors() const { return entries_; }
    const ErrorEntry& last() const { return entries_.back(); }
    int errorCode() const { return last().errorCode; }
    bool is(ErrorCode code) const { return errorCode() == static_cast<int>(code); }
    // A record lock or a busy database: the kit's retry protocols wait and try again.
    bool isRetryable() const { return is(ErrorCode::RecordLocked) || is(ErrorCode::DatabaseBusy); }

    // A copy with a more specific entry pushed on top.
    EDBEngineError with(ErrorCode code, const std::string& message) const;

private:
    std::vector<ErrorEntry> entries_;
};

} // namespace tamdesk::db
