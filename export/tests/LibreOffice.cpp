/*
 * Runs a headless LibreOffice to convert exported files, then reads the flat OpenDocument XML it
 * writes with a streaming reader. The spreadsheet reader walks the first table's rows and cells,
 * expanding repeat counts and trimming trailing blanks. The document reader records paragraph
 * styles as it meets them and resolves each body paragraph's page break and tab stops through the
 * parent chain. The look reader tracks which run list is open and which paragraph and span styles
 * apply to each chunk of characters. Failures go through gtest's EXPECT macros, so callers still
 * get partial results.
 */
#include "LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tamdesk::exporting::test {

QStringList convertWithLibreOffice(const QStringList& files, const QString& format, const QString& extension,
                                   const QString& outFolder)
{
    // Gives each run its own LibreOffice profile, so parallel tests do not share one. The folder
    // is removed when this object goes out of scope, after the process has ended.
    QTemporaryDir profile;
    QProcess soffice;
    // -env:UserInstallation takes a file URL, not a plain path, hence QUrl::fromLocalFile.
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                          format, QStringLiteral("--outdir"), outFolder};
    arguments += files;
    // Merging the channels lets readAll collect stdout and stderr together for the failure
    // messages below.
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(QStringLiteral("soffice"), arguments);
    // Waits up to four minutes; a timeout leaves finished false, so the expectation fails with
    // whatever output there was.
    const bool finished = soffice.waitForFinished(240000);
    const QString output = QString::fromUtf8(soffice.readAll());
    EXPECT_TRUE(finished && soffice.exitCode() == 0) << output.toStdString();
    QStringList converted;
    for (const QString& file : files) {
        // The output name is the input's complete base name plus `extension`: "all.xlsx" with
        // "fods" becomes outFolder/all.fods, and "a.b.xlsx" becomes "a.b.fods".
        const QString path = QDir(outFolder).filePath(QFileInfo(file).completeBaseName() + u'.' + extension);
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString() << "\n" << output.toStdString();
        // Appended even when missing, so index i of the result always matches files[i].
        converted << path;
    }
    return converted;
}

