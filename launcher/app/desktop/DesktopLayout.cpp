/*
 * Converts a desktop's state to one DesktopRow per component and back. Each row's text is a header
 * line followed by key=value lines, values percent-encoded and images stored as base64 PNG; Writer
 * builds that text, and Reader parses it into a map from which each typed getter removes the key
 * it reads, checking its limits. decodeDesktop reads, for each row's kind, the keys encodeDesktop
 * writes for it, then Reader::finish refuses any key left, so a missing, repeated, unknown or
 * out-of-range value throws DesktopFormatError.
 */
#include "DesktopLayout.h"
#include "kit/core/WholeNumber.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace tamdesk::launcher::desktop {

namespace {

// The first line of every record names the format and its version.
const QString header = QStringLiteral("tamdesk-desktop 1");

class Writer {
public:
    void put(const char* key, const QString& value)
    {
        // Percent encoding leaves no newline or '=' in a value, so the reader can split on lines
        // and on the first '='.
        text_ += QLatin1Char('\n') + QLatin1String(key) + QLatin1Char('=') +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    void put(const char* key, int value) { put(key, QString::number(value)); }
    void put(const char* key, bool value) { put(key, value ? QStringLiteral("1") : QStringLiteral("0")); }
    void put(const char* key, const QImage& image)
    {
        // A null image is written as an empty value, which Reader::image reads back as a null
        // image.
        if (image.isNull())
            return put(key, QString());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        put(key, QString::fromLatin1(png.toBase64()));
    }
    void putRect(const QRect& r)
    {
        put("left", r.left());
        put("top", r.top());
        put("width", r.width());
        put("height", r.height());
    }
    // Each put starts with a newline, so a record with no values is the header alone.
    QString text() const { return header + text_; }

private:
    QString text_;
};

class Reader {
public:
    explicit Reader(const DesktopRow& row)
    {
        QStringList lines = row.data.split(QLatin1Char('\n'));
        // Empty data splits into one empty line, which is not the header, so it fails too.
        if (lines.isEmpty() || lines.takeFirst() != header)
            fail("it was written by another version");
        for (const QString& line : lines) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // indexOf gives -1 when there is no '=', which includes a blank line, and 0 when the
            // key is empty; both fail.
            if (equals <= 0)
                fail("a line has no value");
            const QString key = line.left(equals);
            if (values_.contains(key))
                fail("a value is given twice");
            // The writer emits only ASCII, so toLatin1 turns its text back into the encoded bytes.
            values_.insert(key, QUrl::fromPercentEncoding(line.mid(equals + 1).toLatin1()));
        }
    }
    QString text(const QString& key, int maxLength)
    {
        const QString value = take(key);
        if (value.size() > maxLength)
            fail("\"" + key + "\" is too long");
        return value;
    }
    int number(const QString& key, int low, int high)
    {
        const auto value = kitcore::wholeNumber(take(key), {low, high});
        if (!value)
            fail("\"" + key + "\" is out of range");
        return int(*value);
    }
    bool flag(const QString& key) { return number(key, 0, 1) == 1; }
    QImage image(const QString& key, int maxSide)
    {
        const QString encoded = take(key);
        if (encoded.isEmpty())
            return {};
        // With AbortOnBase64DecodingErrors bad base64 gives an empty array, which the check below
        // refuses like a picture that fails to load or is too large.
        const QByteArray png = QByteArray::fromBase64(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QImage image;
        if (png.isEmpty() || !image.loadFromData(png, "PNG") || image.width() > maxSide || image.height() > maxSide)
            fail("\"" + key + "\" is not a picture of the allowed size");
        return image;
    }
    QRect rect()
    {
        // Left and top may be negative; width and height have 1 as their low bound.
        const int left = number(QStringLiteral("left"), -limits::maxCoordinate, limits::maxCoordinate);
        const int top = number(QStringLiteral("top"), -limits::maxCoordinate, limits::maxCoordinate);
        const int width = number(QStringLiteral("width"), 1, limits::maxCoordinate);
        const int height = number(QStringLiteral("height"), 1, limits::maxCoordinate);
        return {left, top, width, height};
    }
    // Every value of the record was read: a value that this version does not know is refused.
    void finish() const
    {
        if (!values_.isEmpty())
            fail("\"" + values_.keys().first() + "\" is not known");
    }

private:
    // A read removes its key, so reading a key twice fails as missing and finish sees only the
    // keys never read.
    QString take(const QString& key)
    {
        const auto found = values_.constFind(key);
        if (found == values_.cend())
            fail("\"" + key + "\" is missing");
        const QString value = *found;
        values_.erase(found);
        return value;
    }
    [[noreturn]] static void fail(const QString& why) { throw DesktopFormatError(why.toStdString()); }

    QHash<QString, QString> values_;
};

bool isButtonName(const QString& name)
{
    // A letter, then up to 39 letters, digits or underscores: 40 characters at most.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,39}$"));
    return valid.match(name).hasMatch();
}

DesktopRow encode(ComponentKind kind, int index, const Writer& writer)
{
    return {int(kind), index, writer.text()};
}

ButtonState readButton(Reader& in)
{
    ButtonState b;
    b.name = in.text(QStringLiteral("name"), 40);
    if (!isButtonName(b.name))
        throw DesktopFormatError("a button's name is not a name");
    b.geometry = in.rect();
    b.caption = in.text(QStringLiteral("caption"), limits::maxCaption);
    b.glyph = in.image(QStringLiteral("glyph"), limits::maxGlyphSide);
    b.shown = in.flag(QStringLiteral("shown"));
    b.fontFamily = in.text(QStringLiteral("fontFamily"), 64);
    b.fontPixelSize = in.number(QStringLiteral("fontPixelSize"), 1, 200);
    b.fontBold = in.flag(QStringLiteral("fontBold"));
    b.fontItalic = in.flag(QStringLiteral("fontItalic"));
    // Only red, green and blue are stored; qRgb makes the read colour opaque.
    b.fontColour = qRgb(in.number(QStringLiteral("fontRed"), 0, 255), in.number(QStringLiteral("fontGreen"), 0, 255),
                        in.number(QStringLiteral("fontBlue"), 0, 255));
    // The ranges end at the last enumerator, so the casts yield only declared values.
    b.frameStyle = FrameStyle(in.number(QStringLiteral("frameStyle"), 0, int(FrameStyle::fsMono)));
    b.textAlign = TextAlign(in.number(QStringLiteral("textAlign"), 0, int(TextAlign::ttaCenter)));
    b.wordWrap = in.flag(QStringLiteral("wordWrap"));
    b.showPressed = in.flag(QStringLiteral("showPressed"));
    b.movable = in.flag(QStringLiteral("movable"));
    return b;
}

} // namespace

std::vector<DesktopRow> encodeDesktop(const DesktopState& state)
{
    std::vector<DesktopRow> rows;
    if (state.wallpaper) {
        Writer w;
        w.put("picture", state.wallpaper->picture);
        rows.push_back(encode(ComponentKind::Wallpaper, 0, w));
    }
    // A button's row index is its position, but decoding keeps buttons in row order and does not
    // read that index.
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        const ButtonState& b = state.buttons[i];
        Writer w;
        w.put("name", b.name);
        w.putRect(b.geometry);
        w.put("caption", b.caption);
        w.put("glyph", b.glyph);
        w.put("shown", b.shown);
        w.put("fontFamily", b.fontFamily);
        w.put("fontPixelSize", b.fontPixelSize);
        w.put("fontBold", b.fontBold);
        w.put("fontItalic", b.fontItalic);
        w.put("fontRed", qRed(b.fontColour));
        w.put("fontGreen", qGreen(b.fontColour));
        w.put("fontBlue", qBlue(b.fontColour));
        w.put("frameStyle", int(b.frameStyle));
        w.put("textAlign", int(b.textAlign));
        w.put("wordWrap", b.wordWrap);
        w.put("showPressed", b.showPressed);
        w.put("movable", b.movable);
        rows.push_back(encode(ComponentKind::Button, int(i), w));
    }
    for (const PanelState& p : state.panels) {
        Writer w;
        w.putRect(p.geometry);
        w.put("open", p.open);
        rows.push_back(encode(ComponentKind::Panel, p.index, w));
    }
    for (const GridState& g : state.grids) {
        Writer w;
        // The count comes first; columns follow as field0, width0, field1, width1 and so on.
        w.put("columns", int(g.columns.size()));
        for (std::size_t c = 0; c < g.columns.size(); ++c) {
            w.put(QStringLiteral("field%1").arg(c).toLatin1().constData(), g.columns[c].field);
            w.put(QStringLiteral("width%1").arg(c).toLatin1().constData(), g.columns[c].width);
        }
        rows.push_back(encode(ComponentKind::Grid, g.index, w));
    }
    if (state.notes) {
        Writer w;
        w.put("text", state.notes->text);
        rows.push_back(encode(ComponentKind::Notes, 0, w));
    }
    return rows;
}

