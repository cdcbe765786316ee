// Reading the objects of a PDF held in memory: dictionary entries, references outside strings and
// comments, streams with a direct or an indirect length, and damaged files refused.
#include "report/PdfObjects.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tamdesk::report::pdf;

namespace {

// A PDF of the given object texts (object n is texts[n - 1]) with its cross-reference table.
QByteArray pdfOf(const std::vector<QByteArray>& texts)
{
    // Every offset in the table counts from the start of this header, so object 1 always begins at
    // byte 9, the header's length, and its row reads 0000000009 00000 n.
    QByteArray pdf = "%PDF-1.4\n";
    // The table has one row per object plus row 0, the free entry with generation 65535; each row
    // is 20 bytes, trailing space and newline included.
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(texts.size() + 1)) + "\n0000000000 65535 f \n";
    for (std::size_t n = 0; n < texts.size(); ++n) {
        // The offset is taken before the object is appended, so each row points at the object's
        // own number line; after a 10-byte object 1, object 2 starts at 9 + 8 + 10 + 8 = 35.
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(qsizetype(n + 1)) + " 0 obj\n" + texts[n] + "\nendobj\n";
    }
    // The table begins right after the last object; this offset is the one startxref names.
    const qsizetype start = pdf.size();
    // The trailer's /Root is always object 1, and /Size repeats the table's row count.
    return pdf + table + "trailer\n<< /Size " + QByteArray::number(qsizetype(texts.size() + 1))
        + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
}

// One lookup: the dictionary text, the key with its slash, and the exact value text expected, or
// nullopt when the key must not be found.
struct EntryCase {
    const char* name;
    const char* dictionary;
    const char* key;
    std::optional<const char*> value;
};

class DictionaryEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DictionaryEntryTest, ReadsTheDictionarysOwnEntry)
{
    const EntryCase c = GetParam();
    const auto value = dictionaryValue(c.dictionary, c.key);
    // Presence is asserted first so that a missing value stops the case before it is dereferenced.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
        // The value comes back as the exact slice of the source, brackets, parentheses and escapes
        // included, not a parsed form.
        EXPECT_EQ(value->toByteArray(), QByteArray(*c.value));
    }
}

