// The product checks, in their order, without a window.
#include "ProductChecks.h"

#include <gtest/gtest.h>

namespace tamdesk::inv {
namespace {

TEST(ProductChecks, FirstRefusalInOrder)
{
    struct Case {
        const char* lineCode;
        const char* itemCode;
        std::int64_t account;
        bool inChart;
        std::optional<ProductMessage> refusal;
    };
    const Case cases[] = {
        {"AB ", "X1", 4000, true, std::nullopt},
        {"ABC", "X1", 4000, true, std::nullopt},
        {"AB ", "X1", 0, true, ProductMessage::Account},    // 0 is refused even if the chart had it
        {"AB ", "X1", 4999, false, ProductMessage::Account},
        {"", "", 0, false, ProductMessage::Account},        // the account is checked first
        {"AB", "X1", 4000, true, ProductMessage::LineCode}, // not padded: too short
        {"   ", "X1", 4000, true, ProductMessage::LineCode},
        {" X ", "X1", 4000, true, ProductMessage::LineCode},
        {"", "X1", 4000, true, ProductMessage::LineCode},
        {"   ", "", 4000, true, ProductMessage::LineCode},  // the line code before the item code
        {"AB ", "", 4000, true, ProductMessage::ItemCode},
        {"AB ", " X1", 4000, true, ProductMessage::ItemCode},
        {"AB ", "X 1", 4000, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(productRefusal(c.lineCode, c.itemCode, c.account, c.inChart), c.refusal)
            << '"' << c.lineCode << "\" \"" << c.itemCode << "\" " << c.account;
    }
}

TEST(ProductChecks, MessagesInBothLanguages)
{
    constexpr int English = 10, French = 21062;
    EXPECT_EQ(productMessage(ProductMessage::LineCode).in(French), QString::fromUtf8("Entez un code de ligne de 3 caractères."));
    EXPECT_EQ(productMessage(ProductMessage::Account).in(French), QString::fromUtf8("Numéro de compte invalide."));
    EXPECT_EQ(productMessage(ProductMessage::ItemCode).in(English), "Enter a valid item code.");
}

} // namespace
} // namespace tamdesk::inv
