// The documents the register keeps and the range captions it prints: numbers and clients compare
// as text, blanks around numbers are left out and blanks around client codes count.
#include "RegisterSelection.h"

#include <gtest/gtest.h>

namespace tamdesk::inv {
namespace {

TEST(RegisterRanges, KeepDocumentsAsTextComparesThem)
{
    struct Case {
        const char* fromClient;
        const char* toClient;
        const char* fromNumber;
        const char* toNumber;
        const char* client;
        const char* number;
        bool kept;
    };
    const Case cases[] = {
        {"", "", "", "", "C1", "10", true},
        {"", "", "9", "", "C1", "10", false}, // "10" lies before "9"
        {"", "", "9", "", "C1", "95", true},
        {"", "", "9", "", "C1", "9", true},
        {"", "", "", "12", "C1", "100", true}, // "100" lies before "12"
        {"", "", "", "12", "C1", "13", false},
        {"", "", " 9 ", "", "C1", "10", false}, // blanks around numbers are left out
        {"", "", " 9 ", "  ", "C1", "95", true}, // a To of blanks is empty
        {"", "", "  ", "  ", "C1", "1", true},
        {" C2", "", "", "", "C1", "1", true},  // a blank before a client code counts: " C2" lies before "C1"
        {"C1 ", "", "", "", "C1", "1", false}, // so does one after it
        {"C1", "C1", "", "", "C1", "1", true},
        {"C1", "C2", "", "", "C10", "1", true},
        {"C1", "C2", "", "", "C3", "1", false},
        {"", "", "", "", "", "1", true}, // a document without a client
        {"A", "", "", "", "", "1", false},
    };
    for (const Case& c : cases) {
        RegisterSelection selection;
        selection.fromClient = c.fromClient;
        selection.toClient = c.toClient;
        selection.fromNumber = c.fromNumber;
        selection.toNumber = c.toNumber;
        EXPECT_EQ(RegisterRanges(selection).accepts(c.client, c.number), c.kept)
            << "clients \"" << c.fromClient << "\" to \"" << c.toClient << "\", numbers \"" << c.fromNumber << "\" to \""
            << c.toNumber << "\": " << c.client << ' ' << c.number;
    }
}

TEST(RegisterCaptions, OpenRangesAndTheTypeOfDocument)
{
    EXPECT_EQ(rangeCaptions("", ""), std::pair(QStringLiteral("Start"), QStringLiteral("End")));
    EXPECT_EQ(rangeCaptions("C1", ""), std::pair(QStringLiteral("C1"), QString()));
    EXPECT_EQ(rangeCaptions("", " 9"), std::pair(QString(), QStringLiteral(" 9")));
    struct Case {
        const char* type;
        const char* by;
        const char* from;
        const char* to;
    };
    const Case cases[] = {{"1", "by : Invoice number", "From invoice :", "To invoice :"},
                          {"2", "by : Order number", "From order :", "To order :"},
                          {"3", "by : Quotation number", "From quote :", "To quote :"}};
    for (const Case& c : cases) {
        const NumberCaptions captions = numberCaptions(c.type);
        EXPECT_EQ(captions.by, c.by);
        EXPECT_EQ(captions.from, c.from);
        EXPECT_EQ(captions.to, c.to);
    }
}

} // namespace
} // namespace tamdesk::inv
