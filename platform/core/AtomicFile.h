#pragma once
// Files written whole. Every file the suite writes is first written under a hidden work name
// beside its target (".name.XXXXXX", always a new file, never opened through a link), synced to
// disk and only then renamed over the target in one step. A write, flush, sync or close that fails
// (a full disk, a file-size limit, an I/O error) leaves any earlier file of the target's name as it
// was and reports the system's reason; a target that is a symbolic link is replaced, never
// followed.
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;

namespace tamdesk::files {

enum class Access {
    Document, // read and write for everyone, less the user's umask, as any document the user saves
    Private,  // read and write for the user alone (0600), whatever the umask
};

// A new, empty work file beside `target`, named "." + the target's name + ".XXXXXX". It is locked
// for as long as `descriptor` stays open, so that removeLeftWorkFiles spares it.
struct WorkFile {
    QString path;        // empty when it could not be made
    int descriptor = -1; // open for writing; the caller closes it
    QString error;       // the system's reason when it could not be made
};
WorkFile createWorkFile(const QString& target, Access access);

// Removes the work files that writers of `target` killed before they finished left beside it:
// regular files of this user named as createWorkFile names them, unchanged for a minute and not
// held open by a writer. Other files, and other users' files, are left alone.
void removeLeftWorkFiles(const QString& target);

// One file written whole through a device (a PDF writer, a text stream). Not committed, the work
// file goes with the object.
class AtomicFile {
public:
    AtomicFile(QString target, Access access);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the work file, once the work files that killed writers of the target left are
    // removed (removeLeftWorkFiles); false (with error()) when it cannot be made.
    bool open();
    // What is written lands in the work file. Valid after a successful open().
    QIODevice& device();
    // Writes out what is buffered, syncs and closes the work file; false (with error(), the work
    // file removed) when any of it failed. Several files that must appear together are each
    // finished before any is committed.
    bool finish();
    // Finishes if need be, then renames the work file over the target.
    bool commit();
    // Removes the work file; the target stays as it was.
    void discard() noexcept;
    const QString& error() const { return error_; }
    const QString& target() const { return target_; }

private:
    class Device;
    QString target_;
    Access access_;
    QString workPath_;
    std::unique_ptr<Device> device_;
    bool finished_ = false;
    QString error_;
};

// Writes `bytes` as the whole new content of `target`: nothing when done, the system's reason when
// not (the earlier file then stays as it was).
std::optional<QString> writeWhole(const QString& target, const QByteArray& bytes, Access access);

} // namespace tamdesk::files
