#pragma once
// Reads the objects of a PDF held in memory, as Qt's PDF writer makes them: a plain
// cross-reference table, objects of generation 0, streams whose /Length is given directly or by a
// reference. Also what a copy of its objects into another file needs: a dictionary's entries,
// the objects a value refers to, and a value's references given new numbers. Strings, hex strings
// and comments are read over, so "1 0 R" inside a string is text, not a reference.
#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tamdesk::report::pdf {

// A PDF that cannot be read: cut short, a table or object not where it should be.
class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IndirectObject {
    QByteArrayView value;  // the text between "obj" and "stream" or "endobj", trimmed
    QByteArrayView stream; // the stream's bytes as stored (still compressed)
    bool hasStream = false;
};

class PdfDocument {
public:
    // The bytes must outlive the document; throws PdfError when its table cannot be read.
    explicit PdfDocument(QByteArrayView bytes);

    QByteArrayView header() const;  // the bytes before the first object (version and binary mark)
    QByteArrayView trailer() const; // the trailer's dictionary
    std::vector<int> objectNumbers() const; // the objects in use, ascending
    bool contains(int number) const;
    IndirectObject object(int number) const; // throws PdfError

private:
    QByteArrayView bytes_;
    std::vector<qsizetype> offsets_; // by object number; -1 for a free one
    QByteArrayView trailer_;
};

// The value of a dictionary's own entry (not one of a nested dictionary), as written.
std::optional<QByteArrayView> dictionaryValue(QByteArrayView dictionary, QByteArrayView key);
// The object a dictionary's entry refers to, when its value is a reference.
std::optional<int> referenceIn(QByteArrayView dictionary, QByteArrayView key);
// The object numbers of every reference in a value, in order.
std::vector<int> references(QByteArrayView value);
// The value with each reference's object number replaced by newNumber(old); the rest as it was.
QByteArray withReferencesRenumbered(QByteArrayView value, const std::function<int(int)>& newNumber);

} // namespace tamdesk::report::pdf
