/*
 * Writes a rich-text document as the export proceeds: text, font changes, tab stops, fields and
 * line shapes go through SectionedText into the header, footer or body as they arrive. The font
 * table, paper and margins are only known in full at the end, since fonts are numbered as they
 * first appear, so head() assembles them when closeDocument runs. newDocument must come first;
 * closeDocument writes the head, then the body, to the target path; discardDocument, also run by
 * the destructor, drops the work file.
 */
#include "export/RtfSink.h"

#include "export/FieldCode.h"
#include "report/Units.h"


#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tamdesk::exporting {

namespace {

// 1440 twips to the inch, rounded to the nearest; for example, 0.5 inch gives 720 and 1/72 inch
// gives 20.
int twips(double inches)
{
    return int(std::lround(inches * 1440));
}

// Text as rich-text characters: the format's own marks escaped, tabs and line ends as control words,
// everything past ASCII as a Unicode character with "?" for readers that cannot show it. Other
// control characters are dropped.
QByteArray escaped(const QString& text)
{
    QByteArray rtf;
    rtf.reserve(text.size() + 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            rtf += '\\';
            rtf += char(u);
        } else if (u == u'\t') {
            rtf += "\\tab ";
        } else if (u == u'\n') {
            rtf += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            rtf += char(u);
        } else if (u >= 0x80) {
            rtf += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return rtf;
}

} // namespace

RtfSink::RtfSink(l10n::FormatSettings formats) : formats_(std::move(formats)) {}

RtfSink::~RtfSink()
{
    discardDocument();
}

void RtfSink::newDocument(const QString& path)
{
    // Per-document state is reset here, but margins_ are not. Font index 0 is the default font
    // named by \deff0 in the head, and initCurrentFont writes the first font change into the body.
    path_ = path;
    text_.open(path);
    fonts_ = QStringList{QStringLiteral("Times New Roman")};
    tabs_.clear();
    paperWidth_.clear();
    paperHeight_.clear();
    landscape_ = false;
    paragraphStarted_ = false;
    initCurrentFont();
}

void RtfSink::setPaperFormat(const report::PageSetup& page)
{
    // The report's own paper, as the report prints it.
    const QSizeF size = page.pageSize();
    // The page size goes through report::toInches and then to twips, and is kept as text ready to
    // splice into the head.
    paperWidth_ = QByteArray::number(twips(report::toInches(size.width())));
    paperHeight_ = QByteArray::number(twips(report::toInches(size.height())));
    landscape_ = page.orientation == QPageLayout::Landscape;
}

void RtfSink::setMargins(double left, double right, double top, double bottom)
{
    const double given[4] = {left, right, top, bottom};
    // Each margin is raised to its minimum, in the order left, right, top, bottom, and head()
    // writes these raised values.
    for (int i = 0; i < 4; ++i)
        margins_[i] = std::max(given[i], minimumMargins[i]);
}

void RtfSink::startSection(DocSection section)
{
    text_.setSection(section);
    // A new section gets a fresh \pard with the current tab stops on its first text, instead of
    // continuing a paragraph opened in another section.
    paragraphStarted_ = false;
}

void RtfSink::initCurrentFont()
{
    setFont(report::FontSpec{QStringLiteral("Times New Roman"), 10});
}

int RtfSink::fontIndex(const QString& family)
{
    // Families are matched by exact name; a new one is appended, and its position is the \f number
    // the head's font table gives it. With only the first font in the table, a second family gets
    // index 1.
    const int index = int(fonts_.indexOf(family));
    if (index >= 0)
        return index;
    fonts_ << family;
    return int(fonts_.size()) - 1;
}

void RtfSink::setFont(const report::FontSpec& font)
{
    // Sizes are in half-points, so 10 pt gives \fs20 and 10.5 pt \fs21. \plain first clears bold,
    // italic and underline, so only the flags set here stay on. underline_ is kept for the tab
    // handling in exportText.
    underline_ = font.underline;
    text_.write("\\plain\\f" + QByteArray::number(fontIndex(font.family)) + "\\fs"
          + QByteArray::number(std::lround(font.pointSize * 2)) + (font.bold ? "\\b" : "") + (font.italic ? "\\i" : "")
          + (font.underline ? "\\ul" : "") + ' ');
}

// Every paragraph states its own properties, so a tab set or a page break never leaks into the next.
void RtfSink::startParagraph()
{
    // Tab stops are taken when the paragraph opens, so setTabs after that only affects the next
    // paragraph.
    if (paragraphStarted_)
        return;
    paragraphStarted_ = true;
    text_.write("\\pard" + tabs_ + ' ');
}

void RtfSink::exportText(const QString& text, const report::FontSpec* font)
{
    if (font)
        setFont(*font);
    // The text is cut at each tab and line end. For "A\tB\n": A opens the paragraph and is
    // written, then the tab, then B, then \par closes the paragraph. The empty piece at the end
    // opens nothing. A separator with nothing before it still opens a paragraph. Empty text writes
    // only the font change.
    int from = 0;
    for (int i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text.at(i) != u'\t' && text.at(i) != u'\n')
            continue;
        if (i > from || !end)
            startParagraph();
        if (i > from)
            text_.write(escaped(text.mid(from, i - from)));
        if (!end) {
            if (text.at(i) == u'\n') {
                text_.write("\\par\n");
                paragraphStarted_ = false;
            } else if (underline_) {
                // Underlined text underlines its words and blanks, never the tabs between them.
                text_.write("{\\ulnone\\tab}");
            } else {
                text_.write("\\tab ");
            }
        }
        from = i + 1;
    }
}

