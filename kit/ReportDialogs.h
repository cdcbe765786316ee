#pragma once
// The report engine's dialogs as the kit shows them, in the current language: the printer set-up,
// the PDF file offered when no printer is installed, and the engine's messages.
#include "preview/Printing.h"

namespace tamdesk::kit {

class ReportDialogs : public report::PrintDialogs {
public:
    bool setUpPrinter(QPrinter& printer) override;
    QString pdfFileInstead() override;
    void information(const QString& message) override;
};

} // namespace tamdesk::kit
