#pragma once
// Small reports over in-memory rows shared by the report engine's tests.
#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "report/MemorySource.h"
#include "report/PageSink.h"
#include "report/ReportDefinition.h"
#include "report/Units.h"

#include <QRectF>

#include <map>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tamdesk::report::test {

// A QApplication for fonts and widgets (offscreen), made once per test process.
void ensureApplication();

inline QRectF box(double left, double top, double width, double height) // inches
{
    return QRectF(inches(left), inches(top), inches(width), inches(height));
}

inline QVariant money(const char* text)
{
    return QVariant::fromValue(db::Money::fromText(text));
}

// Collects the text of every page as lines: the texts that share a baseline, left to right.
class TextLines : public PageSink {
public:
    void page(Page&& page) override
    {
        std::map<double, std::map<double, QString>> rows;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text)
                rows[item.origin.y()][item.origin.x()] = item.text;
        for (const auto& [y, texts] : rows) {
            QStringList line;
            for (const auto& [x, text] : texts)
                line << text;
            lines << line.join(u' ');
        }
        ++pages;
    }
    QStringList lines;
    int pages = 0;
};

// A list of numbered rows, a quarter inch each, under a one-inch page header with "Page x of y"
// and above a half-inch page footer, with a summary: 34 rows fill a Letter page.
struct ListReport {
    explicit ListReport(int rows);
    MemorySource source{{QStringLiteral("Number"), QStringLiteral("Name")}};
    ReportDefinition report{QStringLiteral("List")};
};

// Ledger lines grouped by account: a group header per account, a footer with the account's sum.
struct GroupedLines {
    GroupedLines();
    MemorySource lines{{QStringLiteral("Account"), QStringLiteral("Memo"), QStringLiteral("Amount")}};
    ReportDefinition report{QStringLiteral("Grouped")};
};

// Accounts with their lines as a sub-detail: a line header, the lines (stretching memo) and an
// account footer with the lines' sum, printed only for accounts that have lines.
struct LedgerReport {
    LedgerReport();
    MemorySource accounts{{QStringLiteral("Account"), QStringLiteral("Description")}};
    MemorySource lines{{QStringLiteral("Account"), QStringLiteral("Memo"), QStringLiteral("Amount")}};
    ReportDefinition report{QStringLiteral("Ledger")};
};

} // namespace tamdesk::report::test
