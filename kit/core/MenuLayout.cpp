/*
 * Builds the seven option menus once and answers lookups by option code. buildMenus fills each
 * OptionMenu with its object name, caption, rights tag, quick items, own items and four groups,
 * and optionMenus keeps the result in a function-local static. findOption scans that one vector in
 * menu, group and item order and reports the first exact match as menu position, tag, group index
 * and item index. optionCaption resolves a code through findOption and reads the caption back
 * through the same indexes. A menu's position is its index in the vector, while its tag is a
 * separate number, so the two can differ.
 */
#include "kit/core/MenuLayout.h"

namespace tamdesk::kitcore {

namespace {

// These are the only group captions. groups() always uses them in this order, so group index 0 is
// Edit, 1 Transactions, 2 Reports and 3 Procedures in every menu, and findOption reports these
// indexes.
const l10n::Text editGroup{"Edit", "Édition"};
const l10n::Text transactionsGroup{"Transactions", "Transactions"};
const l10n::Text reportsGroup{"Reports", "Rapports"};
const l10n::Text proceduresGroup{"Procedures", "Procédures"};

// These item captions recur in several ledgers. Defining each once gives every menu the same
// wording in both languages.
const l10n::Text maintenanceOfReports{"Maintenance of reports", "Maintenance des rapports"};
const l10n::Text printReports{"Print reports", "Impression des rapports"};
const l10n::Text endOfMonth{"End of month procedure", "Procédure de fin de mois"};
const l10n::Text endOfYear{"End of year procedure", "Procédure de fin d'année"};
const l10n::Text agingOfAccounts{"Aging of accounts", "Âge des comptes"};

// Takes the four item lists by value and moves them into place. An empty list still yields a
// group, so every menu has four groups and a group index means the same group in each menu.
std::vector<OptionGroup> groups(std::vector<OptionItem> edit, std::vector<OptionItem> transactions,
                                std::vector<OptionItem> reports, std::vector<OptionItem> procedures)
{
    return {{editGroup, std::move(edit)},
            {transactionsGroup, std::move(transactions)},
            {reportsGroup, std::move(reports)},
            {proceduresGroup, std::move(procedures)}};
}

// Menus are pushed in menu-bar order, so each push sets the position that findOption returns as
// menuPosition. The tag given third is separate: Invoicing lands at position 3 with tag 4, and
// System manager at position 4 with tag 3.
std::vector<OptionMenu> buildMenus()
{
    std::vector<OptionMenu> menus;
    // General ledger is position 0 with tag 0 and has three quick items and no own items. For
    // example, findOption("rn48") scans Edit and Transactions, then finds rn48 as the fourth
    // Reports item, giving {0, 0, 2, 3}.
    menus.push_back({"Generalledger1", {"General ledger", "Grand livre"}, 0, {"rn43f", "rn48f", "rn47f"}, {},
        groups({{"rn41", {"Maintenance of accounts", "Maintenance des comptes"}},
                {"rnfo", {"Maintenance of financial statements", "Maintenance des états financiers"}},
                {"rn58", maintenanceOfReports}},
               {{"rn43", {"General journal entries", "Écritures au journal général"}},
                {"rn52", {"Bank reconciliation", "Conciliation bancaire"}}},
               {{"rn47", {"Display of accounts", "Affichage des comptes"}},
                {"rn46", {"Transaction journals", "Journaux"}},
                {"rn44", {"General journal", "Journal général"}},
                {"rn48", {"Trial balance", "Balance de vérification"}},
                {"rn49", {"General ledger", "Grand livre"}},
                {"rn50", {"Financial statements", "États financiers"}},
                {"rn56", {"GST/HST and QST report", "Rapport TPS/HST et TVQ"}},
                {"rn55", {"Chart of accounts", "Charte des comptes"}},
                {"rn59", printReports}},
               {{"rn45", {"Update general journal", "Mise à jour du journal général"}},
                {"rn53", endOfMonth},
                {"rn54", endOfYear}})});
    // Accounts receivable is position 1 with tag 1. Its Reports group reuses the shared
    // agingOfAccounts and printReports captions, and its Procedures group has only the two
    // period-end items.
    menus.push_back({"Accountsreceivable1", {"Accounts receivable", "Comptes clients"}, 1,
        {"dw45f", "dw46f", "dw44f"}, {},
        groups({{"dw41", {"Maintenance of clients", "Maintenance des clients"}},
                {"dw42", {"Maintenance of salesreps", "Maintenance des vendeurs"}},
                {"dw491", maintenanceOfReports}},
               {{"dw45", {"Sales and adjustments ", "Ventes et ajustements"}},
                {"dw46", {"Cash receipts", "Entrée des recettes"}}},
               {{"dw44", {"Display of clients", "Affichage des clients"}},
                {"dw47", agingOfAccounts},
                {"dw48", {"Account statements", "États de comptes"}},
                {"dw50", {"Client labels", "Étiquettes clients"}},
                {"dw49", printReports},
                {"dw43", {"List of clients", "Liste des clients"}}},
               {{"dw51", endOfMonth}, {"dw52", endOfYear}})});
    // Accounts payable is position 2 with tag 2. Its Transactions group has three items, so kv49
    // is item 2 of group 1.
    menus.push_back({"Accountspayable1", {"Accounts payable", "Comptes fournisseurs"}, 2,
        {"kv44f", "kv45f", "kv43f"}, {},
        groups({{"kv41", {"Maintenance of suppliers", "Maintenance des fournisseurs"}},
                {"kv471", maintenanceOfReports}},
               {{"kv44", {"Purchases", "Achats"}},
                {"kv45", {"Cash disbursements", "Déboursés"}},
                {"kv49", {"Edit cheque entries", "Modification des chèques à émettre"}}},
               {{"kv43", {"Display of suppliers", "Affichage des fournisseurs"}},
                {"kv46", agingOfAccounts},
                {"kv48", {"List of cheques to be issued", "Liste des chèques à émettre"}},
                {"kv53", {"Supplier labels", "Étiquettes fournisseurs"}},
                {"kv47", printReports},
                {"kv42", {"List of suppliers", "Liste des fournisseurs"}}},
               {{"kv50", {"Print and update cheques", "Impression et mise à jour des chèques"}},
                {"kv51", endOfMonth},
                {"kv52", endOfYear}})});
    // Invoicing is pushed fourth, so it sits at position 3 (MenuPosition::Invoicing) but carries
    // tag 4. Its Procedures group has end of month between the two purge items and has no end of
    // year.
    menus.push_back({"Invoicing1", {"Invoicing", "Facturation"}, 4, {"mz42f", "mz43f", "mz45f"}, {},
        groups({{"mz41", {"Maintenance of products", "Maintenance des produits"}}},
               {{"mz42", {"Invoice/order/quote entry", "Entrée des factures/commandes/soumissions"}}},
               {{"mz45", {"Display invoices/orders/quotes", "Affichage des factures/commandes/soumissions"}},
                {"mz43", {"Invoice/order/quote register", "Registre des factures/commandes/soumissions"}},
                {"mz46", {"List of invoices/orders/quotes", "Liste des factures/commandes/soumissions"}},
                {"mz44", {"Shipping labels", "Étiquettes d'expédition"}}},
               {{"mz47", {"Purge orders and quotations", "Purge des commandes et soumissions"}},
                {"mz51", endOfMonth},
                {"mz50", {"Purge history", "Purge de l'historique"}}})});
    // System manager has no quick or own items, so leadingCount is 0, there is no separator and
    // firstGroupIndex is 0. Its Transactions and Procedures lists are empty but still take group
    // slots 1 and 3. "vrosk" is an Edit item here, so findOption finds it.
    menus.push_back({"Systemmanager1", {"System manager", "Système"}, 3, {}, {},
        groups({{"hx42", {"Maintenance of parameters", "Maintenance des paramètres"}},
                {"hx43", {"Maintenance of users", "Maintenance des usagers"}},
                {"vrosk", {"Maintenance of companies", "Maintenance des compagnies"}},
                {"hx49", {"Maintenance of statement format", "Maintenance du format d'état de compte"}},
                {"hx50", {"Maintenance of cheque format", "Maintenance du format de chèque"}},
                {"hx51", {"Maintenance of invoice/order/quote formats",
                          "Maintenance des formats de facture/commande/soumission"}}},
               {},
               {{"hx47", {"List of companies", "Liste des compagnies"}},
                {"hx46", {"List of users", "Liste des usagers"}}},
               {})});
    // Payroll is position 5 with tag 5 and has five quick items. Edit holds ten items (indexes 0
    // to 9), and item positions, not codes, decide each item's index.
    menus.push_back({"Payroll1", {"Payroll", "Paie"}, 5, {"bq44f", "bq45f", "bq47f", "bq48f", "bq49f"}, {},
        groups({{"bq541", {"Maintenance of employees", "Maintenance des employés"}},
                {"bq7011", maintenanceOfReports},
                {"bq544", {"Maintenance of tax rates", "Maintenance des taux d'impôt"}},
                {"bq546", {"Maintenance of Relevé 1 amounts", "Maintenance des montants du Relevé 1"}},
                {"bq547", {"Maintenance of T4 amounts", "Maintenance des montants du T4"}},
                {"bq548", {"Maintenance of Relevé 1 format", "Maintenance du format du Relevé 1"}},
                {"bq549", {"Maintenance of T4 format", "Maintenance du format du T4"}},
                {"bq62", {"Maintenance of cheque format", "Maintenance du format de chèque"}},
                {"bq60", {"Maintenance of work codes", "Maintenance des codes de travail"}},
                {"bq63", {"Maintenance of departments", "Maintenance des départements"}}},
               {{"bq44", {"Payroll entry", "Entrée de la paie"}},
                {"bq46", {"Manual payroll modifications", "Modifications manuelles de la paie"}}},
               {{"bq42", {"Display of employees", "Affichage des employés"}},
                {"bq45", {"List of payroll entries", "Liste des entrées de paie"}},
                {"bq47", {"Payroll register", "Registre de paie"}},
                {"bq701", printReports},
                {"bq702", {"Remittance report", "Rapport des remises"}},
                {"bq703", {"History register", "History register"}}},
               {{"bq48", {"Print payroll cheques", "Impression des chèques de paie"}},
                {"bq49", {"Update payroll entries", "Mise à jour des entrées de paie"}},
                {"bq5001", endOfYear},
                {"bq5002", {"Print Relevé 1 slips", "Impression des Relevés 1"}},
                {"bq5003", {"Print T4 slips", "Impression des T4"}},
                {"bq5004", {"Create Payroll files", "Création des fichiers de paie"}}})});
    // Tracker has no quick items but has two own items, the first opening a submenu. findOption
    // searches groups only, so "svopen" and "svcreate" are never found there. Its leadingCount is
    // 2, so a separator follows and firstGroupIndex is 3.
    menus.push_back({"Tracker1", {"Tracker", "Traqueur"}, 6, {},
        {{"svopen", {"Open database", "Ouvrir base de données"}, true},
         {"svcreate", {"Create database", "Créer base de données"}}},
        groups({{"sv41", {"Maintenance of files", "Maintenance des dossiers"}},
                {"sv42", maintenanceOfReports},
                {"sv50", {"Maintenance of statement format", "Maintenance du format d'état de compte"}}},
               {{"sv43", {"Enter transactions", "Entrée des transactions"}}},
               {{"sv44", {"Display of files", "Affichage des dossiers"}},
                {"sv45", printReports},
                {"sv49", {"List of transactions", "Liste des transactions"}},
                {"sv47", {"Print againg", "Age des dossiers"}},
                {"sv46", {"Print statements", "Impression des états de compte"}},
                {"sv48", {"Print labels", "Impression des étiquettes"}}},
               {{"sv51", endOfMonth}, {"sv52", endOfYear}})});
    return menus;
}

} // namespace

const std::vector<OptionMenu>& optionMenus()
{
    // The local static is built by its first caller only, and that initialisation is thread-safe
    // in C++11 and later. The returned reference, and the const char* codes inside it, stay valid
    // for the rest of the program.
    static const std::vector<OptionMenu> menus = buildMenus();
    return menus;
}

// Performs a linear scan with exact comparison, so "RN41" or the quick-item code "rn41f" gives no
// place.
std::optional<OptionPlace> findOption(std::string_view code)
{
    const auto& menus = optionMenus();
    for (int m = 0; m < int(menus.size()); ++m)
        for (int g = 0; g < int(menus[m].groups.size()); ++g) {
            const auto& items = menus[m].groups[g].items;
            for (int i = 0; i < int(items.size()); ++i)
                if (code == items[i].code)
                    return OptionPlace{m, menus[m].tag, g, i};
        }
    // Reached for unknown codes and for every quick-item or own-item code.
    return std::nullopt;
}

QString optionCaption(std::string_view code, int languageId)
{
    const auto place = findOption(code);
    // An unknown code yields an empty QString, not an error.
    if (!place)
        return {};
    // Reads the caption back through the same menu, group and item indexes that findOption
    // produced.
    return optionMenus()[place->menuPosition].groups[place->group].items[place->item].caption.in(languageId);
}

} // namespace tamdesk::kitcore
