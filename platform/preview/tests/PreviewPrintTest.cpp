// The preview window, the page spool behind it and the print paths: what is previewed, printed and
// written to PDF is the same page model.
#include "FileSizeLimit.h"
#include "Fixtures.h"
#include "PdfReader.h"
#include "TempDir.h"

#include "l10n/LanguageManager.h"

#include "report/PageSpool.h"
#include "preview/PageView.h"
#include "report/PaintedSink.h"
#include "preview/Preview.h"
#include "preview/PreviewWindow.h"
#include "report/Run.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

using namespace tamdesk::report;
using namespace tamdesk::report::test;

namespace {

// Keeps every page a layout emits, in order, for comparison with the spool.
class CollectingSink : public PageSink {
public:
    void page(Page&& page) override { pages.push_back(std::move(page)); }
    std::vector<Page> pages;
};

// Answers the print dialogs as a test script says and records what was asked.
class ScriptedDialogs : public PrintDialogs {
public:
    // Always accepts the set-up dialog and records "setUp".
    bool setUpPrinter(QPrinter&) override
    {
        asked << QStringLiteral("setUp");
        return true;
    }
    // Records "pdf" and returns pdfFile; left empty, it declines the PDF offer.
    QString pdfFileInstead() override
    {
        asked << QStringLiteral("pdf");
        return pdfFile;
    }
    // Messages go into the same list as the dialog names, so one list checks both what was asked
    // and in what order.
    void information(const QString& message) override { asked << message; }
    QString pdfFile;
    QStringList asked;
};

// Joins a file name onto the temporary folder's path.
QString path(const tamdesk::test::TempDir& dir, const char* name)
{
    return QString::fromStdString((dir / name).string());
}

// Looks a child widget up by object name; when none is found, the test fails and the failure names
// it.
template <typename T>
T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// 80 rows give three pages; the picture and the rich text in the page header make the comparison
// cover those item kinds as well.
TEST(PageSpool, GivesBackEveryPageAsLaidOut)
{
    ListReport list(80);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    list.report.pageHeader().addPicture(QStringLiteral("Logo"), picture, box(6, 0.3, 0.5, 0.5));
    list.report.pageHeader().addRichText(QStringLiteral("Note"), QStringLiteral("<b>Bold</b> note"), box(3, 0.3, 2, 0.3));
    CollectingSink direct;
    PageSpool spool;
    layoutReport(list.report, direct);
    layoutReport(list.report, spool);

    ASSERT_EQ(spool.pageCount(), 3);
    // Pages are taken out of order to show that the spool returns any page by number, not only the
    // next one.
    for (int n : {3, 1, 2}) // out of order, as a preview goes back and forth
        EXPECT_TRUE(spool.page(n) == direct.pages[n - 1]) << n;
}

TEST(PrintPaths, PrinterAndPdfWriterPaintTheSamePages)
{
    ListReport list(50);
    tamdesk::test::TempDir dir;
    // The report is first written by the PDF writer, then painted through a QPrinter set to PDF
    // output.
    ASSERT_EQ(runToPdf(list.report, path(dir, "writer.pdf")).result.status, RunStatus::Completed);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(dir, "printer.pdf"));
    // Full-page mode, as choosePrintOutput sets it, so positions count from the paper's corner.
    printer.setFullPage(true);
    PaintedSink sink(printer);
    ASSERT_EQ(layoutReport(list.report, sink).status, RunStatus::Completed);

    // Each page must carry the same text, and every word must start within 0.1 of the same point
    // in both files.
    EXPECT_EQ(pdfPageTexts(path(dir, "printer.pdf")), pdfPageTexts(path(dir, "writer.pdf")));
    const auto printed = pdfWords(path(dir, "printer.pdf"));
    const auto written = pdfWords(path(dir, "writer.pdf"));
    ASSERT_EQ(printed.size(), written.size());
    for (std::size_t n = 0; n < printed.size(); ++n)
        EXPECT_NEAR((printed[n].box.topLeft() - written[n].box.topLeft()).manhattanLength(), 0, 0.1)
            << printed[n].text.toStdString();
}

// An empty list with printIfEmpty off: the print and preview paths each say so once, before any
// printer, set-up or PDF question.
TEST(PrintPaths, NothingToPrintIsSaidBeforeAnyPrinterOrFileIsAsked)
{
    ListReport list(0);
    list.report.printIfEmpty = false;
    ScriptedDialogs dialogs;
    EXPECT_EQ(printReport(list.report, PrintRequest{}, dialogs).status, RunStatus::NothingToPrint);
    EXPECT_EQ(previewReport(list.report, dialogs).status, RunStatus::NothingToPrint);
    EXPECT_EQ(dialogs.asked, (QStringList{"There is nothing to print.", "There is nothing to print."}));
}