DesktopState decodeDesktop(const std::vector<DesktopRow>& rows, const std::function<QStringList(int)>& gridFields)
{
    DesktopState state;
    for (const DesktopRow& row : rows) {
        // The whole record is parsed, header and duplicates checked, before its kind is looked at.
        Reader in(row);
        switch (ComponentKind(row.kind)) {
        case ComponentKind::Wallpaper:
            // A later wallpaper or notes row replaces an earlier one.
            state.wallpaper = WallpaperState{in.image(QStringLiteral("picture"), limits::maxPictureSide)};
            break;
        case ComponentKind::Button:
            // The limit is checked before reading, so a decoded desktop holds at most maxButtons
            // buttons.
            if (int(state.buttons.size()) >= limits::maxButtons)
                throw DesktopFormatError("too many buttons");
            state.buttons.push_back(readButton(in));
            break;
        case ComponentKind::Panel:
            if (row.componentIndex < 0 || row.componentIndex > 4)
                throw DesktopFormatError("no such panel");
            state.panels.push_back({row.componentIndex, in.rect(), in.flag(QStringLiteral("open"))});
            break;
        case ComponentKind::Grid: {
            if (row.componentIndex < 0 || row.componentIndex > 3)
                throw DesktopFormatError("no such grid");
            GridState grid{row.componentIndex, {}};
            // Each column's field must be one the grid with that index shows, as gridFields
            // reports; with a count of 2 the keys field0, width0, field1 and width1 are read.
            const QStringList known = gridFields(row.componentIndex);
            const int count = in.number(QStringLiteral("columns"), 0, limits::maxColumns);
            for (int c = 0; c < count; ++c) {
                ColumnState column{in.text(QStringLiteral("field%1").arg(c), 40),
                                   in.number(QStringLiteral("width%1").arg(c), 0, limits::maxCoordinate)};
                if (!known.contains(column.field))
                    throw DesktopFormatError("a grid names a field it does not show");
                grid.columns.push_back(column);
            }
            state.grids.push_back(grid);
            break;
        }
        case ComponentKind::Notes:
            state.notes = NotesState{in.text(QStringLiteral("text"), limits::maxNotes)};
            break;
        default:
            throw DesktopFormatError("a row is of no known kind");
        }
        // Runs after every kind, so a key the kind did not read fails the whole decode.
        in.finish();
    }
    return state;
}

} // namespace tamdesk::launcher::desktop
