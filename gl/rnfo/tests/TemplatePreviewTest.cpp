// The preview of a template: one page per piece between page breaks, each piece with its own
// formatting and its tags as they stand; an empty template previews nothing.
#include "TemplatePreview.h"

#include "ledger/StatementDocument.h"

#include "report/Layout.h"
#include "report/PageSink.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

// The plain text of the rich text on each page, and whether some of it is bold.
struct PageText {
    QString text;
    bool bold = false;
    friend bool operator==(const PageText&, const PageText&) = default;
};

class RichPages : public report::PageSink {
public:
    void page(report::Page&& page) override
    {
        PageText found;
        for (const report::PageItem& item : page.items)
            if (item.kind == report::PageItem::Kind::RichText) {
                QTextDocument document;
                document.setHtml(item.text);
                found.text += document.toPlainText();
                found.bold = found.bold || item.text.contains("font-weight:700");
            }
        pages.push_back(found);
    }
    std::vector<PageText> pages;
};

class TemplatePreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "preview";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
};

// A template of plain pieces separated by page breaks; the first piece bold when asked.
std::unique_ptr<QTextDocument> templateOf(const QStringList& pieces, bool firstBold = false)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            ledger::insertPageBreak(cursor);
        QTextCharFormat format;
        format.setFontWeight(i == 0 && firstBold ? QFont::Bold : QFont::Normal);
        cursor.insertText(pieces[i], format);
    }
    return document;
}

TEST_F(TemplatePreviewTest, EachPieceBetweenPageBreaksIsOnePage)
{
    struct Case {
        QStringList pieces;
        std::vector<PageText> pages;
    };
    const QString tag = ledger::tagText(3);
    const Case cases[] = {
        {{"Cash " + tag}, {{"Cash " + tag, true}}},
        {{"Assets", "Liabilities", "Equity"}, {{"Assets", true}, {"Liabilities", false}, {"Equity", false}}},
        {{"Last", ""}, {{"Last", true}, {"", false}}}, // a page break at the end leaves an empty page
    };
    for (const Case& c : cases) {
        const auto document = templateOf(c.pieces, true);
        const auto preview = templatePreview(*document);
        ASSERT_NE(preview, nullptr);
        RichPages pages;
        report::layoutReport(preview->report, pages);
        EXPECT_EQ(pages.pages, c.pages) << c.pieces.join('|').toStdString();
    }
}

TEST_F(TemplatePreviewTest, AnEmptyTemplateHasNoPreview)
{
    QTextDocument empty;
    EXPECT_EQ(templatePreview(empty), nullptr);
}

} // namespace
} // namespace tamdesk::gl
