// A report written to PDF in chunks, painted by several threads and merged into one file, reads the
// same as the same report painted by one PDF writer: the same words in the same boxes, the same
// pages, title and creator. The merged file's table is exact (no reader has to repair it).
#include "Fixtures.h"
#include "PdfReader.h"
#include "TempDir.h"

#include "report/PaintedSink.h"
#include "report/PdfObjects.h"
#include "report/Run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

using namespace tamdesk::report;
using namespace tamdesk::report::test;

namespace {

// Standard output and standard error of a finished tool, decoded as UTF-8.
struct Output {
    QString text;
    QString errors;
};

// Runs a tool and waits up to 120 000 ms for it. A non-zero exit code fails the test, but the
// output is still returned.
Output run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return Output{QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Every page gets a picture, a line and texts in three more fonts; the title holds what a PDF
// string must escape.
void addPictureLineAndFonts(ReportDefinition& report)
{
    // Parentheses and the backslash must be escaped in a PDF literal string, and é is outside
    // ASCII.
    report.name = QStringLiteral("Grand livre (2026) \\ été");
    // A 48 by 24 picture, dark blue with a yellow square.
    QImage picture(48, 24, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::darkBlue);
    painter.fillRect(QRect(8, 4, 16, 16), Qt::yellow);
    painter.end();
    Band& header = report.pageHeader();
    header.addPicture(QStringLiteral("Logo"), picture, box(3.2, 0, 0.5, 0.25));
    header.addShape(QStringLiteral("Rule"), ShapeKind::HorizontalLine, box(0, 0.9, 7.5, 0.02));
    // "(1 0 R)" has the form of a PDF indirect reference. As a page text it must survive the merge
    // unchanged.
    header.addLabel(QStringLiteral("Serif"), QStringLiteral("Relevé (1 0 R) «compte»"), box(0, 0.3, 4, 0.3)).font =
        FontSpec{QStringLiteral("Times New Roman"), 12, true, false, false};
    // "endobj" is a PDF keyword, placed inside page text beside the euro sign and Œ.
    header.addLabel(QStringLiteral("Mono"), QStringLiteral("Œuvre 1 234,56 € endobj"), box(0, 0.6, 4, 0.25)).font =
        FontSpec{QStringLiteral("Courier New"), 9, false, true, false};
}

void paintWithOneWriter(ReportDefinition& report, const QString& fileName)
{
    // The reference file. Title and creator are set here so pdfinfo can compare them with the
    // merged file's.
    QPdfWriter writer(fileName);
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Tamdesk"));
    PaintedSink sink(writer);
    ASSERT_EQ(layoutReport(report, sink).status, RunStatus::Completed);
}

// pdftotext -bbox heads its pages with the document information, the date the file was made among
// it: each run makes its own.
QString withoutCreationDate(QString text)
{
    // Drops each CreationDate meta element so two files made at different moments can compare
    // equal.
    return text.remove(QRegularExpression(QStringLiteral("<meta name=\"CreationDate\"[^>]*>")));
}

QString infoLine(const QString& info, const QString& key)
{
    // Captures the value of a "Key: value" line in pdfinfo output. It returns an empty string when
    // no line matches.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(info).captured(1);
}

TEST(PdfMerge, ChunksMergedReadTheSameAsOneWriter)
{
    // 34 × 150 − 1 rows leave 33 rows and the summary on page 150. At 32 pages a chunk that is 4 ×
    // 32 + 22 pages.
    ListReport list(34 * 150 - 1); // 150 pages, the summary last: chunks of 32 pages, the last one short
    addPictureLineAndFonts(list.report);
    tamdesk::test::TempDir dir;
    const QString single = QString::fromStdString((dir / "single.pdf").string());
    const QString merged = QString::fromStdString((dir / "merged.pdf").string());
    paintWithOneWriter(list.report, single);
    ASSERT_EQ(runToPdf(list.report, merged).result.status, RunStatus::Completed);

    // -layout compares the text as laid out, and -bbox compares each word with its box.
    for (const QString& mode : {QStringLiteral("-layout"), QStringLiteral("-bbox")}) {
        SCOPED_TRACE(mode.toStdString());
        const Output one = run(QStringLiteral("pdftotext"), {mode, single, QStringLiteral("-")});
        const Output chunks = run(QStringLiteral("pdftotext"), {mode, merged, QStringLiteral("-")});
        // No message on standard error means the reader parsed the merged file without complaint.
        EXPECT_EQ(chunks.errors, QString());
        EXPECT_EQ(withoutCreationDate(chunks.text), withoutCreationDate(one.text));
    }
    // Index 149 is the 150th page, where the page count and the escaped label must still read
    // right.
    EXPECT_TRUE(pdfPageTexts(merged).at(149).contains(QStringLiteral("Page 150 of 150")));
    EXPECT_TRUE(pdfPageTexts(merged).at(149).contains(QStringLiteral("Relevé (1 0 R) «compte»")));

    const Output info = run(QStringLiteral("pdfinfo"), {merged});
    EXPECT_EQ(info.errors, QString());
    EXPECT_EQ(infoLine(info.text, QStringLiteral("Pages")), QStringLiteral("150"));
    EXPECT_EQ(infoLine(info.text, QStringLiteral("Title")), QStringLiteral("Grand livre (2026) \\ été"));
    EXPECT_EQ(infoLine(info.text, QStringLiteral("Creator")), QStringLiteral("Tamdesk"));
    const QString fonts = pdfFonts(merged);
    for (const char* family : {"LiberationSans", "LiberationSerif-Bold", "LiberationMono-Italic"})
        EXPECT_TRUE(fonts.contains(QLatin1String(family))) << family;
    // Looks for a list row holding " 150 ", as the logo's entry on the last page does.
    EXPECT_TRUE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), merged}).text.contains(QStringLiteral(" 150 ")));
}

