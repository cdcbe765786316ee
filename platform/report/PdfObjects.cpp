/*
 * Reads a PDF held in memory by tokenizing its text rather than building a tree of objects. A
 * Tokenizer turns bytes into words, names, strings and brackets, and every other function here
 * walks those tokens. PdfDocument finds the last "startxref", reads the cross-reference table it
 * points to into one offset per object number, and object() tokenizes from such an offset to cut
 * out one object's value and stream. The free functions take such a value: dictionaryValue skips
 * whole nested values to reach a top-level key, and forEachReference finds each "N G R" so
 * references() can list them and withReferencesRenumbered can rewrite their numbers. Every view
 * returned points into the caller's bytes.
 */
#include "report/PdfObjects.h"

#include <algorithm>
#include <cstring>

namespace tamdesk::report::pdf {

namespace {

bool isBlank(char c)
{
    // NUL separates tokens just as a space does.
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    // strchr also finds the terminating NUL of its pattern, so without the first test NUL would
    // count as a delimiter.
    return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr;
}

bool isNumber(QByteArrayView text)
{
    // Only unsigned integers count: "-1", "1.5" and an empty text are not numbers, so none of them
    // can start a reference.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

enum class Kind { Word, Name, String, DictionaryOpen, DictionaryClose, ArrayOpen, ArrayClose, Brace };

struct Token {
    Kind kind;
    qsizetype begin;
    qsizetype end;
};

// Splits PDF text into tokens; a string, with its nested parentheses and escapes, is one token.
class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView text, qsizetype from = 0) : text_(text), at_(from) {}

    std::optional<Token> next()
    {
        skipBlanks();
        if (at_ >= text_.size())
            return std::nullopt;
        const qsizetype begin = at_;
        const auto token = [&](Kind kind, qsizetype end) {
            at_ = end;
            return Token{kind, begin, end};
        };
        // doubled tells "<<" and ">>" from a single '<' or '>'; at the last byte it is false.
        const bool doubled = begin + 1 < text_.size() && text_[begin + 1] == text_[begin];
        switch (text_[begin]) {
        case '(':
            return token(Kind::String, stringEnd(begin));
        case '<':
            if (doubled)
                return token(Kind::DictionaryOpen, begin + 2);
            return token(Kind::String, hexStringEnd(begin));
        case '>':
            if (doubled)
                return token(Kind::DictionaryClose, begin + 2);
            // A lone '>' can only close a hex string, and the '<' case reads a hex string whole,
            // so meeting one here means the text is broken.
            throw PdfError("a '>' outside a dictionary");
        case ')':
            throw PdfError("a ')' outside a string");
        case '[':
            return token(Kind::ArrayOpen, begin + 1);
        case ']':
            return token(Kind::ArrayClose, begin + 1);
        case '{':
        case '}':
            return token(Kind::Brace, begin + 1);
        default:
            break;
        }
        const bool name = text_[begin] == '/';
        // The slash is stepped over before the loop because it is itself a delimiter; without that
        // a name would end where it began. A word never starts on a delimiter, since the switch
        // and skipBlanks took them all.
        qsizetype end = begin + (name ? 1 : 0);
        while (end < text_.size() && !isBlank(text_[end]) && !isDelimiter(text_[end]))
            ++end;
        return token(name ? Kind::Name : Kind::Word, end);
    }

    Token required()
    {
        if (const auto token = next())
            return *token;
        throw PdfError("the text ends too early");
    }

    QByteArrayView text(const Token& token) const { return text_.sliced(token.begin, token.end - token.begin); }
    qsizetype position() const { return at_; }

    // Reads the rest of the value that starts with first (a whole dictionary or array, a reference
    // as one value) and gives where it ends.
    qsizetype valueEnd(const Token& first)
    {
        // Dictionaries and arrays share one depth count, so "<< /A [1 2] >>" ends at its ">>"; the
        // two kinds of bracket are not matched against each other.
        if (first.kind == Kind::DictionaryOpen || first.kind == Kind::ArrayOpen) {
            int depth = 1;
            for (;;) {
                const Token token = required();
                if (token.kind == Kind::DictionaryOpen || token.kind == Kind::ArrayOpen)
                    ++depth;
                else if ((token.kind == Kind::DictionaryClose || token.kind == Kind::ArrayClose) && --depth == 0)
                    return token.end;
            }
        }
        if (isNumber(text(first))) {
            // The look-ahead runs on a copy, so when no "G R" follows, the tokenizer stays just
            // after the number. In "/W 5 /H 7" the value 5 ends at its own end and "/H" is read
            // next; in "/P 5 0 R" "0 R" is consumed as well.
            Tokenizer ahead = *this;
            const auto generation = ahead.next();
            const auto r = ahead.next();
            if (generation && r && isNumber(text(*generation)) && text(*r) == "R") {
                *this = ahead;
                return r->end;
            }
        }
        return first.end;
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size()) {
            if (isBlank(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '%') {
                // A comment runs to the end of its line; the line break is then skipped as a
                // blank.
                while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r')
                    ++at_;
            } else {
                return;
            }
        }
    }

