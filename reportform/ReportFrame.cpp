/*
 * Gives a report its shared frame: Letter paper, equal margins, header on the first page and
 * footer on the last, nothing when empty, and 8-point Arial. Its page header carries date and time
 * on the left, the company and title centred, and the page number and user name on the right.
 */
#include "reportform/ReportFrame.h"

#include "l10n/Text.h"
#include "report/Units.h"

namespace tamdesk::reportform {

using report::Band;
using report::FontSpec;
using report::SystemData;

double printableWidth(const report::ReportDefinition& report)
{
    return report.page.printableRect().width();
}

Band& setUpReport(report::ReportDefinition& report, const ReportHeading& heading, const QString& title, double margin)
{
    report.caption = title;
    report.page.paper = report::PageSetup::Paper::Letter;
    report.page.margins = QMarginsF(margin, margin, margin, margin);
    report.firstPageHeader = true;
    report.lastPageFooter = true;
    report.printIfEmpty = false;
    report.font = FontSpec{QStringLiteral("Arial"), 8, false};

    // The printable width depends on the margins just set, so it must be read after them.
    const double width = printableWidth(report);
    // Each side column is 180 wide and the centred labels take the rest; for example, a width of
    // 540 leaves 180 in the middle.
    const double side = 180;
    Band& header = report.pageHeader();
    header.height = HeadingLinesHeight;
    header.addSystemData(QStringLiteral("QRSysData1"), SystemData::Date, QRectF(0, 0, side, 16),
                         l10n::text("Date : %1", "Date : %1"));
    header.addSystemData(QStringLiteral("QRSysData2"), SystemData::Time, QRectF(0, 20, side, 16),
                         l10n::text("Time : %1", "Heure : %1"));
    auto& company = header.addLabel(QStringLiteral("QrCompanyName"), heading.companyName,
                                    QRectF(side, 0, width - 2 * side, 18));
    company.alignment = Qt::AlignHCenter;
    company.font = FontSpec{QStringLiteral("Arial"), 10, true};
    auto& name = header.addLabel(QStringLiteral("QrReportName"), title, QRectF(side, 20, width - 2 * side, 18));
    name.alignment = Qt::AlignHCenter;
    name.font = FontSpec{QStringLiteral("Arial"), 10, true};
    // Without a page number the right-hand top slot stays empty; nothing moves into it.
    if (heading.pageNumber) {
        header.addSystemData(QStringLiteral("QRSysData3"), SystemData::PageNumber, QRectF(width - side, 0, side, 16),
                             l10n::text("Page : %1", "Page : %1"))
            .alignment = Qt::AlignRight;
    }
    // An empty user name adds no label at all.
    if (!heading.userName.isEmpty()) {
        header.addLabel(QStringLiteral("QrUserName"), heading.userName, QRectF(width - side, 20, side, 16)).alignment =
            Qt::AlignRight;
    }
    return header;
}

} // namespace tamdesk::reportform