// Only top-level entries count: a key repeated inside a nested dictionary, a string or a comment
// must be skipped, and text that is not a dictionary yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryEntryTest,
    ::testing::Values(
        EntryCase{"Reference", "<< /Length 12 0 R /Filter /FlateDecode >>", "/Length", "12 0 R"},
        EntryCase{"AfterReference", "<< /Length 12 0 R /Filter /FlateDecode >>", "/Filter", "/FlateDecode"},
        EntryCase{"NotTheNestedOne", "<< /A << /Length 5 /B [1 2] >> /Length 7 >>", "/Length", "7"},
        EntryCase{"NestedDictionary", "<< /A << /B << /C 1 >> >> /D 2 >>", "/A", "<< /B << /C 1 >> >>"},
        EntryCase{"Array", "<< /Kids [1 0 R [2 0 R]] /Count 2 >>", "/Kids", "[1 0 R [2 0 R]]"},
        EntryCase{"KeyInsideAString", "<< /Title (/Count 9) /Count 3 >>", "/Count", "3"},
        EntryCase{"EscapedAndNestedParentheses", "<< /T (a\\) (b) c) /N 4 >>", "/N", "4"},
        EntryCase{"StringValue", "<< /T (a\\) (b) c) /N 4 >>", "/T", "(a\\) (b) c)"},
        EntryCase{"HexString", "<< /ID <0A1B> /N 5 >>", "/N", "5"},
        EntryCase{"KeyInAComment", "<< /A 1 % /N 8\n/N 6 >>", "/N", "6"},
        EntryCase{"NoSpaces", "<</A/B/N[1]>>", "/N", "[1]"},
        EntryCase{"Missing", "<< /A 1 >>", "/B", std::nullopt},
        EntryCase{"NotADictionary", "[ /A 1 ]", "/A", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// One renumbering case: the source text, the same text with every real reference moved up by 100,
// and the object numbers its references name, in order of appearance.
struct RenumberCase {
    const char* name;
    const char* text;
    const char* renumbered; // every object number plus 100
    std::vector<int> references;
};

class RenumberTest : public ::testing::TestWithParam<RenumberCase> {};

TEST_P(RenumberTest, RenumbersReferencesOnly)
{
    const RenumberCase c = GetParam();
    // Only the number before 0 R changes; strings, hex strings, comments, names such as /R and
    // runs of plain numbers must come out byte for byte.
    EXPECT_EQ(withReferencesRenumbered(c.text, [](int n) { return n + 100; }), QByteArray(c.renumbered));
    // references must list exactly the numbers the renumbering moved in the same text, so both
    // agree on what counts as a reference.
    EXPECT_EQ(references(c.text), c.references);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenumberTest,
    ::testing::Values(
        RenumberCase{"Page", "<<\n/Type /Page\n/Parent 3 0 R\n/Contents 8 0 R\n>>",
                     "<<\n/Type /Page\n/Parent 103 0 R\n/Contents 108 0 R\n>>", {3, 8}},
        RenumberCase{"InAString", "<< /Title (see 1 0 R) /P 2 0 R >>", "<< /Title (see 1 0 R) /P 102 0 R >>", {2}},
        RenumberCase{"InAStringWithParentheses", "((1 0 R) \\( 1 0 R) 4 0 R", "((1 0 R) \\( 1 0 R) 104 0 R", {4}},
        RenumberCase{"InAHexString", "<20 31 20 30 20 52> 5 0 R", "<20 31 20 30 20 52> 105 0 R", {5}},
        RenumberCase{"InAComment", "% 5 0 R\n6 0 R", "% 5 0 R\n106 0 R", {6}},
        RenumberCase{"Array", "[\n6 0 R\n12 0 R\n]", "[\n106 0 R\n112 0 R\n]", {6, 12}},
        RenumberCase{"NumbersThatAreNoReferences", "<< /W [0 [778 556 444]] /Length1 4264 >>",
                     "<< /W [0 [778 556 444]] /Length1 4264 >>", {}},
        RenumberCase{"NameR", "[1 0 /R 2 0 R]", "[1 0 /R 102 0 R]", {2}},
        RenumberCase{"NestedDictionaries", "<< /A << /B << /C 7 0 R >> >> >>", "<< /A << /B << /C 107 0 R >> >> >>", {7}}),
    [](const auto& info) { return std::string(info.param.name); });

// Object 2's stream length is the indirect object 3, whose text is the decimal byte count of
// content, 32.
TEST(PdfDocument, ReadsObjectsAndStreamsByteForByte)
{
    // The stream holds what would end an object or a string if it were read as text.
    const QByteArray content("q 3 0 R endobj ) (\nendstream x\r\n", 32);
    const QByteArray pdf = pdfOf({"<< /Type /Catalog /Pages 2 0 R >>",
                                  "<< /Length 3 0 R >>\nstream\n" + content + "\nendstream",
                                  QByteArray::number(content.size()),
                                  "<</Length 4>>stream\r\nabcd\nendstream"});
    const PdfDocument document(pdf);

    // Numbers come from the table's in-use rows; row 0, the free entry, is not among them.
    EXPECT_EQ(document.objectNumbers(), (std::vector<int>{1, 2, 3, 4}));
    // The header slice keeps its newline.
    EXPECT_EQ(document.header().toByteArray(), QByteArray("%PDF-1.4\n"));
    EXPECT_EQ(referenceIn(document.trailer(), "/Root"), 1);
    EXPECT_EQ(referenceIn(document.object(1).value, "/Pages"), 2);
    EXPECT_FALSE(document.object(1).hasStream);

    const IndirectObject indirect = document.object(2);
    EXPECT_TRUE(indirect.hasStream);
    EXPECT_EQ(indirect.value.toByteArray(), QByteArray("<< /Length 3 0 R >>"));
    // The stream excludes the end-of-line after stream and the one pdfOf puts before endstream.
    EXPECT_EQ(indirect.stream.toByteArray(), content);

    const IndirectObject direct = document.object(4);
    EXPECT_EQ(direct.stream.toByteArray(), QByteArray("abcd"));
    // A number absent from the table is an error, not an empty object.
    EXPECT_THROW(document.object(5), PdfError);
}

struct DamagedCase {
    const char* name;
    QByteArray pdf;
    int object; // read after the table; 0: the table itself is refused
};

class DamagedPdfTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPdfTest, IsRefused)
{
    const DamagedCase c = GetParam();
    // A table that cannot be read fails construction itself; the other cases only fail when their
    // one object is read.
    if (c.object == 0) {
        EXPECT_THROW(PdfDocument{c.pdf}, PdfError);
        return;
    }
    const PdfDocument document(c.pdf);
    EXPECT_THROW(document.object(c.object), PdfError);
}

// CutShort loses its last 30 bytes, which takes the startxref line and %%EOF; TablePastTheEnd
// points beyond the file; ObjectNotAtItsPlace keeps the table offset but the bytes there name
// object 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPdfTest,
    ::testing::Values(
        DamagedCase{"NoTable", "%PDF-1.4\n1 0 obj\n<< >>\nendobj\n", 0},
        DamagedCase{"CutShort", pdfOf({"<< /A 1 >>"}).chopped(30), 0},
        DamagedCase{"TablePastTheEnd", "%PDF-1.4\nstartxref\n999\n%%EOF\n", 0},
        DamagedCase{"StreamLongerThanTheFile", pdfOf({"<< /Length 999 >>\nstream\nabc\nendstream"}), 1},
        DamagedCase{"StreamWithoutLength", pdfOf({"<< >>\nstream\nabc\nendstream"}), 1},
        DamagedCase{"UnclosedString", pdfOf({"<< /T (abc >>"}), 1},
        DamagedCase{"ObjectNotAtItsPlace", pdfOf({"<< >>"}).replace("1 0 obj", "2 0 obj"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
