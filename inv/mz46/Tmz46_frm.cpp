/*
 * Builds the selection form for the list of documents by product. The constructor adds a group of
 * document-type radio buttons and four from/to ranges, each with a list button, through the
 * TDocumentSelectionForm base: clients, product line codes, product item codes and document
 * numbers. The number labels start with the invoice captions, and after any type is clicked they
 * read "From " or "To " followed by that type's word. On a run, buildSelectedReport copies the
 * type and the eight texts into a ByProductSelection and passes it to buildByProduct with the
 * database and heading.
 */
#include "Tmz46_frm.h"

#include "ByProduct.h"
#include "DocumentTypeWord.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tamdesk::inv {

using outside::CodeList;

namespace {
// These are the starting captions, and numberCaption returns them again for as long as typeChosen_
// is false. The trailing blanks in the English "To" caption are part of the text the form test
// compares.
const l10n::Text FromNumberAtStart{"From Invoice", "De Facture"};
const l10n::Text ToNumberAtStart{"To Invoice    ", "À Facture"};
} // namespace

Tmz46_frm::Tmz46_frm(kit::ModuleInstance& module) :
    TDocumentSelectionForm(module, "Tmz46_frm",
                           {.helpContext = 506,
                            .caption = {"List of invoices/orders/quotes", "Liste des factures/commandes/soumissions"},
                            .printDialogCaption = {"Display print dialog", "Afficher la boîte de dialogue d'impression"},
                            .declinedSetUpPrintsNothing = true})
{
    // Every type button calls Print_sortClick when clicked, so both number captions switch to the
    // word of the newly chosen type.
    for (QRadioButton* type : addDocumentTypes("Print_sort", {"Print", "Imprimer"},
                                               {{"Invoice", "Facture"}, {"Order", "Commande"}, {"Quote", "Soumission"}}))
        connect(type, &QRadioButton::clicked, this, [this] { Print_sortClick(); });
    clients_ = addRange(CodeList::Client, {"FromClient", {"From client  ", "De client"}, "FromClientButton"},
                        {"ToClient", {"To client  ", "À client"}, "ToClientButton"});
    lineCodes_ = addRange(CodeList::ProductLine, {"FromLineCode", {"From line code  ", "De code de ligne"}, "FromLineCodeButton"},
                          {"ToLineCode", {"To line code ", "À code de ligne"}, "ToLineCodeButton"});
    itemCodes_ = addRange(CodeList::ProductItem, {"FromItemCode", {"From item code  ", "De code de produit"}, "FromItemCodeButton"},
                          {"ToItemCode", {"To item code   ", "À code de produit"}, "ToItemCodeButton"});
    numbers_ = addRange(CodeList::Document, {"FromOrder", FromNumberAtStart, "FromOrderButton"},
                        {"ToOrder", ToNumberAtStart, "ToOrderButton"});
    // The labels are looked up by name only after addRange has built the number range, so these
    // lookups must stay after it.
    fromNumberLabel_ = findChild<QLabel*>("Label_FromOrder");
    toNumberLabel_ = findChild<QLabel*>("Label_ToOrder");
    // Sets the starting captions; each caption is given as a function of numberCaption rather than
    // as a fixed text.
    captionNumbers();
}

QString Tmz46_frm::numberCaption(bool from) const
{
    // Before any click the labels keep the invoice captions even though the default type is also
    // an invoice. After choosing Order they read "From Order" and "To Order", or "De Commande" and
    // "À Commande".
    if (!typeChosen_)
        return (from ? FromNumberAtStart : ToNumberAtStart)();
    return (from ? l10n::text("From ", "De ") : l10n::text("To ", "À ")) + documentTypeWord(documentType())();
}

void Tmz46_frm::captionNumbers()
{
    caption(fromNumberLabel_, [this] { return numberCaption(true); });
    caption(toNumberLabel_, [this] { return numberCaption(false); });
}

void Tmz46_frm::Print_sortClick()
{
    // Nothing resets the flag, so from the first click on the captions always follow
    // documentType().
    typeChosen_ = true;
    captionNumbers();
}

std::unique_ptr<reportform::ReportDocument> Tmz46_frm::buildSelectedReport()
{
    // Every text is copied as typed, with no trimming, so blanks count and an empty bound stays
    // open.
    ByProductSelection selection;
    selection.type = documentType();
    selection.fromClient = clients_.from->text();
    selection.toClient = clients_.to->text();
    selection.fromLineCode = lineCodes_.from->text();
    selection.toLineCode = lineCodes_.to->text();
    selection.fromItemCode = itemCodes_.from->text();
    selection.toItemCode = itemCodes_.to->text();
    selection.fromNumber = numbers_.from->text();
    selection.toNumber = numbers_.to->text();
    return buildByProduct(database(), selection, heading());
}

} // namespace tamdesk::inv
