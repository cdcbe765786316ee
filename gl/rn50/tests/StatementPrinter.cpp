// A second workstation printing a statement: runs the statement of the current company over the
// companies given, `times` times, checks that every run filled the same text, and writes the last to
// a PDF file. Usage: data-root company pdf times company... ; exit status 0 when every run agreed.
#include "StatementRun.h"

#include "companydb/Paths.h"
#include "db/Database.h"
#include "db/Owner.h"
#include "l10n/Formatter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <QTextStream>

#include <string>

using namespace tamdesk;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 6)
        return 2;
    const std::filesystem::path dataRoot = argv[1];
    const int current = std::stoi(argv[2]);
    const QString pdf = QString::fromLocal8Bit(argv[3]);
    const int times = std::stoi(argv[4]);
    gl::StatementChoice choice{"Cash position", "31/03/2026", "3", {}};
    for (int i = 5; i < argc; ++i)
        choice.companies.push_back(std::stoi(argv[i]));

    l10n::FormatSettings formats;
    formats.currencyString = "$";
    const l10n::Formatter formatter(formats);
    db::Owner owner;
    db::Database company(owner, companydb::companyFolder(dataRoot, current));
    company.open();
    QString first;
    for (int run = 0; run < times; ++run) {
        const auto filled = gl::runStatement(company, dataRoot, choice, [](int) { return true; }, formatter);
        if (!filled)
            return 3;
        if (run == 0)
            first = filled->toPlainText();
        else if (filled->toPlainText() != first)
            return 4;
        if (run == times - 1 && !ledger::writeStatementPdf(*filled, pdf))
            return 5;
    }
    company.close();
    QTextStream(stdout) << first;
    return 0;
}