    qsizetype stringEnd(qsizetype from) const
    {
        int depth = 0;
        // depth counts the opening '(' itself, so "(a(b)c)" goes 1, 2, 1, 0 and ends after the
        // last ')'; a backslash skips the byte after it, so "(a\)b)" is one string.
        for (qsizetype at = from; at < text_.size(); ++at) {
            if (text_[at] == '\\')
                ++at;
            else if (text_[at] == '(')
                ++depth;
            else if (text_[at] == ')' && --depth == 0)
                return at + 1;
        }
        throw PdfError("a string is not closed");
    }

    qsizetype hexStringEnd(qsizetype from) const
    {
        // A hex string holds no '>', so the first one after its '<' closes it.
        const qsizetype close = text_.indexOf('>', from);
        if (close < 0)
            throw PdfError("a hex string is not closed");
        return close + 1;
    }

    QByteArrayView text_;
    qsizetype at_;
};

// Calls visit with the object number's token of each "N G R" outside strings and comments.
template <typename Visit>
void forEachReference(QByteArrayView text, Visit visit)
{
    Tokenizer tokens(text);
    // The two tokens before the current one; a reference is two numbers followed by the word R.
    std::optional<Token> beforeLast;
    std::optional<Token> last;
    while (const auto token = tokens.next()) {
        if (token->kind == Kind::Word && tokens.text(*token) == "R" && beforeLast && last
            && isNumber(tokens.text(*beforeLast)) && isNumber(tokens.text(*last)))
            visit(*beforeLast, tokens.text(*beforeLast).toInt());
        beforeLast = last;
        last = token;
    }
}

// The object number when the whole value is one reference.
std::optional<int> referenceValue(QByteArrayView value)
{
    Tokenizer tokens(value);
    const auto number = tokens.next();
    // A value counts only when it is exactly "N G R": valueEnd returns number->end unchanged when
    // no "G R" follows, and any further token rejects the value. "12 0 R" gives 12; "12" and "12 0
    // R 5" give nothing.
    if (!number || !isNumber(tokens.text(*number)) || tokens.valueEnd(*number) == number->end || tokens.next())
        return std::nullopt;
    return tokens.text(*number).toInt();
}

qint64 number(Tokenizer& tokens)
{
    const Token token = tokens.required();
    bool ok = false;
    const qint64 value = tokens.text(token).toLongLong(&ok);
    // Offsets, counts and generations are never negative, so a negative value is treated as
    // unreadable.
    if (!ok || value < 0)
        throw PdfError("a number was expected");
    return value;
}

void expectWord(Tokenizer& tokens, QByteArrayView word)
{
    if (tokens.text(tokens.required()) != word)
        throw PdfError("'" + word.toByteArray().toStdString() + "' was expected");
}

} // namespace

std::optional<QByteArrayView> dictionaryValue(QByteArrayView dictionary, QByteArrayView key)
{
    Tokenizer tokens(dictionary);
    const auto open = tokens.next();
    // A value that is not itself a dictionary, such as a reference to one, has no entries here.
    if (!open || open->kind != Kind::DictionaryOpen)
        return std::nullopt;
    for (;;) {
        const Token name = tokens.required();
        if (name.kind == Kind::DictionaryClose)
            return std::nullopt;
        if (name.kind != Kind::Name)
            throw PdfError("a dictionary key was expected");
        const Token first = tokens.required();
        // valueEnd consumes the whole value, nested dictionaries included, so the next token read
        // is a key of this dictionary and a nested key is never compared.
        const qsizetype end = tokens.valueEnd(first);
        // When a key appears twice, the first one is returned.
        if (tokens.text(name) == key)
            return dictionary.sliced(first.begin, end - first.begin);
    }
}

std::vector<int> references(QByteArrayView value)
{
    std::vector<int> numbers;
    forEachReference(value, [&](const Token&, int number) { numbers.push_back(number); });
    return numbers;
}

QByteArray withReferencesRenumbered(QByteArrayView value, const std::function<int(int)>& newNumber)
{
    QByteArray renumbered;
    // The spare bytes leave room for new numbers with more digits than the old ones.
    renumbered.reserve(value.size() + 16);
    qsizetype copied = 0;
    forEachReference(value, [&](const Token& token, int number) {
        // Only the object number's digits are replaced; the text before it, the generation and "R"
        // are copied as they were. "/Parent 3 0 R" with 3 mapped to 17 becomes "/Parent 17 0 R".
        renumbered.append(value.sliced(copied, token.begin - copied));
        renumbered.append(QByteArray::number(newNumber(number)));
        copied = token.end;
    });
    renumbered.append(value.sliced(copied));
    return renumbered;
}

