/*
 * RegisterData binds one RegisterSide to three datasets: the documents of its header table in
 * NumberDescendingIndex order, their lines through a master link on doc and invoice, and the
 * client through the document's client field. Tmz45_dm points its database at a company folder
 * before opening the current and history data. Close runs in reverse: client, then lines, then
 * documents, then the database.
 */
#include "Tmz45_dm.h"

#include "DocumentTypeWord.h"

#include "kit/ModuleInstance.h"


namespace tamdesk::inv {

namespace {

constexpr const char* PriceFormat = "###,##0.000";
constexpr const char* MoneyFormat = "#,##0.00";

} // namespace

RegisterData::RegisterData(db::Database& database, const RegisterSide& registerSide)
    : side(registerSide), Documents(database), Lines(database), Client(database)
{
    Documents.setTableName(side.headerTable);
    Documents.setIndexName(NumberDescendingIndex);
    if (side.typeWord) {
        const std::string typeField = side.headerField("type");
        Documents.addCalculatedField({typeField, db::FieldType::String, 10, false, db::FieldKind::Calculated});
        // Runs whenever the dataset calculates its fields, turning the doc code into its word in
        // the session's language.
        Documents.onCalcFields = [this, typeField](db::Dataset& documents) {
            const l10n::Text word = documentTypeWord(documents.field(side.headerField("doc")).asText());
            documents.field(typeField).setAsText(word().toStdString());
        };
    }
    Lines.setTableName(side.lineTable);
    // The master fields join with a semicolon, for example "Fahdr_doc;Fahdr_invoice", so each
    // document shows only the lines with the same doc and invoice.
    Lines.setMasterSource(&DocumentSource, side.headerField("doc") + ";" + side.headerField("invoice"));
    Client.setTableName("cli");
    Client.setMasterSource(&DocumentSource, side.headerField("client"));
}

void RegisterData::open()
{
    Documents.open();
    Lines.open();
    Client.open();
    // Formats are set after open, once the fields exist. The price format is set after this loop,
    // so it overrides MoneyFormat with three decimals.
    for (db::Dataset* table : {&Documents, &Lines})
        for (const auto& field : table->fields())
            if (field->type() == db::FieldType::Money)
                field->displayFormat = MoneyFormat;
    Lines.field(side.lineField("price")).displayFormat = PriceFormat;
}

void RegisterData::close()
{
    Client.close();
    Lines.close();
    Documents.close();
}

QString RegisterData::clientEmail() const
{
    // Empty when the client dataset is closed or no client matches the current document.
    if (!Client.isOpen() || Client.isEmpty())
        return {};
    return QString::fromStdString(Client.field("Cli_email").asText());
}

Tmz45_dm::Tmz45_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Tmz45_dm");
}

void Tmz45_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    Current.open();
    History.open();
}

void Tmz45_dm::close()
{
    History.close();
    Current.close();
    // close can run when open never did, so the database is closed only if it is open.
    if (Database1.isOpen())
        Database1.close();
}

} // namespace tamdesk::inv
