/*
 * Reads the installation's data files from the Qt resource tree under :/tamdesk/data/, by path or
 * by listing a folder.
 */
#include "companydb/DataFiles.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <stdexcept>

namespace tamdesk::companydb {

namespace {

QString resourcePath(std::string_view path)
{
    return QStringLiteral(":/tamdesk/data/") + QString::fromUtf8(path.data(), qsizetype(path.size()));
}

} // namespace

std::string readDataFile(std::string_view path)
{
    QFile file(resourcePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the installation has no data file " + std::string(path));
    // The bytes are returned as they are, with no text decoding.
    return file.readAll().toStdString();
}

std::vector<std::string> listDataFiles(std::string_view folder, std::string_view suffix)
{
    std::vector<std::string> names;
    const QDir dir(resourcePath(folder));
    for (const QString& entry : dir.entryList(QDir::Files)) {
        std::string name = entry.toStdString();
        // Only plain files directly in the folder count; the matching names are then sorted
        // bytewise.
        if (name.ends_with(suffix))
            names.push_back(std::move(name));
    }
    std::ranges::sort(names);
    return names;
}

} // namespace tamdesk::companydb
