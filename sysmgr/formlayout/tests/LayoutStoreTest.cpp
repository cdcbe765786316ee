// Layouts saved in and read from a company made by the installer: rows, fonts, the picture, the
// page row; a save that fails half-way keeps the previous layout. What was stored is read back with
// the sqlite3 command, not with the engine that wrote it.
#include "LayoutStore.h"

#include "ModuleFixture.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>

using namespace tamdesk;
using namespace tamdesk::formlayout;

namespace {

// Each test builds an installation and opens company 1 from its folder. The path must be set
// before open.
class LayoutStoreTest : public tamdesk::test::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        company.setPath(companyFolder(1));
        company.open();
    }

    // The rows of `sql` as the sqlite3 command prints them, one line a row, "|" between columns.
    QStringList sqlite(const QString& sql) const
    {
        // The file is read from a separate process and read-only, so the check sees only what was
        // written to the file and cannot change it. Failures are reported without stopping the
        // test. Empty lines, the final newline's included, are dropped, so a query with no rows
        // gives an empty list.
        QProcess process;
        process.start("sqlite3", {"-readonly", QString::fromStdString((companyFolder(1) / "tamdesk.sqlite").string()), sql});
        EXPECT_TRUE(process.waitForFinished());
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // The owner is declared first, so it is built before the company that takes it and destroyed
    // after it.
    db::Owner owner;
    db::Database company{owner};
};

// Stored pictures are compared with a new call of the same size, so the same image must encode to
// the same bytes each time.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FormLayout sampleLayout()
{
    FormLayout layout;
    // Given out of section order: a save writes the header's, then the detail's, then the footer's.
    layout.labels = {
        {"20- Transaction debit", Section::Detail, 0.75, 5.0, LabelFont{2, 9, 0}},
        {"09- Client name", Section::Header, 0.5, 1.0, LabelFont{1, 12, 0}},
        {"Total", Section::Footer, 0.25, 4.5, LabelFont{0, 10, 120}},
        {"06- Code postal de la compagnie", Section::Header, 1.0, 0.5, std::nullopt},
    };
    layout.picture = LayoutPicture{0.1, 6.0, "/home/user/logo.png", png(30, 10)};
    return layout;
}

} // namespace

// The installer's own statement layout: it starts with the company name in the header at 0.5 by
// 0.5, style 1 and size 12, has no picture, and its page is 8.5 wide with a 3.6-inch header.
TEST_F(LayoutStoreTest, TheDefaultStatementLayoutReadsWithItsFonts)
{
    const FormLayout layout = readLayout(company, statementLayout());
    ASSERT_FALSE(layout.labels.empty());
    const LayoutLabel& first = layout.labels.front();
    EXPECT_EQ(first.text, "01- Company name");
    EXPECT_EQ(first.section, Section::Header);
    EXPECT_DOUBLE_EQ(first.line, 0.5);
    EXPECT_DOUBLE_EQ(first.position, 0.5);
    ASSERT_TRUE(first.font.has_value());
    EXPECT_EQ(first.font->style, 1);
    EXPECT_EQ(first.font->size, 12);
    EXPECT_FALSE(layout.picture.has_value());
    const PageSizes page = readPage(company, statementLayout());
    EXPECT_DOUBLE_EQ(page.pageWidth, 8.5);
    EXPECT_DOUBLE_EQ(page.headerLength, 3.6);
}

