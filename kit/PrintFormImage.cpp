/*
 * Grabs a window's pixels and paints them at the top left of one page, scaled to fit without
 * distortion. With no printer installed, the page goes to a PDF file the user names.
 */
#include "kit/PrintFormImage.h"

#include "l10n/Text.h"
#include "ui/Dialogs.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace tamdesk::kit {

void printFormImage(QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    // Cancelling the file dialog returns before any painting, so nothing is printed.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString file = ui::saveFileName(window, l10n::text("Save as PDF", "Enregistrer en PDF"), QString(),
                                              "PDF (*.pdf)");
        if (file.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    const QPixmap image = window->grab();
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    // Treats the screen as 96 dots per inch: at 600 dpi, an 800-pixel-wide image is capped at 5000
    // device pixels.
    if (size.width() > image.width() * printer.resolution() / 96) // never enlarge past its screen size
        size = image.size() * printer.resolution() / 96;
    painter.drawPixmap(QRect(page.topLeft(), size), image);
}

} // namespace tamdesk::kit
