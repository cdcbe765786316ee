#include "settings/IniFile.h"

#include "core/Text.h"

#include <QStringList>

namespace tamdesk::settings {

namespace {

std::string folded(const QString& name) { return db::caseFolded(name.toStdString()); }

// Quotes are needed where parse would lose something: leading or trailing blanks it trims, a
// leading quote it takes for quoting, a line break that splits the line.
bool needsQuotes(const QString& v)
{
    if (v.isEmpty())
        return false;
    // An empty value is written as "name=" and reads back empty without quotes.
    return v.front().isSpace() || v.back().isSpace() || v.front() == u'"' || v.contains(u'\n')
        || v.contains(u'\r');
}

QString quote(const QString& v)
{
    QString out = QStringLiteral("\"");
    for (QChar c : v) {
        // A backslash is escaped as well, because unquote takes the character after any backslash
        // literally unless it is n or r.
        if (c == u'"' || c == u'\\')
            out += u'\\', out += c;
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + u'"';
}

QString unquote(const QString& v)
{
    // A value that does not both start and end with a quote is kept as is, so "abc stays "abc.
    if (v.size() < 2 || v.front() != u'"' || v.back() != u'"')
        return v;
    QString out;
    for (qsizetype i = 1; i + 1 < v.size(); ++i) {
        QChar c = v[i];
        // The i + 2 test keeps the closing quote from being escaped: in "a\" the backslash at
        // index 2 of 4 is copied as is.
        if (c == u'\\' && i + 2 < v.size()) {
            const QChar e = v[++i];
            // An escaped n gives a line feed and r a carriage return; any other escaped character,
            // such as a quote or backslash, stands for itself.
            out += e == u'n' ? QChar(u'\n') : e == u'r' ? QChar(u'\r') : e;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

IniFile IniFile::parse(const QString& text)
{
    IniFile ini;
    Section* current = nullptr;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        // Lines are trimmed first, so indented comments and blank lines are skipped too.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = ini.findSection(name);
            if (!current) {
                ini.sectionIndex_.emplace(folded(name), ini.sections_.size());
                current = &ini.sections_.emplace_back(Section{name, {}, {}});
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=', with '=' first, or before any section header is dropped.
        if (eq <= 0 || !current)
            continue;
        // The split is at the first '=', so a value may contain '=' itself.
        const QString name = line.left(eq).trimmed();
        const QString value = unquote(line.mid(eq + 1).trimmed());
        ini.setValue(current->name, name, value);
    }
    return ini;
}

QString IniFile::serialize() const
{
    QString out;
    // A blank line separates sections, and a section without entries still writes its header.
    for (const Section& s : sections_) {
        if (!out.isEmpty())
            out += u'\n';
        out += u'[' + s.name + QStringLiteral("]\n");
        for (const Entry& e : s.entries)
            out += e.name + u'=' + (needsQuotes(e.value) ? quote(e.value) : e.value) + u'\n';
    }
    return out;
}

std::optional<QString> IniFile::value(const QString& section, const QString& name) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto found = s->entryIndex.find(folded(name));
    if (found == s->entryIndex.end())
        return std::nullopt;
    return s->entries[found->second].value;
}

void IniFile::setValue(const QString& section, const QString& name, const QString& value)
{
    Section* s = findSection(section);
    if (!s) {
        sectionIndex_.emplace(folded(section), sections_.size());
        s = &sections_.emplace_back(Section{section, {}, {}});
    }
    // A name already present under any case keeps its first spelling and position and only takes
    // the new value.
    const auto [found, added] = s->entryIndex.emplace(folded(name), s->entries.size());
    if (added)
        s->entries.push_back({name, value});
    else
        s->entries[found->second].value = value;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    const auto found = sectionIndex_.find(folded(name));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    // The const lookup reuses the non-const one, which changes nothing.
    return const_cast<IniFile*>(this)->findSection(name);
}

} // namespace tamdesk::settings