void RtfSink::clearTabs()
{
    tabs_.clear();
}

void RtfSink::setTabs(const TabSet& tabs)
{
    // Stops are appended to tabs_, so clearTabs must come first to replace them. Right alignment
    // is tested before centre, and a left stop gets no type word. A stop 2 inches in gives
    // \tx2880.
    for (const Tab& tab : tabs.tabs()) {
        const char* alignment = tab.alignment & Qt::AlignRight ? "\\tqr"
                                : tab.alignment & Qt::AlignHCenter ? "\\tqc"
                                                                    : "";
        tabs_ += alignment + QByteArray("\\tx") + QByteArray::number(twips(report::toInches(tab.position)));
    }
}

void RtfSink::insertPageBreak()
{
    // \page is written inside an open paragraph, opening one first if needed.
    startParagraph();
    text_.write("\\page ");
}

void RtfSink::exportSysData(report::SystemData kind)
{
    startParagraph();
    // The instruction comes from fieldCode with the format settings; "1" is the result a reader
    // shows until it updates the field.
    text_.write("{\\field{\\*\\fldinst " + escaped(fieldCode(kind, formats_)) + "}{\\fldrslt 1}}");
}

void RtfSink::exportShape(const PageElem& shape)
{
    // Lines anchored to the line's paragraph, x measured from the left margin.
    startParagraph();
    // x is measured from the left margin (posrelh 0), and y from the paragraph (\shpbypara,
    // posrelv 2). The pen goes from inches to points (×72) with a 0.25 pt floor, then to EMUs at
    // 12700 per point: a 1/72-inch pen gives 12700. Top and bottom are equal, so each shape is
    // flat.
    const int left = twips(shape.rect.left() - margins_[0]);
    const int right = twips(shape.rect.right() - margins_[0]);
    const double weight = std::max(shape.penWidth * 72, 0.25);
    const auto line = [&](double y) {
        const QByteArray top = QByteArray::number(twips(y));
        text_.write("{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(left) + "\\shptop" + top + "\\shpright"
              + QByteArray::number(right) + "\\shpbottom" + top
              + "\\shpbxmargin\\shpbxignore\\shpbypara\\shpbyignore\\shpwr3\\shpz0"
                "{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posrelv}{\\sv 2}}"
                "{\\sp{\\sn lineWidth}{\\sv "
              + QByteArray::number(std::lround(weight * 12700)) + "}}}}");
    };
    // A horizontal line is drawn at half the frame's height; top-and-bottom draws two lines, the
    // second one frame height lower. Both get a 2-point offset. Any other shape kind draws
    // nothing.
    if (shape.shape == report::ShapeKind::HorizontalLine) {
        line(shape.rect.height() / 2 + 2 / 72.0);
    } else if (shape.shape == report::ShapeKind::TopAndBottom) {
        line(2 / 72.0);
        line(shape.rect.height() + 2 / 72.0);
    }
}