TEST_F(LayoutStoreTest, ASaveReplacesRowsFontsAndThePictureAndReadsBackTheSame)
{
    saveLayout(company, statementLayout(), sampleLayout());

    // Rows come out header, detail, footer, with the picture as a "~" row in the header band after
    // the header labels. The picture row has no font row, so the left join leaves its columns
    // empty. The label saved without a font gets style 0, size 10 and width 0.
    EXPECT_EQ(sqlite("SELECT Arecfrm_field, Arecfrm_line, Arecfrm_pos, Arecfrm_band, Style, Size, Width "
                     "FROM arecfrm LEFT JOIN arecfrm2 ON \"Index\" = Arecfrm_index ORDER BY Arecfrm_index"),
              QStringList({"09- Client name|0.5|1.0|H|1|12|0", "06- Code postal de la compagni|1.0|0.5|H|0|10|0",
                           "~|0.1|6.0|H|||", "20- Transaction debit|0.75|5.0|D|2|9|0", "Total|0.25|4.5|F|0|10|120"}));
    // The picture's bytes go to their own table, in one row with the name as given.
    EXPECT_EQ(sqlite("SELECT Picture_name, length(Picture) FROM arecfrm3"),
              QStringList({"/home/user/logo.png|" + QString::number(png(30, 10).size())}));

    // The read gives the four labels in stored order, not input order, with the picture kept apart
    // from them; the cut label stays cut.
    const FormLayout read = readLayout(company, statementLayout());
    ASSERT_EQ(read.labels.size(), 4u);
    EXPECT_EQ(read.labels[0].text, "09- Client name");
    EXPECT_EQ(read.labels[1].text, "06- Code postal de la compagni");
    EXPECT_EQ(read.labels[2].section, Section::Detail);
    EXPECT_EQ(read.labels[2].font->style, 2);
    EXPECT_EQ(read.labels[3].font->width, 120);
    ASSERT_TRUE(read.picture.has_value());
    EXPECT_DOUBLE_EQ(read.picture->position, 6.0);
    EXPECT_EQ(read.picture->name, "/home/user/logo.png");
    EXPECT_EQ(read.picture->bytes, png(30, 10));

    // An empty sheet empties the layout and its fonts.
    saveLayout(company, statementLayout(), {});
    EXPECT_EQ(sqlite("SELECT count(*) FROM arecfrm"), QStringList{"0"});
    EXPECT_EQ(sqlite("SELECT count(*) FROM arecfrm2"), QStringList{"0"});
}

