#pragma once
// A zip package (the container of .docx and .ods files) written with libzip: parts from memory or
// from work files on disk, in the order they are added, compressed unless asked to be stored (a
// work file, the long part, with the fastest compression).
// Nothing is written until commit(), which reads the parts then; buffers and files must live
// until it returns. A package dropped without commit() leaves no file.
#include <QByteArray>
#include <QString>

struct zip;

namespace tamdesk::exporting {

class ZipPackage {
public:
    explicit ZipPackage(const QString& path);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    enum class Storage { Compressed, Stored };
    void addBuffer(const char* name, const QByteArray& data, Storage storage = Storage::Compressed);
    void addFile(const char* name, const QString& filePath);
    void commit();

private:
    [[noreturn]] void fail();

    struct zip* archive_ = nullptr;
};

} // namespace tamdesk::exporting
