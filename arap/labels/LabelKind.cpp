/*
 * Defines the client and supplier label kinds as function-local statics, built on the first call
 * and returned by reference, so every caller shares one object. Each kind gives its format table
 * and fields, its party fields and balance field, its items in code order with edit name, captions
 * and printed field, and its two sizes under AcrossCode and LinesCode. The braced values are
 * aggregate initialization, so they must follow the order of LabelKind's members.
 */
#include "LabelKind.h"

namespace tamdesk::arap {

const LabelKind& clientLabels()
{
    // Client labels keep one format per company, have items coded 1 to 15, let an empty edit keep
    // the last run's state, and print item 1, the client code, at the top before any run.
    static const LabelKind kind{
        "arlabs", "Arlabs_field", "Arlabs_line", false, ClientFields, "Cli_current_bal",
        {
            {1, "ClientCode", {"Client #", "# Client"}, "Cli_code"},
            {2, "Name", {"Name", "Nom"}, "Cli_name"},
            {3, "Contact", {"Contact", "Contact"}, "Cli_contact"},
            {4, "Address1", {"Address 1", "Adresse 1"}, "Cli_adr1"},
            {5, "address2", {"Address 2", "Adresse 2"}, "Cli_adr2"},
            {6, "City", {"City", "Ville"}, "Cli_city"},
            {7, "PostalCode", {"Postal code", "Code postal"}, "Cli_postal_code"},
            {8, "Province", {"Province", "Province"}, "Cli_prov"},
            {9, "Country", {"Country", "Pays"}, "Cli_country"},
            {10, "Phone", {"Phone #", "Téléphone"}, "Cli_tel"},
            {11, "Salesman", {"Salesman", "Vendeur"}, "Cli_salesrep"},
            {12, "Territory", {"Territory", "Territoire"}, "Cli_terr"},
            {13, "CreditLimit", {"Credit limit", "L. de crédit"}, "Cli_credit_limit"},
            {14, "DueDays", {"Due days", "# jrs dûs"}, "Cli_du_days"},
            {15, "Discount", {"Discount", "Escompte"}, "Cli_discount"},
        },
        {AcrossCode, "NumberColumnAccross", {"Number of labels across", "Inscrire le nombre de colonnes"}},
        {LinesCode, "NumberLines", {"Number of lines per label", "Nombre de lignes par étiquette"}},
        true,
        1,
    };
    return kind;
}

const LabelKind& supplierLabels()
{
    // Supplier labels keep one format in the data root, have items coded 1 to 14, leave an item
    // with an empty edit out, and print nothing before a run, since no item has code 0. Their
    // codes from 11 on name other fields than the clients' codes do.
    static const LabelKind kind{
        "aplabs", "Aplabs_field", "Aplabs_line", true, SupplierFields, "Sup_current_bal",
        {
            {1, "SuppCode", {"Supp. code", "# Fourn."}, "Sup_code"},
            {2, "Name", {"Supp. name", "Nom fourn."}, "Sup_name"},
            {3, "Contact", {"Contact", "Contact"}, "Sup_contact"},
            {4, "Address1", {"Address 1", "Adresse 1"}, "Sup_adr1"},
            {5, "address2", {"Address 2", "Adresse 2"}, "Sup_adr2"},
            {6, "City", {"City", "Ville"}, "Sup_city"},
            {7, "PostalCode", {"Postal code", "Code postal"}, "Sup_postal_code"},
            {8, "Province", {"Province", "Province"}, "Sup_prov"},
            {9, "Country", {"Country", "Pays"}, "Sup_country"},
            {10, "Phone", {"Phone #", "Téléphone"}, "Sup_tel"},
            {11, "PO", {"PO required", "B/C requis"}, "Sup_po_req"},
            {12, "CreditLimit", {"Credit limit", "L. de crédit"}, "Sup_credit_limit"},
            {13, "DueDays", {"Due days", "# jrs dûs"}, "Sup_du_days"},
            {14, "Discount", {"Discount", "Escompte"}, "Sup_purch_discount"},
        },
        {AcrossCode, "NumberColumnAccross", {"Enter the number of labels across", "Nombre d'étiquettes requises"}},
        {LinesCode, "NumberLines", {"Number of lines per label", "Nombre de lignes par étiquette"}},
        false,
        0,
    };
    return kind;
}

} // namespace tamdesk::arap
