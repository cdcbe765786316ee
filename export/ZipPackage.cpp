/*
 * Wraps a libzip archive created or truncated at a path. addBuffer and addFile register parts, and
 * commit writes them all in zip_close. Each failure discards the archive and throws libzip's
 * message; archive_ is then null, so the destructor does nothing. A package never committed is
 * discarded by the destructor.
 */
#include "export/ZipPackage.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>

namespace tamdesk::exporting {

ZipPackage::ZipPackage(const QString& path)
{
    int error = 0;
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive_) {
        zip_error_t reason;
        // zip_open reports only an error code, so it is turned into libzip's message before
        // throwing.
        zip_error_init_with_code(&reason, error);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        throw std::runtime_error(text);
    }
}

ZipPackage::~ZipPackage()
{
    if (archive_)
        zip_discard(archive_);
}

void ZipPackage::fail()
{
    // The message is read before discarding, because the error belongs to the archive.
    const std::string text = zip_error_strerror(zip_get_error(archive_));
    zip_discard(archive_);
    archive_ = nullptr;
    throw std::runtime_error(text);
}

void ZipPackage::addBuffer(const char* name, const QByteArray& data, Storage storage)
{
    // A last argument of 0 tells libzip not to free the data, so the caller's buffer must outlive
    // commit.
    zip_source_t* source = zip_source_buffer(archive_, data.constData(), zip_uint64_t(data.size()), 0);
    const zip_int64_t index = source ? zip_file_add(archive_, name, source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(source);
        fail();
    }
    // Stored parts are switched to no compression after they are added; compressed parts keep
    // libzip's default.
    if (storage == Storage::Stored && zip_set_file_compression(archive_, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
        fail();
}

void ZipPackage::addFile(const char* name, const QString& filePath)
{
    zip_source_t* source = zip_source_file(archive_, QFile::encodeName(filePath).constData(), 0, 0);
    const zip_int64_t index = source ? zip_file_add(archive_, name, source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(source);
        fail();
    }
    // A work file holds a long export's body: the fastest compression, as markup shrinks well anyway.
    if (zip_set_file_compression(archive_, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0)
        fail();
}

void ZipPackage::commit()
{
    if (zip_close(archive_) < 0)
        fail();
    // Once committed, the archive is cleared so the destructor does not discard the written file.
    archive_ = nullptr;
}

} // namespace tamdesk::exporting
