/*
 * Keeps the settings in one INI file that is read or written whole on each call, with no copy held
 * in memory. read parses the file afresh and falls back to the given default; write locks,
 * reloads, changes one value and replaces the file. The process's Store is made on the first
 * instance() call for tamdesk/tamdesk.ini in the user's config folder, and redirect replaces it
 * with one for another file, both under one mutex.
 */
#include "settings/Settings.h"
#include "settings/IniFile.h"

#include "core/AtomicFile.h"
#include "core/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <dlfcn.h>
#include <mutex>
#include <stdexcept>

namespace tamdesk::settings {

namespace fs = std::filesystem;

namespace {

fs::path defaultFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return fs::path(config.toStdString()) / "tamdesk" / "tamdesk.ini";
}

std::mutex& storeMutex()
{
    static std::mutex m;
    return m;
}

Store*& processStore()
{
    static Store* store = nullptr;
    return store;
}

QString toQString(const fs::path& p) { return QString::fromStdString(p.string()); }

// A missing or unreadable file reads as an empty document, so each read then gives its default.
IniFile load(const fs::path& file)
{
    QFile f(toQString(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return IniFile::parse(QString::fromUtf8(f.readAll()));
}

} // namespace

Store::Store(fs::path file) : file_(std::move(file)) {}

Store& Store::instance()
{
    std::lock_guard lock(storeMutex());
    Store*& store = processStore();
    // Made on first use and freed only when redirect replaces it.
    if (!store)
        store = new Store(defaultFile());
    return *store;
}

void Store::redirect(fs::path file)
{
    std::lock_guard lock(storeMutex());
    Store*& store = processStore();
    delete store;
    store = new Store(std::move(file));
}

QString Store::read(const QString& section, const QString& name, const QString& defaultValue) const
{
    // Reading the file on each call lets a value written by another process show at the next read.
    return load(file_).value(section, name).value_or(defaultValue);
}

QString Store::read(const Key& key) const
{
    return read(QString::fromLatin1(key.section), QString::fromLatin1(key.name), key.defaultValue());
}

void Store::write(const QString& section, const QString& name, const QString& value)
{
    // Several workstations' processes may write at once: the lock file serialises the
    // read-modify-write, and the file is replaced whole in one rename. The settings name the
    // folders module libraries are loaded from: the file and its folder are the user's alone.
    if (const auto failed = files::makePrivateFolder(toQString(file_.parent_path())))
        throw std::runtime_error("Cannot write the settings file " + file_.string() + ": " + failed->toStdString());
    QLockFile lock(toQString(file_) + QStringLiteral(".lock"));
    // Waits up to 10 seconds for another writer before giving up with an exception.
    constexpr int lockWaitMs = 10'000;
    if (!lock.tryLock(lockWaitMs))
        throw std::runtime_error("Cannot lock the settings file " + file_.string());
    // The file is reloaded only after the lock is held, so values another process wrote meanwhile
    // are kept.
    IniFile ini = load(file_);
    ini.setValue(section, name, value);
    if (const auto failed = files::writeWhole(toQString(file_), ini.serialize().toUtf8(), files::Access::Private))
        throw std::runtime_error("Cannot write the settings file " + file_.string() + ": " + failed->toStdString());
}

void Store::write(const Key& key, const QString& value)
{
    write(QString::fromLatin1(key.section), QString::fromLatin1(key.name), value);
}

QString defaultProgramDrive()
{
    // This library lives in the program folder <drive>/tamdesk/bin.
    Dl_info info{};
    // dladdr on a function of this library names the file it was loaded from; without it the
    // default is empty.
    if (!dladdr(reinterpret_cast<void*>(&defaultProgramDrive), &info) || !info.dli_fname)
        return {};
    std::error_code ec;
    fs::path lib = fs::canonical(info.dli_fname, ec);
    // If canonical fails, the absolute path with dot segments removed is used, links left
    // unresolved.
    if (ec)
        lib = fs::absolute(info.dli_fname).lexically_normal();
    const fs::path bin = lib.parent_path();
    // For /opt/x/tamdesk/bin/lib.so, bin is /opt/x/tamdesk/bin and the drive returned is /opt/x.
    return toQString(bin.parent_path().parent_path());
}

QString defaultDataDrive()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace tamdesk::settings
