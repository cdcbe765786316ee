#pragma once
// Whether a layout's page row can hold a page: the sizes the designer's page dialog accepts and the
// printers of statements, cheques and documents (and the test prints) take. A size that cannot
// hold a page would print blank pages of no height, pages with no text, or sections that overlap.
#include "FormLayout.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::formlayout {

// The five sizes, in the order the page dialog shows them.
enum class PageSize { HeaderLength, DetailLength, FooterLength, PageLength, PageWidth };

// No paper is longer or wider than this (the largest page a PDF file holds).
inline constexpr double maxPageInches = 200;

struct PageRefusal {
    PageSize size;   // the size to correct
    QString message; // what is wrong, in the current language
};

// Nothing when the sizes can hold a page of this kind of form: a length and a width above 0 and at
// most maxPageInches, no section shorter than 0, and the sections printed on every page (header
// and footer; on a cheque the first stub and the cheque) no longer than the page together.
std::optional<PageRefusal> checkPage(FormKind kind, const PageSizes& page);

// Why a layout cannot be printed, in the user's language.
class CannotPrint : public std::runtime_error {
public:
    explicit CannotPrint(const QString& message) : std::runtime_error(message.toStdString()), message(message) {}
    QString message;
};

// Raises CannotPrint, naming the form and what is wrong, when the sizes cannot hold a page.
void requirePrintablePage(const LayoutSet& set, const PageSizes& page);

// The page row as a print reads it: raises CannotPrint when it cannot hold a page.
PageSizes readPrintablePage(db::Database& company, const LayoutSet& set);

} // namespace tamdesk::formlayout
