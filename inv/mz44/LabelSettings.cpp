/*
 * Describes each shipping-label setting once as static data: its layout code, edit name, captions,
 * and the header or line column it prints. The two label sizes and the layout table's list of
 * codes are derived from the same data. That list is the settings' codes in table order followed
 * by 97 and 98. printsLineLabels decides from the given lines whether labels go per document line.
 */
#include "LabelSettings.h"

namespace tamdesk::inv {

namespace {

// The three settings that only a line label prints: their document field is null.
constexpr int ProductCode = 2;
constexpr int DescriptionCode = 3;
constexpr int PriceCode = 4;

} // namespace

const std::vector<LabelSetting>& labelSettings()
{
    // The client name prints the ship-to name: the other fields of a label are the ship-to block,
    // and a label addressed to the client's code would not reach anyone.
    static const std::vector<LabelSetting> settings = {
        {1, "InvoiceNo", {"Invoice #", "# Facture"}, "Fahdr_invoice", "Fadet_invoice"},
        {ProductCode, "ProductNo", {"Product #", "# Produit"}, nullptr, "Fadet_item_code"},
        {DescriptionCode, "EngDesc", {"Description 1", "Description 1"}, nullptr, "Fadet_desc"},
        {PriceCode, "ListPrice", {"List Price", "Prix détail"}, nullptr, "Fadet_price"},
        {5, "ClientName", {"Client Name", "Nom client"}, "Fahdr_shp_nom", "Fahdr_shp_nom"},
        {6, "Address1", {"Address 1", "Adresse 1"}, "Fahdr_shp_adr1", "Fahdr_shp_adr1"},
        {7, "Address2", {"Address 2", "Adresse 2"}, "Fahdr_shp_adr2", "Fahdr_shp_adr2"},
        {8, "City", {"City", "Ville"}, "Fahdr_shp_city", "Fahdr_shp_city"},
        {9, "PostalCode", {"Postal Code", "Code postal"}, "Fahdr_shp_cp", "Fahdr_shp_cp"},
        {10, "Province", {"Province", "Province"}, "Fahdr_shp_prov", "Fahdr_shp_prov"},
        {11, "Country", {"Country", "Pays"}, "Fahdr_shp_country", "Fahdr_shp_country"},
        {12, "PO", {"P.O #", "# B.C."}, "Fahdr_po", "Fahdr_po"},
    };
    return settings;
}

const arap::LabelSize& labelsAcross()
{
    static const arap::LabelSize size{97, "NumberColumnAccross",
                                      {"Enter the number of labels across", "Inscrire le nombre de colonnes"}};
    return size;
}

const arap::LabelSize& linesPerLabel()
{
    static const arap::LabelSize size{98, "NumberLines", {"Number of lines per label", "Nombre de lignes par étiquette"}};
    return size;
}

const arap::FormatRows& shippingLabelLayout()
{
    // Built once on first use, so its codes follow the table and the sizes.
    static const arap::FormatRows layout = [] {
        arap::FormatRows rows{"falabs", "Falabs_field", "Falabs_line", {}};
        for (const LabelSetting& setting : labelSettings())
            rows.codes.push_back(setting.code);
        rows.codes.push_back(labelsAcross().code);
        rows.codes.push_back(linesPerLabel().code);
        return rows;
    }();
    return layout;
}

bool printsLineLabels(const LabelLines& lines)
{
    for (const int code : {ProductCode, DescriptionCode, PriceCode})
        if (const auto line = lines.find(code); line != lines.end() && line->second != 0)
            return true;
    return false;
}

} // namespace tamdesk::inv