TEST(PrintPaths, WithoutPrintersPrintingOffersPdfInstead)
{
    // Only a machine without printers takes the PDF-instead path, so the test is skipped
    // elsewhere.
    if (!printerNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    ListReport list(50);
    tamdesk::test::TempDir dir;
    ScriptedDialogs dialogs;
    dialogs.pdfFile = path(dir, "instead.pdf");
    EXPECT_EQ(printReport(list.report, PrintRequest{}, dialogs).status, RunStatus::Completed);
    // Only "pdf" is asked: without a printer no set-up dialog appears, even though the request
    // shows it.
    EXPECT_EQ(dialogs.asked, QStringList{"pdf"});
    // 50 rows give two pages.
    EXPECT_EQ(pdfInfo(dialogs.pdfFile).pages, 2);

    ScriptedDialogs declining; // no file chosen: nothing printed, nothing written
    // An empty pdfFile declines the offer, so nothing is printed and the run is Cancelled.
    EXPECT_EQ(printReport(list.report, PrintRequest{}, declining).status, RunStatus::Cancelled);
}

TEST(PrintPaths, APdfInsteadThatCannotBeWrittenWholeIsNoCompletedPrint)
{
    if (!printerNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    ListReport list(50);
    tamdesk::test::TempDir dir;
    // Three ways the offered PDF fails to be written whole: a size limit, a missing folder and a
    // name 10,000 characters long.
    const struct {
        const char* name;
        QString pdfFile;
        bool fullDisk;
    } cases[] = {
        {"full disk", path(dir, "instead.pdf"), true},
        {"a name the system refuses", path(dir, "no-such-folder/instead.pdf"), false},
        {"a name too long", QString::fromStdString(dir.path().string()) + u'/' + QString(10'000, u'n'), false},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.pdfFile = c.pdfFile;
        RunResult result;
        {
            // The limit exists only inside this block, for the print call, so the checks that
            // follow run without it.
            std::optional<tamdesk::test::FileSizeLimit> fullDisk;
            if (c.fullDisk)
                fullDisk.emplace(1000);
            result = printReport(list.report, PrintRequest{}, dialogs);
        }
        EXPECT_EQ(result.status, RunStatus::Cancelled) << c.name;
        // Exactly two entries: the PDF question, then the message saying the file cannot be
        // written.
        ASSERT_EQ(dialogs.asked.size(), 2) << c.name;
        EXPECT_TRUE(dialogs.asked[1].startsWith(QStringLiteral("Cannot write the file "))) << c.name;
        // A failed write leaves no file behind.
        EXPECT_FALSE(QFile::exists(c.pdfFile)) << c.name;
    }
}

// One printer offered, whose set-up dialog leaves it printing into a PDF file and is accepted or
// declined as the test says.
class OnePrinterDialogs : public ScriptedDialogs {
public:
    explicit OnePrinterDialogs(QString file, bool accept) : file_(std::move(file)), accept_(accept) {}
    // Offering one printer makes choosePrintOutput create a QPrinter and show the set-up dialog.
    QStringList printers() const override { return {QStringLiteral("Office")}; }
    bool setUpPrinter(QPrinter& printer) override
    {
        ScriptedDialogs::setUpPrinter(printer);
        // Sends the printer's output to a PDF file so the test can see whether anything printed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return accept_;
    }

private:
    QString file_;
    bool accept_;
};

TEST(PrintPaths, ARequestThatStopsOnADeclinedSetUpPrintsNothing)
{
    ListReport list(50);
    tamdesk::test::TempDir dir;
    const struct {
        const char* name;
        bool accept;
        bool stop;
        RunStatus status;
        bool printed;
    } cases[] = {
        {"accepted", true, true, RunStatus::Completed, true},
        {"declined, stopping", false, true, RunStatus::Cancelled, false},
        {"declined, going on as the printer was left", false, false, RunStatus::Completed, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own numbered file, so one case's output cannot satisfy another
        // case's check.
        const QString file = path(dir, "printed") + QString::number(++n) + QStringLiteral(".pdf");
        OnePrinterDialogs dialogs(file, c.accept);
        PrintRequest request;
        request.stopIfSetUpDeclined = c.stop;
        EXPECT_EQ(printReport(list.report, request, dialogs).status, c.status);
        // The set-up dialog is asked once and nothing else is, whether it is accepted or declined.
        EXPECT_EQ(dialogs.asked, QStringList{"setUp"});
        EXPECT_EQ(QFile::exists(file), c.printed);
        if (c.printed) {
            EXPECT_EQ(pdfInfo(file).pages, 2);
        }
    }
}

TEST(Preview, NavigatesZoomsAndPrintsTheShownPages)
{
    ListReport list(80);
    tamdesk::test::TempDir dir;
    ScriptedDialogs dialogs;
    dialogs.pdfFile = path(dir, "from-preview.pdf");
    QStringList seen;
    double zoomAt100 = 0, widthAt100 = 0, widthAt200 = 0;
    // previewReport blocks in the window's exec(), so this zero-delay timer fires inside that
    // loop, drives the window, then closes it.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_TRUE(window);
        ASSERT_EQ(window->objectName(), QStringLiteral("PreviewWindow"));
        auto* label = child<QLabel>(window, "PageLabel");
        auto* view = child<PageView>(window, "PageView");
        // Records the label text together with the number of the page the view holds, so the label
        // and the view are checked together.
        auto note = [&] { seen << QStringLiteral("%1 [%2]").arg(label->text()).arg(view->page().number); };
        note();
        QTest::mouseClick(child<QToolButton>(window, "NextPageButton"), Qt::LeftButton);
        note();
        QTest::mouseClick(child<QToolButton>(window, "LastPageButton"), Qt::LeftButton);
        note();
        EXPECT_FALSE(child<QToolButton>(window, "NextPageButton")->isEnabled());
        QTest::mouseClick(child<QToolButton>(window, "PriorPageButton"), Qt::LeftButton);
        note();
        QTest::mouseClick(child<QToolButton>(window, "FirstPageButton"), Qt::LeftButton);
        note();
        EXPECT_FALSE(child<QToolButton>(window, "PriorPageButton")->isEnabled());

        auto* zoom = child<QComboBox>(window, "ZoomBox");
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("100 %")));
        // "100 %" must give a zoom of exactly 1.0.
        zoomAt100 = static_cast<PreviewWindow*>(window)->zoom();
        widthAt100 = view->width();
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("200 %")));
        // Doubling the zoom doubles the view's width, within one pixel of rounding.
        widthAt200 = view->width();

        QTest::mouseClick(child<QPushButton>(window, "PrintButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(window, "CloseButton"), Qt::LeftButton);
    });
    // Returns only after Close has accepted the dialog.
    EXPECT_EQ(previewReport(list.report, dialogs).status, RunStatus::Completed);

    EXPECT_EQ(seen, (QStringList{"Page 1 of 3 [1]", "Page 2 of 3 [2]", "Page 3 of 3 [3]",
                                 "Page 2 of 3 [2]", "Page 1 of 3 [1]"}));
    EXPECT_DOUBLE_EQ(zoomAt100, 1.0);
    EXPECT_NEAR(widthAt200, 2 * widthAt100, 1);
    // The file from Print is compared only without printers, since only then does Print write the
    // offered PDF.
    if (printerNames().isEmpty()) {
        ASSERT_TRUE(QFile::exists(dialogs.pdfFile));
        ASSERT_EQ(runToPdf(list.report, path(dir, "direct.pdf")).result.status, RunStatus::Completed);
        EXPECT_EQ(pdfPageTexts(dialogs.pdfFile), pdfPageTexts(path(dir, "direct.pdf")));
    }
}

} // namespace

namespace {

TEST(Preview, SpeaksTheCurrentLanguage)
{
    ListReport list(40);
    // Switches to French and leaves it in force for the rest of this test.
    tamdesk::l10n::LanguageManager::instance().setCurrent(tamdesk::l10n::French);
    QString label;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_TRUE(window);
        label = child<QLabel>(window, "PageLabel")->text();
        QTest::mouseClick(child<QPushButton>(window, "CloseButton"), Qt::LeftButton);
    });
    ScriptedDialogs dialogs;
    EXPECT_EQ(previewReport(list.report, dialogs).status, RunStatus::Completed);
    // 40 rows give two pages, and the label uses the French pattern.
    EXPECT_EQ(label, QStringLiteral("Page 1 de 2"));

    ListReport empty(0);
    empty.report.printIfEmpty = false;
    previewReport(empty.report, dialogs);
    // Only the French message was asked: the first preview asked nothing because Print was never
    // pressed.
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("Il n'y a rien à imprimer.")});
}

} // namespace
