/*
 * Holds the report definitions on the data-root database, plus a second database for the company.
 * The constructor adds a calculated orientation column. open points both databases, opens the
 * definitions on the table it is given and moves to the first row. close shuts the definitions and
 * then each database that is open.
 */
#include "Trn59_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::gl {

Trn59_dm::Trn59_dm(db::Owner& owner) : Database1(owner), Company(owner)
{
    setObjectName("Trn59_dm");
    // The list's orientation column reads in English in both languages.
    Table1.addCalculatedField({"Glmrpt_ori_str", db::FieldType::String, 9, false, db::FieldKind::Calculated});
    // Glmrpt_orientation true reads "Portrait" and false reads "Landscape"; the field's size of 9
    // holds the longer word.
    Table1.onCalcFields = [](db::Dataset& definitions) {
        definitions.field("Glmrpt_ori_str").setAsText(definitions.field("Glmrpt_orientation").asBoolean() ? "Portrait"
                                                                                                         : "Landscape");
    };
}

void Trn59_dm::open(const std::filesystem::path& dataRoot, const std::string& definitions,
                    const std::filesystem::path& companyFolder)
{
    // Database1 is pointed at the data root before Table1 opens, because Table1 is bound to
    // Database1.
    kit::ModuleInstance::pointAt(Database1, dataRoot);
    Table1.setTableName(definitions);
    Table1.open();
    Table1.first();
    kit::ModuleInstance::pointAt(Company, companyFolder);
}

void Trn59_dm::close()
{
    Table1.close();
    // Only open databases are closed, so close can run even when open never ran or stopped
    // partway.
    for (db::Database* database : {&Database1, &Company})
        if (database->isOpen())
            database->close();
}

} // namespace tamdesk::gl
