/*
 * Translates a spreadsheet display format into OpenDocument data-style XML. The format is first
 * split into sections at unquoted semicolons. Each section is then scanned into number:text,
 * number:number and day, month and year elements. The result is wrapped as a date style if any
 * date part appeared, and as a number style otherwise. A format with a second section yields two
 * styles joined by a style:map.
 */
#include "export/OdfDataStyle.h"

#include <QStringList>

namespace tamdesk::exporting {

namespace {

QByteArray xmlText(const QString& text)
{
    // Escapes &, < and > and quotes, so that literal text is valid inside an element.
    return text.toHtmlEscaped().toUtf8();
}

// The format's sections, split at the semicolons outside quoted literals.
QStringList sections(const QString& format)
{
    // Starts with one empty section, so an empty format still gives one section and a trailing
    // semicolon gives an empty last one.
    QStringList parts{QString()};
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u';' && !quoted) {
            parts << QString();
            continue;
        }
        parts.back() += c;
        // A quote toggles the quoted state, so the semicolon in "a;b" stays inside its section.
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && !quoted && i + 1 < format.size())
            parts.back() += format.at(++i); // an escaped character stays with its escape
    }
    return parts;
}

struct Section {
    QByteArray elements;
    bool date = false;
};

// One section's elements: literals as number:text, the digits as number:number, day, month and
// year runs as date parts.
Section section(const QString& format)
{
    Section result;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            result.elements += "<number:text>" + xmlText(literal) + "</number:text>";
        literal.clear();
    };
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'"') {
            // An unclosed quote takes the rest of the format as literal.
            const int end = format.indexOf(u'"', i + 1);
            literal += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
        } else if (c == u'\\' && i + 1 < format.size()) {
            literal += format.at(i + 1);
            i += 2;
        } else if (c == u'#' || c == u'0') {
            int integerZeros = 0;
            int decimals = 0;
            bool grouping = false;
            bool point = false;
            // Consumes the whole digit run. For example, #,##0.00 gives grouping, one integer zero
            // and two decimals. A second point, or a comma after the point, ends the run.
            for (; i < format.size(); ++i) {
                const QChar d = format.at(i);
                if (d == u',' && !point)
                    grouping = true;
                else if (d == u'.' && !point)
                    point = true;
                else if (d == u'0')
                    ++(point ? decimals : integerZeros);
                else if (d != u'#')
                    break;
            }
            // A literal gathered so far is written before the number, so the elements keep the
            // order of the format.
            flush();
            result.elements += "<number:number number:decimal-places=\"" + QByteArray::number(decimals)
                               + "\" number:min-decimal-places=\"" + QByteArray::number(decimals)
                               + "\" number:min-integer-digits=\"" + QByteArray::number(integerZeros) + "\""
                               + (grouping ? " number:grouping=\"true\"" : "") + "/>";
        } else if (c == u'd' || c == u'm' || c == u'y') {
            int run = 1;
            while (i + run < format.size() && format.at(i + run) == c)
                ++run;
            flush();
            // Runs of two or more d or m, and three or more y, get the long style; d, m and yy get
            // none. An m is always read as a month here.
            const QByteArray style = run > (c == u'y' ? 2 : 1) ? " number:style=\"long\"" : "";
            const char* part = c == u'd' ? "day" : c == u'm' ? "month" : "year";
            result.elements += "<number:" + QByteArray(part) + style + "/>";
            // One date part is enough to make the whole section a date style.
            result.date = true;
            i += run;
        } else {
            literal += c;
            ++i;
        }
    }
    flush();
    return result;
}

QByteArray style(const Section& s, const QByteArray& name, const QByteArray& extra)
{
    const QByteArray kind = s.date ? "number:date-style" : "number:number-style";
    return "<" + kind + " style:name=\"" + name + "\">" + s.elements + extra + "</" + kind + ">";
}

} // namespace

QByteArray odfDataStyle(const QString& format, const QByteArray& name)
{
    const QStringList parts = sections(format);
    const Section first = section(parts.at(0));
    // Only the first two sections are used.
    if (parts.size() < 2)
        return style(first, name, {});
    // The negative section is the style itself; positive values are mapped to the first section.
    const QByteArray positive = name + "P0";
    // The map shows values of zero and above with the P0 style. For example, for name N1, N1P0
    // holds the first section for those values, and N1 itself holds the second section, for
    // negatives.
    return style(first, positive, {})
           + style(section(parts.at(1)), name,
                   "<style:map style:condition=\"value()&gt;=0\" style:apply-style-name=\"" + positive + "\"/>");
}

} // namespace tamdesk::exporting
