// A template kept as the HTML of a rich-text document keeps every tag's and page break's text and
// colour when saved and loaded again.
#include "ledger/StatementDocument.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace tamdesk::ledger {
namespace {

TEST(StatementDocument, SavedAndReloadedTemplateKeepsTagsAndPageBreaks)
{
    int argc = 1;
    char name[] = "statement";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    QTextDocument written;
    QTextCursor cursor(&written);
    cursor.insertText("Cash ");
    insertTag(cursor, 12);
    cursor.insertText(" after");
    cursor.insertBlock();
    insertPageBreak(cursor);
    cursor.insertText("Page two <field#0000099>"); // typed, so black: not a tag
    insertTag(cursor, 3);

    QTextDocument reloaded;
    reloaded.setHtml(written.toHtml());
    for (const QTextDocument* document : {&written, &reloaded}) {
        const ColouredText text = colouredText(*document);
        const auto tags = tagsIn(text);
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0].number, 12);
        EXPECT_EQ(tags[0].position, 5);
        EXPECT_EQ(tags[1].number, 3);
        for (int i = 0; i < TagLength; ++i)
            EXPECT_EQ(text.colourAt(tags[0].position + i), TagColour);
        EXPECT_EQ(text.colourAt(4), TextColour);
        EXPECT_EQ(text.colourAt(5 + TagLength), TextColour); // typed after a tag: black again
        const auto pages = pageRanges(text);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(text.text.mid(pages[1].first, 9), "Page two ");
        // A cursor position inside the tag snaps to the whole tag.
        EXPECT_EQ(snapSelection(text, 9, 9), std::make_pair(5, 20));
    }
}

} // namespace
} // namespace tamdesk::ledger
