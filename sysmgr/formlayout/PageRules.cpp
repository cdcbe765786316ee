/*
 * Checks a layout's page sizes and turns a refusal into a CannotPrint error that names the form.
 * checkPage tests the length, then the width, then the three sections, then the sections that
 * share each page. It stops at the first problem, so the page dialog can point at one size.
 * requirePrintablePage wraps that message in the form's name, and readPrintablePage applies it to
 * the stored page row.
 */
#include "PageRules.h"

#include "LayoutStore.h"

#include "l10n/Text.h"

#include <cmath>

namespace tamdesk::formlayout {

namespace {

// Indexed like the first three PageSize values (header 0, detail 1, footer 2); each French entry
// carries its own article, so it drops into the %1 of the section message as it stands.
const l10n::Text sectionNames[] = {{"header section", "de la section en-tête"},
                                   {"detail section", "de la section détail"},
                                   {"footer section", "du bas de page"}};

// The name of the form in "The %1 format cannot be printed" / "Le format %1 ne peut être imprimé".
l10n::Text formName(const LayoutSet& set)
{
    // Statements and cheques are named by kind alone; a document falls through to its document
    // type, and any type other than 2 or 3 is named as an invoice.
    switch (set.kind) {
    case FormKind::Statement:
        return {"statement", "d'état de compte"};
    case FormKind::Cheque:
        return {"cheque", "de chèque"};
    case FormKind::Document:
        break;
    }
    switch (set.documentType) {
    case 2:
        return {"order", "de commande"};
    case 3:
        return {"quote", "de soumission"};
    default:
        return {"invoice", "de facture"};
    }
}

} // namespace

std::optional<PageRefusal> checkPage(FormKind kind, const PageSizes& page)
{
    // A value that is not a number at all (an older table can hold one) fails every comparison.
    const auto outside = [](double value, double low, bool lowAllowed) {
        // Both calls pass lowAllowed false, so exactly 0 is outside while exactly maxPageInches is
        // inside; a NaN or infinity is outside whatever its sign.
        return !std::isfinite(value) || (lowAllowed ? value < low : value <= low) || value > maxPageInches;
    };
    // Only a value above 200 gets the too-long text; 0, a negative value and a NaN all get the
    // must-be-more-than-0 text.
    if (outside(page.pageLength, 0, false))
        return PageRefusal{PageSize::PageLength,
                           page.pageLength > maxPageInches
                               ? l10n::text("The form length cannot be more than 200 inches.",
                                            "La longueur du format ne peut dépasser 200 pouces.")
                               : l10n::text("The form length must be more than 0.",
                                            "La longueur du format doit être supérieure à 0.")};
    if (outside(page.pageWidth, 0, false))
        return PageRefusal{PageSize::PageWidth,
                           page.pageWidth > maxPageInches
                               ? l10n::text("The form width cannot be more than 200 inches.",
                                            "La largeur du format ne peut dépasser 200 pouces.")
                               : l10n::text("The form width must be more than 0.",
                                            "La largeur du format doit être supérieure à 0.")};
    const double sections[] = {page.headerLength, page.detailLength, page.footerLength};
    // PageSize(n) relies on HeaderLength, DetailLength and FooterLength being the enum's first
    // three values, in the order of sections and sectionNames.
    for (int n = 0; n < 3; ++n) {
        if (std::isfinite(sections[n]) && sections[n] >= 0)
            continue;
        return PageRefusal{PageSize(n), l10n::text("The length of the %1 cannot be less than 0.",
                                                   "La longueur %1 ne peut être inférieure à 0.")
                                            .arg(sectionNames[n]())};
    }
    // Sections longer than the page together would print over each other, or off the paper.
    if (kind == FormKind::Cheque) {
        // Example: a 3.5 inch first stub and a 3.5 inch cheque on an 11 inch page pass; a sum
        // exactly equal to the page length passes too.
        if (page.headerLength + page.detailLength > page.pageLength)
            return PageRefusal{PageSize::PageLength,
                               l10n::text("The header and detail sections together are longer than the form.",
                                          "Les sections en-tête et détail sont ensemble plus longues que le format.")};
    } else if (page.headerLength + page.footerLength > page.pageLength) {
        return PageRefusal{PageSize::PageLength,
                           l10n::text("The header and footer sections together are longer than the form.",
                                      "La section en-tête et le bas de page sont ensemble plus longs que le format.")};
    }
    return std::nullopt;
}

void requirePrintablePage(const LayoutSet& set, const PageSizes& page)
{
    const auto refusal = checkPage(set.kind, page);
    if (!refusal)
        return;
    // The first letter is lowered because the message follows the colon of the wider sentence.
    QString reason = refusal->message;
    reason[0] = reason[0].toLower();
    throw CannotPrint(l10n::text("The %1 format cannot be printed: %2", "Le format %1 ne peut être imprimé : %2")
                          .arg(formName(set)(), reason));
}

PageSizes readPrintablePage(db::Database& company, const LayoutSet& set)
{
    const PageSizes page = readPage(company, set);
    requirePrintablePage(set, page);
    return page;
}

} // namespace tamdesk::formlayout