std::vector<std::vector<SheetCell>> readFlatSpreadsheet(const QString& fodsPath)
{
    QFile file(fodsPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fodsPath.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<std::vector<SheetCell>> rows;
    // Counts table:table starts; meeting the second one ends the read, so only the first sheet is
    // returned.
    int tables = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.qualifiedName() == u"table:table" && ++tables > 1)
            break;
        if (xml.qualifiedName() != u"table:table-row")
            continue;
        // An absent repeat attribute reads as 0, and the max turns it into 1.
        const int rowRepeat = std::max(1, xml.attributes().value(QStringLiteral("table:number-rows-repeated")).toInt());
        std::vector<SheetCell> row;
        // The reader sits on the row's start element here, so this loop runs until that row's end
        // element.
        while (!(xml.isEndElement() && xml.qualifiedName() == u"table:table-row") && !xml.atEnd()) {
            xml.readNext();
            // Covered cells, the ones hidden under a merge, still count, so later cells keep their
            // column positions.
            if (!xml.isStartElement() || (xml.qualifiedName() != u"table:table-cell"
                                          && xml.qualifiedName() != u"table:covered-table-cell"))
                continue;
            const auto a = xml.attributes();
            SheetCell cell;
            cell.type = a.value(QStringLiteral("office:value-type")).toString();
            // Date cells keep their ISO date in office:date-value; other cells use office:value,
            // which is empty when absent.
            cell.value = a.hasAttribute(QStringLiteral("office:date-value")) ? a.value(QStringLiteral("office:date-value")).toString()
                                                               : a.value(QStringLiteral("office:value")).toString();
            cell.formula = a.value(QStringLiteral("table:formula")).toString();
            const int repeat = std::max(1, a.value(QStringLiteral("table:number-columns-repeated")).toInt());
            // The cell's paragraphs, as shown.
            QStringList paragraphs;
            // Reads up to this cell's end element, taking each text:p whole with its spans. A
            // self-closing cell still gives an end element, so the loop stops at once.
            for (;;) {
                xml.readNext();
                if (xml.atEnd() || (xml.isEndElement() && (xml.qualifiedName() == u"table:table-cell"
                                                           || xml.qualifiedName() == u"table:covered-table-cell")))
                    break;
                if (xml.isStartElement() && xml.qualifiedName() == u"text:p")
                    paragraphs << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
            cell.text = paragraphs.join(u'\n');
            // Copies the cell once per repeated column, capped at 1024, so a huge repeat count on
            // trailing padding cannot flood memory. Those blank copies are trimmed just below.
            for (int i = 0; i < std::min(repeat, 1024); ++i)
                row.push_back(cell);
        }
        // Drops trailing cells with neither a type nor text: a row "a", blank, blank keeps one
        // cell. Blank cells between filled ones stay.
        while (!row.empty() && row.back().type.isEmpty() && row.back().text.isEmpty())
            row.pop_back();
        // Repeated rows are pushed as separate copies, with the same 1024 cap.
        for (int i = 0; i < std::min(rowRepeat, 1024); ++i)
            rows.push_back(row);
    }
    // Trailing rows left empty after trimming are dropped; empty rows between data rows stay as
    // empty vectors.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

// Keeps each row's cell count, so the result compares directly with printed lines split into
// columns.
std::vector<QStringList> textsOf(const std::vector<std::vector<SheetCell>>& grid)
{
    std::vector<QStringList> texts;
    for (const auto& row : grid) {
        QStringList line;
        for (const SheetCell& cell : row)
            line << cell.text;
        texts.push_back(line);
    }
    return texts;
}

double lengthInInches(QStringView length)
{
    // Maps each unit to how many of it make an inch. "2.54cm" gives 2.54 / 2.54 = 1, and "72pt"
    // gives 72 / 72 = 1.
    static const std::map<QString, double> perInch{
        {QStringLiteral("in"), 1}, {QStringLiteral("cm"), 2.54}, {QStringLiteral("mm"), 25.4},
        {QStringLiteral("pt"), 72}};
    // No unit is a suffix of another, so the map's order cannot change the match.
    for (const auto& [unit, count] : perInch)
        if (length.endsWith(unit))
            return length.chopped(unit.size()).toDouble() / count;
    // With no known unit the whole text is parsed as a number; an unknown suffix such as "10px"
    // fails to parse and gives 0.
    return length.toDouble();
}

namespace {

// hasTabStops is kept apart from tabStops because a style:tab-stops element with no stops still
// overrides inherited stops, leaving none.
struct ParagraphStyle {
    QString parent;
    bool pageBreakBefore = false;
    std::vector<TabStop> tabStops;
    bool hasTabStops = false;
};

// Reads a style:style element of the paragraph family up to its end.
ParagraphStyle readParagraphStyle(QXmlStreamReader& xml)
{
    ParagraphStyle style;
    style.parent = xml.attributes().value(QStringLiteral("style:parent-style-name")).toString();
    // Called on the style's start element; it consumes everything up to the matching end, so the
    // caller's loop resumes after the style.
    while (!xml.atEnd() && !(xml.isEndElement() && xml.qualifiedName() == u"style:style")) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.qualifiedName() == u"style:paragraph-properties") {
            // Each paragraph-properties element sets the flag afresh; a missing fo:break-before
            // gives false.
            style.pageBreakBefore = a.value(QStringLiteral("fo:break-before")) == u"page";
        } else if (xml.qualifiedName() == u"style:tab-stops") {
            style.hasTabStops = true;
        } else if (xml.qualifiedName() == u"style:tab-stop") {
            const QString type = a.value(QStringLiteral("style:type")).toString();
            // Positions become inches, and a stop with no style:type counts as "left".
            style.tabStops.push_back({lengthInInches(a.value(QStringLiteral("style:position"))),
                                      type.isEmpty() ? QStringLiteral("left") : type});
        }
    }
    return style;
}

} // namespace

std::vector<DocParagraph> readFlatDocument(const QString& fodtPath)
{
    QFile file(fodtPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fodtPath.toStdString();
    QXmlStreamReader xml(&file);
    // Keyed by style name; a later style with the same name replaces the earlier one.
    std::map<QString, ParagraphStyle> styles;
    std::vector<DocParagraph> paragraphs;
    bool body = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.qualifiedName();
        // Paragraphs before office:text, such as those in master page headers, are skipped.
        if (name == u"office:text") {
            body = true;
        } else if (name == u"style:style" && xml.attributes().value(QStringLiteral("style:family")) == u"paragraph") {
            const QString styleName = xml.attributes().value(QStringLiteral("style:name")).toString();
            styles[styleName] = readParagraphStyle(xml);
        } else if (body && (name == u"text:p" || name == u"text:h")) {
            DocParagraph paragraph;
            QString styleName = xml.attributes().value(QStringLiteral("text:style-name")).toString();
            // Reads the paragraph's text with its spans and consumes it up to its end element.
            paragraph.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            bool tabsFound = false;
            // Walks at most 16 ancestors and stops at an unknown or empty name; the cap also ends
            // a cycle. A page break from any level counts, but tab stops come from the nearest
            // style that declares them. For example, P1 without tabs under Standard with stops
            // takes Standard's stops.
            for (int depth = 0; depth < 16 && styles.count(styleName); ++depth) {
                const ParagraphStyle& style = styles[styleName];
                paragraph.pageBreakBefore = paragraph.pageBreakBefore || style.pageBreakBefore;
                if (!tabsFound && style.hasTabStops) {
                    paragraph.tabStops = style.tabStops;
                    tabsFound = true;
                }
                styleName = style.parent;
            }
            paragraphs.push_back(paragraph);
        }
    }
    return paragraphs;
}

