// Which page rows can hold a page, and what the designer and the printers say of those that cannot.
#include "LayoutForms.h"
#include "PageRules.h"

#include "l10n/LanguageManager.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tamdesk;
using namespace tamdesk::formlayout;

namespace {

// Non-finite sizes, which must be refused like any other out-of-range size.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Sets the current language for one scope; on leaving it always goes back to language 10, not to
// whatever was current before.
class LanguageScope {
public:
    explicit LanguageScope(int id) { l10n::LanguageManager::instance().setCurrent(id); }
    ~LanguageScope() { l10n::LanguageManager::instance().setCurrent(10); }
};

} // namespace

// Length and width must each be above 0 and at most 200 inches, and no section may be negative.
// Not-a-number fails as not above 0 or below 0, and infinity as more than 200. Header and footer
// must fit the length together, except on cheques, where header and detail must fit and the footer
// is left out; a statement's detail is not counted. Equal to the length holds, as 100 + 100 on 200
// does, while 6 + 5.01 = 11.01 on 11 is refused.
TEST(PageRules, SizesThatCannotHoldAPageAreRefusedWithTheSizeToCorrect)
{
    struct Case {
        FormKind kind;
        PageSizes page; // length, width, header, detail, footer
        std::optional<PageSize> refused;
        const char* message;
    };
    const Case cases[] = {
        // The companies' own defaults, and the edges that still hold a page.
        {FormKind::Statement, {11, 8.5, 3.6, 5.9, 1.5}, std::nullopt, ""},
        {FormKind::Cheque, {11, 8.5, 3.5, 3.5, 0.2}, std::nullopt, ""},
        {FormKind::Document, {11, 8.5, 4.1, 0.2, 2.0}, std::nullopt, ""},
        {FormKind::Statement, {0.01, 0.01, 0, 0, 0}, std::nullopt, ""},
        {FormKind::Document, {200, 200, 100, 0, 100}, std::nullopt, ""},
        {FormKind::Statement, {11, 8.5, 5, 20, 6}, std::nullopt, ""}, // the detail length only stops the lines
        {FormKind::Cheque, {11, 8.5, 5, 6, 20}, std::nullopt, ""},    // a cheque's footer only turns its stub on
        // No length, no width, or no paper that large.
        {FormKind::Document, {0, 8.5, 1, 1, 1}, PageSize::PageLength, "The form length must be more than 0."},
        {FormKind::Document, {-11, 8.5, 1, 1, 1}, PageSize::PageLength, "The form length must be more than 0."},
        {FormKind::Statement, {200.01, 8.5, 1, 1, 1}, PageSize::PageLength,
         "The form length cannot be more than 200 inches."},
        {FormKind::Cheque, {notANumber, 8.5, 1, 1, 1}, PageSize::PageLength, "The form length must be more than 0."},
        {FormKind::Statement, {11, 0, 1, 1, 1}, PageSize::PageWidth, "The form width must be more than 0."},
        {FormKind::Cheque, {11, -8.5, 1, 1, 1}, PageSize::PageWidth, "The form width must be more than 0."},
        {FormKind::Document, {11, infinity, 1, 1, 1}, PageSize::PageWidth,
         "The form width cannot be more than 200 inches."},
        // Sections of no negative length.
        {FormKind::Statement, {11, 8.5, -1, 1, 1}, PageSize::HeaderLength,
         "The length of the header section cannot be less than 0."},
        {FormKind::Document, {11, 8.5, 1, -0.01, 1}, PageSize::DetailLength,
         "The length of the detail section cannot be less than 0."},
        {FormKind::Cheque, {11, 8.5, 1, 1, -1}, PageSize::FooterLength,
         "The length of the footer section cannot be less than 0."},
        {FormKind::Statement, {11, 8.5, 1, notANumber, 1}, PageSize::DetailLength,
         "The length of the detail section cannot be less than 0."},
        // The sections on every page fit it together.
        {FormKind::Statement, {11, 8.5, 6, 1, 5.01}, PageSize::PageLength,
         "The header and footer sections together are longer than the form."},
        {FormKind::Document, {11, 8.5, 12, 0.2, 0}, PageSize::PageLength,
         "The header and footer sections together are longer than the form."},
        {FormKind::Cheque, {11, 8.5, 5, 6.5, 0.2}, PageSize::PageLength,
         "The header and detail sections together are longer than the form."},
    };
    // The trace shows the kind as its number and the five sizes in row order.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << ": " << c.page.pageLength << " x " << c.page.pageWidth
                                        << ", " << c.page.headerLength << "/" << c.page.detailLength << "/"
                                        << c.page.footerLength);
        // Nothing for an accepted page; otherwise the size to correct and its message.
        const auto refusal = checkPage(c.kind, c.page);
        ASSERT_EQ(refusal.has_value(), c.refused.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->size, *c.refused);
            EXPECT_EQ(refusal->message, c.message);
        }
    }
}

// A print names its form and what is wrong with its page, in the user's language.
TEST(PageRules, APrintOfALayoutThatCannotHoldAPageIsRefusedNamingTheForm)
{
    // Length 0 is refused by checkPage, so every form below must refuse to print.
    const PageSizes noLength{0, 8.5, 1, 1, 1};
    struct Case {
        LayoutSet set;
        int language;
        const char* message;
    };
    // Document types 1, 2 and 3 are named invoice, order and quote, and language 21062 gives
    // French. The message is the form's name, then the page message with its first letter lowered:
    // "The form length must be more than 0." becomes "…: the form length must be more than 0."
    const Case cases[] = {
        {chequeLayout(), 10, "The cheque format cannot be printed: the form length must be more than 0."},
        {statementLayout(), 10, "The statement format cannot be printed: the form length must be more than 0."},
        {documentLayout(1), 10, "The invoice format cannot be printed: the form length must be more than 0."},
        {documentLayout(2), 10, "The order format cannot be printed: the form length must be more than 0."},
        {documentLayout(3), 10, "The quote format cannot be printed: the form length must be more than 0."},
        {chequeLayout(), 21062,
         "Le format de chèque ne peut être imprimé : la longueur du format doit être supérieure à 0."},
        {statementLayout(), 21062,
         "Le format d'état de compte ne peut être imprimé : la longueur du format doit être supérieure à 0."},
        {documentLayout(3), 21062,
         "Le format de soumission ne peut être imprimé : la longueur du format doit être supérieure à 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Declared inside the loop, so the language goes back to 10 before the next case.
        LanguageScope language(c.language);
        // Only CannotPrint is caught. No throw at all is reported as a failure, and any other
        // exception fails the test as well.
        try {
            requirePrintablePage(c.set, noLength);
            ADD_FAILURE() << "printed";
        } catch (const CannotPrint& refusal) {
            EXPECT_EQ(refusal.message, QString::fromUtf8(c.message));
        }
    }
    // From here to the end the language stays French, and checkPage's own messages follow the
    // current language as well.
    LanguageScope french(21062);
    const auto section = checkPage(FormKind::Statement, {11, 8.5, 1, 1, -1});
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(section->message, QString::fromUtf8("La longueur du bas de page ne peut être inférieure à 0."));
    // The document default sizes from the first test print without a refusal.
    EXPECT_NO_THROW(requirePrintablePage(documentLayout(1), {11, 8.5, 4.1, 0.2, 2.0}));
}
