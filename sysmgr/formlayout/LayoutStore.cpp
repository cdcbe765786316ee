/*
 * Reads and writes a layout set in the company database: label rows, their fonts, the one picture
 * and the page row. readLayout loads the fonts into a map by row index first and joins each row to
 * its font by that index. saveLayout rewrites every label and font row in one transaction under
 * write locks, giving each font row the index its new label row received, so the join holds on the
 * next read. savePage keeps a single page row, updated in place or inserted when the table is
 * empty.
 */
#include "LayoutStore.h"

#include "companydb/Schema.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Table.h"
#include "db/TableWriteLocks.h"
#include "db/Transaction.h"

#include <map>

namespace tamdesk::formlayout {

namespace {

std::string name(const QString& table)
{
    return table.toStdString();
}

std::string field(const QString& prefix, const char* name)
{
    return (prefix + QLatin1String(name)).toStdString();
}

std::optional<LayoutPicture> readPicture(db::Database& company, const LayoutSet& set)
{
    // A set without a picture table (cheques), or a company where it was never created, has no
    // picture; only the table's first row is read.
    if (set.picture.isEmpty() || !company.catalogue().exists(name(set.picture)))
        return std::nullopt;
    db::Dataset pictures(company);
    pictures.setTableName(name(set.picture));
    pictures.open();
    pictures.first();
    if (pictures.eof())
        return std::nullopt;
    LayoutPicture picture;
    picture.name = QString::fromStdString(pictures["Picture_name"].asText());
    const db::Bytes bytes = pictures["Picture"].asBytes();
    picture.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return picture;
}

std::map<std::int64_t, LabelFont> readFonts(db::Database& company, const LayoutSet& set)
{
    std::map<std::int64_t, LabelFont> fonts;
    if (!company.catalogue().exists(name(set.fonts)))
        return fonts;
    db::Dataset table(company);
    table.setTableName(name(set.fonts));
    table.open();
    for (table.first(); !table.eof(); table.next()) {
        fonts[table["Index"].asInteger()] = {int(table["Style"].asInteger()), int(table["Size"].asInteger()),
                                             int(table["Width"].asInteger())};
    }
    return fonts;
}

} // namespace

void ensureLayoutTables(db::Database& company, const LayoutSet& set)
{
    const auto& schema = companydb::Schema::installed();
    // Only the font and picture tables are created here, from the installed schema; a cheque's
    // empty picture name is skipped.
    for (const QString& table : {set.fonts, set.picture}) {
        if (!table.isEmpty() && !company.catalogue().exists(name(table))) {
            db::TableDef def = schema.table(name(table));
            def.name = name(table);
            company.catalogue().create(def);
        }
    }
}

FormLayout readLayout(db::Database& company, const LayoutSet& set)
{
    const auto fonts = readFonts(company, set);
    FormLayout layout;
    db::Dataset rows(company);
    rows.setTableName(name(set.rows));
    rows.open();
    bool pictureRow = false;
    for (rows.first(); !rows.eof(); rows.next()) {
        const auto section = sectionOfBand(set.kind, QString::fromStdString(rows[field(set.rowPrefix, "band")].asText()));
        // A row whose band names no section is neither a label nor the picture, so the next save
        // drops it.
        if (!section)
            continue;
        LayoutLabel label;
        label.text = QString::fromStdString(rows[field(set.rowPrefix, "field")].asText());
        label.section = *section;
        label.line = rows[field(set.rowPrefix, "line")].asFloat();
        label.position = rows[field(set.rowPrefix, "pos")].asFloat();
        label.index = int(rows[field(set.rowPrefix, "index")].asInteger());
        // A statement's or a document's picture prints in its heading whatever band its row names;
        // a cheque has no picture, so there "~" is a text like any other.
        if (set.kind != FormKind::Cheque && label.text == pictureText) {
            // Only the first "~" row gives the picture's place; later ones are dropped, and a save
            // writes back one picture row.
            if (!pictureRow) {
                layout.picture = LayoutPicture{label.line, label.position, {}, {}};
                pictureRow = true;
            }
            continue;
        }
        if (const auto font = fonts.find(label.index); font != fonts.end())
            label.font = font->second;
        layout.labels.push_back(std::move(label));
    }
    // The name and bytes come from the picture table only when a "~" row exists; a missing or
    // empty table leaves a picture with neither.
    if (layout.picture) {
        if (const auto stored = readPicture(company, set)) {
            layout.picture->name = stored->name;
            layout.picture->bytes = stored->bytes;
        }
    }
    return layout;
}

PageSizes readPage(db::Database& company, const LayoutSet& set)
{
    PageSizes page;
    db::Dataset table(company);
    table.setTableName(name(set.page));
    table.open();
    table.first();
    // With no page row the PageSizes defaults stand: 11 by 8.5 inches, every section length 0.
    if (table.eof())
        return page;
    page.pageLength = table[field(set.pagePrefix, "page_len")].asFloat();
    page.pageWidth = table[field(set.pagePrefix, "page_width")].asFloat();
    page.headerLength = table[field(set.pagePrefix, "header_len")].asFloat();
    page.detailLength = table[field(set.pagePrefix, "detail_len")].asFloat();
    page.footerLength = table[field(set.pagePrefix, "footer_len")].asFloat();
    return page;
}

void saveLayout(db::Database& company, const LayoutSet& set, const FormLayout& layout)
{
    ensureLayoutTables(company, set);
    // Without a picture, or for a set with no picture table, the picture table is neither locked
    // nor emptied; only the absent "~" row keeps readLayout from reading what it still holds.
    const bool withPicture = layout.picture && !set.picture.isEmpty();
    std::vector<std::string> tables{name(set.rows), name(set.fonts)};
    if (withPicture)
        tables.push_back(name(set.picture));
    // Declared before the transaction, the locks are released after it is destroyed.
    db::TableWriteLocks locks(company, tables);

    db::Transaction transaction(company);
    company.catalogue().empty(name(set.rows));
    company.catalogue().empty(name(set.fonts));
    db::Table rows(company, name(set.rows));
    db::Table fonts(company, name(set.fonts));
    const int indexField = rows.fieldIndex(field(set.rowPrefix, "index"));

    // Fields left unset, the index among them, keep their default values; the index the stored row
    // ends up with is read back so the font row can carry it.
    const auto insertRow = [&](const QString& text, const QString& band, double line, double position) {
        std::vector<db::Value> values(rows.definition().fields.size());
        values[std::size_t(rows.fieldIndex(field(set.rowPrefix, "field")))] = text.toStdString();
        values[std::size_t(rows.fieldIndex(field(set.rowPrefix, "line")))] = line;
        values[std::size_t(rows.fieldIndex(field(set.rowPrefix, "pos")))] = position;
        values[std::size_t(rows.fieldIndex(field(set.rowPrefix, "band")))] = band.toStdString();
        const std::int64_t id = rows.insert(values);
        return rows.readById(id)->values[std::size_t(indexField)].toInt();
    };

    // Rows are written section by section, header first, whatever the order of layout.labels, so a
    // later read returns them grouped that way; within a section the list order is kept.
    for (const Section section : {Section::Header, Section::Detail, Section::Footer}) {
        for (const LayoutLabel& label : layout.labels) {
            if (label.section != section)
                continue;
            const std::int64_t index = insertRow(label.text, bandOfSection(set.kind, section), label.line, label.position);
            const LabelFont font = label.font.value_or(LabelFont{});
            // The font values are positional: index, style, size, width; a label with no font is
            // saved with the defaults (normal, 10 points, width 0), so it has a font on the next
            // read.
            fonts.insert({db::Value(index), db::Value(font.style), db::Value(font.size), db::Value(font.width)});
        }
        // The picture row follows the header labels with the header band, and the picture table is
        // emptied and refilled in the same transaction.
        if (section == Section::Header && withPicture) {
            insertRow(pictureText, bandOfSection(set.kind, section), layout.picture->line, layout.picture->position);
            company.catalogue().empty(name(set.picture));
            const QByteArray& bytes = layout.picture->bytes;
            db::Table(company, name(set.picture))
                .insert({layout.picture->name.toStdString(), db::Bytes(bytes.begin(), bytes.end())});
        }
    }
    transaction.commit();
}

void savePage(db::Database& company, const LayoutSet& set, const PageSizes& page)
{
    db::TableWriteLocks locks(company, {name(set.page)});
    db::Transaction transaction(company);
    db::Table table(company, name(set.page));
    // The same changes serve the insert, spread into an otherwise default row, and the update of
    // the first row; no row after the first is touched.
    const db::FieldChanges values = {
        {table.fieldIndex(field(set.pagePrefix, "page_len")), page.pageLength},
        {table.fieldIndex(field(set.pagePrefix, "page_width")), page.pageWidth},
        {table.fieldIndex(field(set.pagePrefix, "header_len")), page.headerLength},
        {table.fieldIndex(field(set.pagePrefix, "detail_len")), page.detailLength},
        {table.fieldIndex(field(set.pagePrefix, "footer_len")), page.footerLength},
    };
    db::Dataset rows(company);
    rows.setTableName(name(set.page));
    rows.open();
    rows.first();
    if (rows.eof()) {
        std::vector<db::Value> row(table.definition().fields.size());
        for (const auto& [position, value] : values)
            row[std::size_t(position)] = value;
        table.insert(row);
    } else {
        table.update(rows.bookmark(), values);
    }
    transaction.commit();
}

} // namespace tamdesk::formlayout