namespace {

// Keys are qualified names with their prefix, such as "fo:font-size"; a repeated name keeps the
// last value.
std::map<QString, QString> attributesOf(const QXmlStreamReader& xml)
{
    std::map<QString, QString> attributes;
    for (const QXmlStreamAttribute& a : xml.attributes())
        attributes[a.qualifiedName().toString()] = a.value().toString();
    return attributes;
}

struct TextStyle {
    QString parent;
    std::map<QString, QString> properties;
};

// A style's text properties over those it inherits.
std::map<QString, QString> resolved(const std::map<QString, TextStyle>& styles, QString name)
{
    // Collects the chain from the named style upward, capped at 16, then applies it from the
    // farthest ancestor down. A parent's 10pt under a child's 12pt gives 12pt; an unknown name
    // gives an empty map.
    std::vector<const TextStyle*> chain;
    for (int depth = 0; depth < 16 && styles.count(name); ++depth) {
        chain.push_back(&styles.at(name));
        name = chain.back()->parent;
    }
    std::map<QString, QString> properties;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        for (const auto& [key, value] : (*at)->properties)
            properties[key] = value;
    return properties;
}

} // namespace

DocumentLook readDocumentLook(const QString& fodtPath)
{
    QFile file(fodtPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fodtPath.toStdString();
    QXmlStreamReader xml(&file);
    // Default styles have no style:name, so their currentStyle is empty and their text properties
    // are not recorded.
    std::map<QString, TextStyle> styles;
    QString currentStyle;
    DocumentLook look;
    // Points at look.header inside style:header and at look.body inside office:text. It is null
    // elsewhere, so text in other parts is dropped.
    std::vector<TextRun>* runs = nullptr;
    QStringList openStyles; // the paragraph's style, then the spans' inside it
    bool inParagraph = false;
    bool inPageLayout = false; // the page's own layout, not a default style's
    // Merges the resolved properties of the paragraph style and then each open span, later ones
    // winning, so a span's bold overrides its paragraph's. Empty text and text outside a paragraph
    // or open section are ignored.
    const auto addText = [&](const QString& text) {
        if (!runs || !inParagraph || text.isEmpty())
            return;
        std::map<QString, QString> properties;
        for (const QString& style : openStyles)
            for (const auto& [key, value] : resolved(styles, style))
                properties[key] = value;
        runs->push_back({text, properties});
    };
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == u"style:style" || name == u"style:default-style") {
                currentStyle = xml.attributes().value(QStringLiteral("style:name")).toString();
                // Records the parent on the start element; the text-properties children then fill
                // in this style's own properties.
                styles[currentStyle].parent = xml.attributes().value(QStringLiteral("style:parent-style-name")).toString();
            } else if (name == u"style:text-properties" && !currentStyle.isEmpty()) {
                for (const auto& [key, value] : attributesOf(xml))
                    styles[currentStyle].properties[key] = value;
            } else if (name == u"style:page-layout-properties" && inPageLayout && look.pageLayout.empty()) {
                look.pageLayout = attributesOf(xml);
            } else if (name == u"draw:line") {
                const auto a = xml.attributes();
                // Only the horizontal span counts: x1 "0.5in" and x2 "4.5in" give 4.0, whatever
                // the y values.
                look.lines.push_back(std::abs(lengthInInches(a.value(QStringLiteral("svg:x2")))
                                              - lengthInInches(a.value(QStringLiteral("svg:x1")))));
            } else if (name == u"style:page-layout") {
                inPageLayout = true;
            } else if (name == u"style:header") {
                runs = &look.header;
            } else if (name == u"office:text") {
                runs = &look.body;
            } else if (name == u"text:p" || name == u"text:h") {
                inParagraph = true;
                // A new paragraph resets the stack to its own style; spans then push theirs on
                // top.
                openStyles = QStringList{xml.attributes().value(QStringLiteral("text:style-name")).toString()};
            } else if (name == u"text:span") {
                openStyles << xml.attributes().value(QStringLiteral("text:style-name")).toString();
            }
        } else if (xml.isEndElement()) {
            if (name == u"style:style" || name == u"style:default-style")
                currentStyle.clear();
            else if (name == u"style:page-layout")
                inPageLayout = false;
            else if (name == u"style:header" || name == u"office:text")
                runs = nullptr;
            else if (name == u"text:p" || name == u"text:h")
                inParagraph = false;
            else if (name == u"text:span" && openStyles.size() > 1)
                openStyles.removeLast();
        } else if (xml.isCharacters()) {
            // Elements such as text:tab carry no characters, so text on either side of a tab
            // becomes separate runs.
            addText(xml.text().toString());
        }
    }
    return look;
}

} // namespace tamdesk::exporting::test
