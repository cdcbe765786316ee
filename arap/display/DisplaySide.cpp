/*
 * Builds the two DisplaySide descriptions, one for clients and one for suppliers, that the shared
 * display form and its data module read. Every page's field list is plain data. withAddress
 * assembles the general page so that the six address fields land at positions 2 to 7, which the
 * form's general page relies on when it groups them in a box. Each description is built once, on
 * its first request, and is then handed out by const reference.
 */
#include "DisplaySide.h"

#include "kit/ButtonCaptions.h"

namespace tamdesk::arap {

namespace {

using Kind = ControlKind;

// The address lines, labelled alike in both displays: the general page's 3rd to 8th fields.
using AddressFields = std::array<const char*, 6>;
// The order here must match the order of the labels in withAddress. The two arrays differ only in
// their prefix.
constexpr AddressFields clientAddress{"Cli_adr1", "Cli_adr2", "Cli_city", "Cli_prov", "Cli_country", "Cli_postal_code"};
constexpr AddressFields supplierAddress{"Sup_adr1", "Sup_adr2", "Sup_city", "Sup_prov", "Sup_country", "Sup_postal_code"};

// Returns head, then the six address fields paired with their labels, then tail. head is taken by
// value, so the caller's two-field list becomes the result. With code and name as head and five
// tail fields, either side's general page comes out as 2 + 6 + 5 = 13 fields, with the address at
// indices 2 to 7.
std::vector<DisplayField> withAddress(const AddressFields& address, std::vector<DisplayField> head,
                                      const std::vector<DisplayField>& tail)
{
    // One bilingual label per address field, in the order of AddressFields. It is static, so it is
    // built once and serves both sides.
    static const l10n::Text labels[] = {{"Address line 1", "Adresse ligne 1"}, {"Address line 2", "Adresse ligne 2"},
                                        {"City", "Ville"},                      {"Province", "Province"},
                                        {"Country", "Pays"},                    {"Postal code", "Code postal"}};
    for (size_t i = 0; i < address.size(); ++i)
        head.push_back({address[i], labels[i]});
    // tail is appended after the address, so the telephones, fax, e-mail and contact fields start
    // at index 8.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

DisplaySide makeClientDisplay()
{
    // Client side. It uses receivables, has a price list (so the data module adds the calculated
    // price_name field shown on the control page), and has no row-indicator column. Its control
    // page has eighteen fields, and the second column starts at index 7 with "Cli_terms". The
    // statement grid starts with the client code, and strType is the data module's calculated type
    // name. Under the international setting, five labels are replaced. Each of them names a field
    // placed on a page, because the form looks them up with at(). The statement's reference
    // heading stays unchanged.
    return DisplaySide{
        .formName = "Tdw44_frm",
        .dataModuleName = "Tdw44_dm",
        .helpContext = 204,
        .side = subledger::Side::Receivables,
        .caption = {"Display of clients", "Affichage des clients"},
        .priceList = true,
        .rowIndicator = false,
        .listPage = {"List of clients", "Liste des clients"},
        .listColumns = {{"Cli_code", {"Client code", "Code client"}, 12},
                        {"Cli_name", {"Name", "Nom"}, 40},
                        {"Cli_tel", {"Telephone", "Téléphone"}, 18}},
        .addressGroup = {"Client address", "Adresse du client"},
        .general = {{"General", "Général"},
                    withAddress(clientAddress,
                                {{"Cli_code", {"Client code", "Code client"}}, {"Cli_name", {"Name", "Nom"}}},
                                {{"Cli_tel", {"Telephone", "Téléphone"}},
                                 {"Cli_fax", {"Fax number", "Numéro de fax"}},
                                 {"Cli_email", {"E-mail address", "Adresse courriel"}},
                                 {"Cli_contact", {"Contact name", "Nom du contact"}},
                                 {"Cli_contact_tel", {"Contact telephone", "Téléphone du contact"}}})},
        .control = {{"Control information", "Information de contrôle"},
                    {{"Cli_salesrep", {"Sales rep.", "Vendeur"}},
                     {"Cli_date_created", {"Date created", "Date de création"}},
                     {"Cli_date_last_sale", {"Date last sale", "Date dernière vente"}},
                     {"Cli_date_last_pmt", {"Date last payment", "Date dernier paiement"}},
                     {"Cli_language", {"Product description (1/2)", "Description produit (1/2)"}},
                     {"Cli_terr", {"Territory", "Territoire"}},
                     {"Cli_terms", {"Terms code", "Type de terme"}},
                     {"Cli_credit_limit", {"Credit limit", "Limite de crédit"}},
                     {"Cli_du_days", {"No. due days", "Nb. jours dus"}},
                     {"Cli_discount", {"Discount %", "Escompte %"}},
                     {"Cli_tax_fed", {"Charge G.S.T./H.S.T.", "Charger T.P.S./T.V.H."}, Kind::Check},
                     {"Cli_tax_pro", {"Charge P.S.T.", "Charger T.V.P."}, Kind::Check},
                     {"price_name", {"Price list (1-5)", "Liste de prix (1-5)"}},
                     {"Cli_nsf_date", {"Date last NSF cheque", "Date chèque NSF"}},
                     {"Cli_current_bal", {"Current balance", "Solde courant"}},
                     {"Cli_last_sale", {"Last invoice", "Dernière facture"}},
                     {"Cli_sales_mth", {"Sales MTD", "Ventes du mois"}},
                     {"Cli_sales_ytd", {"Sales YTD", "Ventes de l'année"}}},
                    7},
        .comments = {{"Comments ", "Commentaires "},
                     {{"Cli_bank", {"Bank name", "Nom de la banque"}},
                      {"Cli_bank_tel", {"Bank telephone", "Téléphone de la banque"}},
                      {"Cli_ship_via", {"Ship via", "Exp. via"}, Kind::Memo},
                      {"Cli_comments", {"Comments", "Commentaires"}, Kind::Memo}}},
        .statementPage = {"Client statement", "État de compte"},
        .statementColumns = {{"Car_client", {"Client", "Client"}, 10},
                             {"Car_invoice", {"Invoice", "Facture"}, 10},
                             {"Car_ref", {"Reference", "Référence"}, 12},
                             {"Car_date", {"Date", "Date"}, 12},
                             {"strType", {"Type", "Type"}, 11},
                             {"Car_du_date", {"Due date", "Date due"}, 12},
                             {"Car_amount", {"Amount", "Montant"}, 14}},
        .buttons = {{BarButton::PrintScreen, "SpeedButton1", kit::printScreenHint},
                    {BarButton::QuickLink, "SpeedButton2", kit::quickLinkCaption},
                    {BarButton::Email, "SpeedButton3", {"E-Mail to", "Courriel à"}},
                    {BarButton::Exit, "Exit_btn", kit::exitCaption},
                    {BarButton::Help, "Help_btn", kit::helpCaption}},
        .emailField = "Cli_email",
        .neutralCaptions = {{"Cli_prov", {"State", "Province"}},
                            {"Cli_postal_code", {"Zip code", "Code postal"}},
                            {"Cli_nsf_date", {"Date last NSF check", "Date chèque NSF"}},
                            {"Cli_tax_fed", {"Charge tax 1", "Charger taxe 1"}},
                            {"Cli_tax_pro", {"Charge tax 2", "Charger taxe 2"}}},
        .neutralReferenceColumn = std::nullopt,
    };
}

// Supplier side, built the same way as the client side.
DisplaySide makeSupplierDisplay()
{
    // Supplier side. It uses payables, has no price list, and shows the row-indicator column. Its
    // control page has thirteen fields, and the second column starts at index 6 with
    // "Sup_credit_limit". The comments page holds one memo only. The statement has no
    // supplier-code column. In the bar, e-mail comes before quick link, and the exit and help
    // buttons are named "Button1" and "Button2". Under the international setting, only the
    // province and postal-code labels change, and the statement column on "Cap_ref" takes the
    // "Check" heading.
    return DisplaySide{
        .formName = "Tkv43_Frm",
        .dataModuleName = "Tkv43_dm",
        .helpContext = 303,
        .side = subledger::Side::Payables,
        .caption = {"Display of suppliers", "Affichage des fournisseurs"},
        .priceList = false,
        .rowIndicator = true,
        .listPage = {"Supplier list", "Liste des fournisseurs"},
        .listColumns = {{"Sup_code", {"Supplier code", "Code"}, 15},
                        {"Sup_name", {"Name", "Nom"}, 40},
                        {"Sup_tel", {"Telephone", "Téléphone"}, 18}},
        .addressGroup = {"Supplier address", "Adresse du fournisseur"},
        .general = {{"General Information", "Général"},
                    withAddress(supplierAddress,
                                {{"Sup_code", {"Supplier code", "Code fournisseur"}}, {"Sup_name", {"Name", "Nom"}}},
                                {{"Sup_tel", {"Telephone", "Téléphone"}},
                                 {"Sup_fax", {"Fax number", "Numéro de fax"}},
                                 {"Sup_contact", {"Contact name", "Nom du contact"}},
                                 {"Sup_contact_tel", {"Contact telephone", "Téléphone du contact"}},
                                 {"Sup_email", {"E-mail address", "Adresse courriel"}}})},
        .control = {{"Control information", "Information de contrôle"},
                    {{"Sup_language", {"Supplier language", "Langue du fournisseur"}},
                     {"Sup_terr", {"Territory code", "Code de territoire"}},
                     {"Sup_date_created", {"Date created", "Date de création"}},
                     {"Sup_date_last_purch", {"Date of last purchase", "Date du dernier achat"}},
                     {"Sup_date_last_pmt", {"Date of last payment", "Date du dernier paiement"}},
                     {"Sup_po_req", {"P.O. required", "B/A requis"}, Kind::Check},
                     {"Sup_credit_limit", {"Credit limit", "Limite de crédit"}},
                     {"Sup_du_days", {"Number of due days", "Nombre de jours dus"}},
                     {"Sup_purch_discount", {"Purchase discount", "Escompte d'achat"}},
                     {"Sup_pmt_discount", {"Payment discount", "Escompte de paiement"}},
                     {"Sup_current_bal", {"Current balance", "Solde courant"}},
                     {"Sup_purch_mth", {"Purchases month to date", "Achats du mois"}},
                     {"Sup_purch_ytd", {"Purchases year to date", "Achats de l'année"}}},
                    6},
        .comments = {{"Comments", "Commentaires"}, {{"Sup_comments", {"Comments", "Commentaires"}, Kind::Memo}}},
        .statementPage = {"Supplier statement", "États de comptes"},
        .statementColumns = {{"Cap_invoice", {"Invoice", "Facture"}, 10},
                             {"Cap_ref", {"Reference", "Référence"}, 12},
                             {"strType", {"Type", "Type"}, 14},
                             {"Cap_date", {"Date", "Date"}, 12},
                             {"Cap_du_date", {"Due date", "Date due"}, 12},
                             {"Cap_amount", {"Amount", "Montant"}, 14}},
        .buttons = {{BarButton::PrintScreen, "SpeedButton1", kit::printScreenTitleHint},
                    {BarButton::Email, "SpeedButton3", {"E-Mail to", "Courriel à"}},
                    {BarButton::QuickLink, "SpeedButton2", kit::quickLinkCaption},
                    {BarButton::Exit, "Button1", kit::exitCaption},
                    {BarButton::Help, "Button2", kit::helpCaption}},
        .emailField = "Sup_email",
        .neutralCaptions = {{"Sup_prov", {"State", "Province"}}, {"Sup_postal_code", {"Zip code", "Code postal"}}},
        .neutralReferenceColumn = kit::TModuleForm::GridColumn{"Cap_ref", {"Check", "Référence"}, 12},
    };
}

} // namespace

// Clients' description, shared by the form and the data module.
const DisplaySide& clientDisplay()
{
    // A function-local static: it is initialised once, on the first call, and that initialisation
    // is thread-safe in C++11. Later calls return the same object, so references kept by the form
    // and data module stay valid.
    static const DisplaySide side = makeClientDisplay();
    return side;
}

const DisplaySide& supplierDisplay()
{
    // Same single construction as clientDisplay, for suppliers.
    static const DisplaySide side = makeSupplierDisplay();
    return side;
}

} // namespace tamdesk::arap
