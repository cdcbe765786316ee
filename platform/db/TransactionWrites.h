#pragma once

namespace tamdesk::db {

// What a transaction writes, said when it is made. A shared-file writer takes the file's write lock
// when it begins, so it never fails as busy halfway; the others never write the shared file.
enum class TransactionWrites {
    SharedFile,   // the shared file (and private tables, if it likes)
    PrivateTables, // the owner's private work tables only
    Nothing,      // a read snapshot
};

} // namespace tamdesk::db