QByteArray RtfSink::head() const
{
    // The font table lists fonts_ in index order, so each \fN written in the body finds its entry.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil " + escaped(fonts_.at(i)) + ";}";
    rtf += "}\n";
    const QByteArray margins = "\\margl" + QByteArray::number(twips(margins_[0])) + "\\margr"
                               + QByteArray::number(twips(margins_[1])) + "\\margt"
                               + QByteArray::number(twips(margins_[2])) + "\\margb"
                               + QByteArray::number(twips(margins_[3]));
    // Paper size is written only after setPaperFormat has given it; otherwise the reader's default
    // paper applies. The margins are written either way.
    if (!paperWidth_.isEmpty()) {
        rtf += "\\paperw" + paperWidth_ + "\\paperh" + paperHeight_ + margins + (landscape_ ? "\\landscape" : "")
               + "\n\\sectd\\pgwsxn" + paperWidth_ + "\\pghsxn" + paperHeight_ + (landscape_ ? "\\lndscpsxn" : "");
    } else {
        rtf += margins + "\n\\sectd";
    }
    // Header and footer distances are half the top and bottom margins: a 1-inch top margin gives
    // \headery720.
    rtf += "\\marglsxn" + QByteArray::number(twips(margins_[0])) + "\\margrsxn" + QByteArray::number(twips(margins_[1]))
           + "\\margtsxn" + QByteArray::number(twips(margins_[2])) + "\\margbsxn"
           + QByteArray::number(twips(margins_[3])) + "\\headery" + QByteArray::number(twips(margins_[2] / 2))
           + "\\footery" + QByteArray::number(twips(margins_[3] / 2)) + '\n';
    // A header or footer group is written only if something was written into that section.
    if (!text_.header().isEmpty())
        rtf += "{\\header " + text_.header() + "}\n";
    if (!text_.footer().isEmpty())
        rtf += "{\\footer " + text_.footer() + "}\n";
    return rtf;
}

void RtfSink::closeDocument()
{
    // Going back to the body resets the open paragraph; finish must run before writeDocument so
    // the body is flushed and rewound for reading.
    startSection(DocSection::Body);
    text_.finish();
    writeDocument();
    text_.discard();
}

void RtfSink::writeDocument()
{
    // The target is truncated and then filled: head, then the body in 64 KiB blocks, then the
    // brace closing the group the head opened. Any short write or failed flush throws
    // std::runtime_error.
    QFile document(path_);
    if (!document.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(document.errorString().toStdString());
    const auto put = [&](const QByteArray& data) {
        if (document.write(data) != data.size())
            throw std::runtime_error(document.errorString().toStdString());
    };
    put(head());
    // The body follows the head a block at a time.
    for (QByteArray block = text_.body().read(1 << 16); !block.isEmpty(); block = text_.body().read(1 << 16))
        put(block);
    put("}\n");
    if (!document.flush())
        throw std::runtime_error(document.errorString().toStdString());
}

void RtfSink::discardDocument() noexcept
{
    // Only the work file and the buffered body are dropped; whatever is at path_ is left to the
    // caller.
    text_.discard();
}

} // namespace tamdesk::exporting
