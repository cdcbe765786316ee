#pragma once
// JsonReader (internal): reads a JSON text value by value, straight into the caller's own types,
// without a document of its own. Blanks, escapes and numbers are read as JSON has them. A text that
// is not JSON, or a value of another kind than the one asked for, raises StorageFailure with the
// reader's message: what it reads is the engine's own stored text, damaged if it does not read.
#include <string>
#include <string_view>
#include <utility>

namespace tamdesk::db {

class JsonReader {
public:
    JsonReader(std::string_view text, std::string damaged) : text_(text), damaged_(std::move(damaged)) {}

    // An object: `member` reads the value of each key in turn (or skipValue() it).
    template <typename Member>
    void members(const Member& member)
    {
        expect('{');
        if (take('}'))
            return;
        do {
            const std::string key = string();
            expect(':');
            member(std::string_view(key));
        } while (take(','));
        expect('}');
    }

    // An array: `element` reads each value in turn.
    template <typename Element>
    void elements(const Element& element)
    {
        expect('[');
        if (take(']'))
            return;
        do
            element();
        while (take(','));
        expect(']');
    }

    std::string string();
    int integer(); // a number that is a whole one within an int ("12", "12.0", "1.2e1")
    bool boolean();
    void skipValue(); // a value of any kind, read and left
    // Refuses what follows the value read, but blanks.
    void expectEnd();

private:
    char32_t codePoint(); // a \u escape's character, a surrogate pair's two escapes making one
    char32_t hex4();
    double number();
    bool word(std::string_view literal); // the literal, taken when it comes next
    void blanks();
    bool take(char c); // `c` after blanks, taken when it comes next
    void expect(char c);
    char next();
    [[noreturn]] void refuse() const;

    std::string_view text_;
    std::string damaged_;
    size_t at_ = 0;
};

} // namespace tamdesk::db