PdfDocument::PdfDocument(QByteArrayView bytes) : bytes_(bytes)
{
    // Only the table that the last "startxref" points to is read, together with the trailer that
    // follows it.
    const qsizetype startxref = bytes_.lastIndexOf(QByteArrayView("startxref"));
    if (startxref < 0)
        throw PdfError("no cross-reference table");
    Tokenizer atEnd(bytes_, startxref + qsizetype(std::strlen("startxref")));
    const qint64 table = number(atEnd);
    if (table >= bytes_.size())
        throw PdfError("the cross-reference table lies past the end");
    Tokenizer tokens(bytes_, table);
    expectWord(tokens, "xref");
    for (;;) {
        // The look-ahead on a copy consumes "trailer" only when it is there; otherwise the same
        // token is read again as the section's first object number.
        Tokenizer section = tokens;
        if (tokens.text(section.required()) == "trailer") {
            tokens = section;
            break;
        }
        const qint64 first = number(tokens);
        const qint64 count = number(tokens);
        // Every table entry takes more than one byte of the file, so a section that claims more
        // entries than the file has bytes cannot be real; this keeps a broken count from forcing a
        // huge resize.
        if (first + count > bytes_.size())
            throw PdfError("a cross-reference section is too long");
        // Numbers that no section has named yet stay -1, that is, free; when sections overlap, the
        // later entry wins.
        offsets_.resize(std::max(offsets_.size(), std::size_t(first + count)), -1);
        for (qint64 entry = 0; entry < count; ++entry) {
            const qint64 offset = number(tokens);
            // The generation is read and dropped, since only offsets are kept.
            number(tokens);
            const QByteArrayView type = tokens.text(tokens.required());
            if (type == "n" && offset >= bytes_.size())
                throw PdfError("an object lies past the end");
            // Only "n" entries are in use; any other type, "f" among them, marks the number free.
            offsets_[std::size_t(first + entry)] = type == "n" ? offset : -1;
        }
    }
    const Token open = tokens.required();
    if (open.kind != Kind::DictionaryOpen)
        throw PdfError("no trailer dictionary");
    trailer_ = bytes_.sliced(open.begin, tokens.valueEnd(open) - open.begin);
}

QByteArrayView PdfDocument::header() const
{
    // Objects can lie in the file in any order, so the smallest offset in use, not object 1's,
    // marks where the header ends; with none in use the whole file counts as header.
    qsizetype first = bytes_.size();
    for (const qsizetype offset : offsets_) {
        if (offset >= 0)
            first = std::min(first, offset);
    }
    return bytes_.first(first);
}

QByteArrayView PdfDocument::trailer() const
{
    return trailer_;
}

std::vector<int> PdfDocument::objectNumbers() const
{
    std::vector<int> numbers;
    // The index is the object number, so the numbers come out ascending.
    for (std::size_t number = 0; number < offsets_.size(); ++number) {
        if (offsets_[number] >= 0)
            numbers.push_back(int(number));
    }
    return numbers;
}

bool PdfDocument::contains(int number) const
{
    return number >= 0 && std::size_t(number) < offsets_.size() && offsets_[std::size_t(number)] >= 0;
}

IndirectObject PdfDocument::object(int number) const
{
    if (!contains(number))
        throw PdfError("a reference to an object that is not there");
    Tokenizer tokens(bytes_, offsets_[std::size_t(number)]);
    // The offset must lead to "N G obj" with this very number; a table that points anywhere else
    // is caught here instead of yielding the wrong object.
    if (pdf::number(tokens) != number)
        throw PdfError("an object is not where its table says");
    pdf::number(tokens);
    expectWord(tokens, "obj");
    const qsizetype begin = tokens.position();
    Token keyword = tokens.required();
    // Strings are single tokens, so a "stream" or "endobj" written inside one does not end the
    // value.
    while (keyword.kind != Kind::Word || (tokens.text(keyword) != "stream" && tokens.text(keyword) != "endobj"))
        keyword = tokens.required();
    IndirectObject found;
    found.value = bytes_.sliced(begin, keyword.begin - begin).trimmed();
    if (tokens.text(keyword) == "endobj")
        return found;

    qsizetype data = keyword.end;
    // The end of line after "stream", CR LF or LF (or a lone CR here), is not part of the data.
    if (data < bytes_.size() && bytes_[data] == '\r')
        ++data;
    if (data < bytes_.size() && bytes_[data] == '\n')
        ++data;
    const auto length = dictionaryValue(found.value, "/Length");
    if (!length)
        throw PdfError("a stream without its length");
    // /Length may be written directly, as in "/Length 120", or as a reference, as in "/Length 7 0
    // R", in which case object 7's value is read as the number through a nested call.
    const auto lengthObject = referenceValue(*length);
    bool ok = false;
    const qint64 size = (lengthObject ? object(*lengthObject).value : *length).toLongLong(&ok);
    // The size is checked against the end of the bytes so the slice stays inside them.
    if (!ok || size < 0 || data + size > bytes_.size())
        throw PdfError("a stream's length is wrong");
    found.stream = bytes_.sliced(data, size);
    found.hasStream = true;
    return found;
}

std::optional<int> referenceIn(QByteArrayView dictionary, QByteArrayView key)
{
    const auto value = dictionaryValue(dictionary, key);
    return value ? referenceValue(*value) : std::nullopt;
}

} // namespace tamdesk::report::pdf