TEST(PdfMerge, EveryObjectIsWhereTheTableSaysAndEveryReferenceIsThere)
{
    ListReport list(34 * 70 - 1);
    addPictureLineAndFonts(list.report);
    tamdesk::test::TempDir dir;
    const QString merged = QString::fromStdString((dir / "merged.pdf").string());
    ASSERT_EQ(runToPdf(list.report, merged).result.status, RunStatus::Completed);
    QFile file(merged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const pdf::PdfDocument document(bytes);
    const std::vector<int> numbers = document.objectNumbers();
    ASSERT_FALSE(numbers.empty());
    // With numbers in ascending order from 1, a last number equal to the count means no number is
    // left unused.
    EXPECT_EQ(numbers.back(), int(numbers.size())) << "no number left free";
    for (const int number : numbers) {
        const pdf::IndirectObject object = document.object(number);
        // Every reference in every object must name an object the document holds.
        for (const int referred : pdf::references(object.value))
            EXPECT_TRUE(document.contains(referred)) << number << " refers to " << referred;
    }
    EXPECT_EQ(pdfInfo(merged).pages, 70);
}

TEST(PdfMerge, RunFailingWithChunksInFlightLeavesNoFileAndKeepsAnEarlierOne)
{
    // 34 × 400 rows make 400 pages, so chunks are still being painted when the failure comes.
    ListReport list(34 * 400);
    int rows = 0;
    list.report.detail().beforePrint = [&](const PrintContext&) {
        // The throw comes at row 10 200, the last row of page 300.
        if (++rows == 34 * 300)
            throw std::runtime_error("data source failed");
        return true;
    };
    tamdesk::test::TempDir dir;
    const QString fileName = QString::fromStdString((dir / "out.pdf").string());
    // An earlier file with the same name, which the failed run must not replace.
    QFile earlier(fileName);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier report");
    earlier.close();

    EXPECT_THROW(runToPdf(list.report, fileName), std::runtime_error);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier report"));
    // Hidden files count too, so no leftover chunk or partial output may remain beside the earlier
    // file.
    EXPECT_EQ(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
