#pragma once
// A small INI document: sections of name=value lines, names compared without regard to case.
// Values that would not survive a plain line (surrounding blanks, quotes, line breaks) are written
// quoted with backslash escapes, so whatever is written reads back the same.
#include <QString>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamdesk::settings {

class IniFile {
public:
    static IniFile parse(const QString& text);
    QString serialize() const;

    std::optional<QString> value(const QString& section, const QString& name) const;
    void setValue(const QString& section, const QString& name, const QString& value);

private:
    struct Entry {
        QString name;
        QString value;
    };
    // Names are found through their case-folded form, so that a file of many values is read in
    // time proportional to its size.
    using Index = std::unordered_map<std::string, std::size_t>;
    struct Section {
        QString name;
        std::vector<Entry> entries;
        Index entryIndex;
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    std::vector<Section> sections_;
    Index sectionIndex_;
};

} // namespace tamdesk::settings