// A trigger, added through the sqlite3 command, aborts any font insert of size 33. The extra label
// is the last one in the footer, so its font is the last row written. The save throws, and the
// rows, the fonts and the changed picture all stay as they were: the save is undone as a whole.
TEST_F(LayoutStoreTest, AFailureHalfWayThroughASaveKeepsThePreviousLayout)
{
    saveLayout(company, statementLayout(), sampleLayout());
    const QStringList before = sqlite("SELECT * FROM arecfrm ORDER BY Arecfrm_index");
    const QStringList fontsBefore = sqlite("SELECT * FROM arecfrm2 ORDER BY \"Index\"");
    // The engine refuses the last font row, after every layout row and the other fonts are written.
    {
        QProcess process;
        process.start("sqlite3", {QString::fromStdString((companyFolder(1) / "tamdesk.sqlite").string()),
                                  "CREATE TRIGGER refuse_size BEFORE INSERT ON arecfrm2 WHEN NEW.Size = 33 "
                                  "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"});
        ASSERT_TRUE(process.waitForFinished());
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    FormLayout changed = sampleLayout();
    changed.labels.push_back({"Last", Section::Footer, 0.5, 0.5, LabelFont{0, 33, 0}});
    changed.picture->bytes = png(5, 5);
    EXPECT_ANY_THROW(saveLayout(company, statementLayout(), changed));

    EXPECT_EQ(sqlite("SELECT * FROM arecfrm ORDER BY Arecfrm_index"), before);
    EXPECT_EQ(sqlite("SELECT * FROM arecfrm2 ORDER BY \"Index\""), fontsBefore);
    EXPECT_EQ(readLayout(company, statementLayout()).picture->bytes, png(30, 10));
    // The next save that can be written goes through.
    saveLayout(company, statementLayout(), sampleLayout());
    EXPECT_EQ(sqlite("SELECT count(*) FROM arecfrm"), QStringList{"5"});
}

// Cheques are stored in apchqfrm with the digit bands 2 and 3. The picture is not written, so only
// the two labels appear.
TEST_F(LayoutStoreTest, ChequeAndDocumentSetsKeepTheirOwnTablesAndBands)
{
    FormLayout cheque;
    cheque.labels = {{"17- Cheque amount", Section::Detail, 0.4, 6.8, LabelFont{}},
                     {"14- Net amount", Section::Footer, 0, 5.7, LabelFont{}}};
    cheque.picture = LayoutPicture{0, 0, "ignored", png(2, 2)}; // cheques have no picture
    saveLayout(company, chequeLayout(), cheque);
    EXPECT_EQ(sqlite("SELECT Apchqfrm_field || '/' || Apchqfrm_band FROM apchqfrm ORDER BY Apchqfrm_index"),
              QStringList({"17- Cheque amount/2", "14- Net amount/3"}));

    // An older company without the order's font and picture tables gets them on its first save.
    company.catalogue().drop("Fa2frm2");
    saveLayout(company, documentLayout(2), sampleLayout());
    EXPECT_EQ(sqlite("SELECT count(*) FROM fa2frm2"), QStringList{"4"});
    EXPECT_EQ(sqlite("SELECT count(*) FROM fa2frm3"), QStringList{"1"});
    EXPECT_EQ(sqlite("SELECT count(*) FROM sqlite_master WHERE name = 'fa1frm3'"), QStringList{"0"});
    EXPECT_EQ(readLayout(company, documentLayout(2)).labels.size(), 4u);
}

// Rows are written straight into the file after an empty save, and the catalogue is invalidated
// before reading. Band "X" names no section and is skipped. "~logo" is a text, since only the
// exact "~" is the picture. The bands "h", "b" and "E" read as header, footer and header. None of
// these rows has a font row, so their fonts are empty.
TEST_F(LayoutStoreTest, ReadersSkipRowsOfNoSectionAndTakeOnlyTheExactTildeAsThePicture)
{
    saveLayout(company, statementLayout(), {});
    QProcess process;
    process.start("sqlite3", {QString::fromStdString((companyFolder(1) / "tamdesk.sqlite").string()),
                              "INSERT INTO arecfrm (Arecfrm_index, Arecfrm_field, Arecfrm_line, Arecfrm_pos, Arecfrm_band) "
                              "VALUES (1, 'Lost', 0, 0, 'X'), (2, '~logo', 0, 0, 'h'), (3, 'Foot', 0, 0, 'b'), "
                              "(4, 'Top', 0, 0, 'E');"});
    ASSERT_TRUE(process.waitForFinished());
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    company.catalogue().invalidate();
    const FormLayout layout = readLayout(company, statementLayout());
    ASSERT_EQ(layout.labels.size(), 3u);
    EXPECT_EQ(layout.labels[0].text, "~logo");
    EXPECT_EQ(layout.labels[1].section, Section::Footer);
    EXPECT_EQ(layout.labels[2].section, Section::Header);
    EXPECT_FALSE(layout.labels[0].font.has_value());
    EXPECT_FALSE(layout.picture.has_value());
}

// A statement's or a document's picture row is its picture whatever its band; a cheque has no
// picture, so there the row is a text.
TEST_F(LayoutStoreTest, APictureRowInADetailBandIsStillThePicture)
{
    // For each kind, one "~" row is written straight into the rows table in that kind's detail
    // band, "D" or "2". The arguments fill in the table, the column prefix and the band.
    for (const LayoutSet& set : {statementLayout(), documentLayout(1), chequeLayout()}) {
        saveLayout(company, set, {});
        QProcess process;
        process.start("sqlite3", {QString::fromStdString((companyFolder(1) / "tamdesk.sqlite").string()),
                                  QStringLiteral("INSERT INTO %1 (%2index, %2field, %2line, %2pos, %2band) "
                                                 "VALUES (1, '~', 0.2, 6, '%3');")
                                      .arg(set.rows, set.rowPrefix, bandOfSection(set.kind, Section::Detail))});
        ASSERT_TRUE(process.waitForFinished());
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        company.catalogue().invalidate();
        const FormLayout layout = readLayout(company, set);
        // Statements and documents take it as the picture at position 6 with no label; a cheque
        // reads it as one text label.
        const bool picture = set.kind != FormKind::Cheque;
        EXPECT_EQ(layout.picture.has_value(), picture) << set.rows.toStdString();
        EXPECT_EQ(layout.labels.size(), picture ? 0u : 1u) << set.rows.toStdString();
        if (picture) {
            EXPECT_DOUBLE_EQ(layout.picture->position, 6.0) << set.rows.toStdString();
        }
    }
}

// The values are length, width, header, detail and footer, stored as reals in arecfrm1. A width of
// 8.51 reads back as landscape.
TEST_F(LayoutStoreTest, ThePageRowIsWrittenInPlace)
{
    savePage(company, statementLayout(), {14, 8.51, 2, 0.25, 1});
    EXPECT_EQ(sqlite("SELECT Arecfrm1_page_len, Arecfrm1_page_width, Arecfrm1_header_len, Arecfrm1_detail_len, "
                     "Arecfrm1_footer_len FROM arecfrm1"),
              QStringList{"14.0|8.51|2.0|0.25|1.0"});
    EXPECT_TRUE(readPage(company, statementLayout()).landscape());
}
