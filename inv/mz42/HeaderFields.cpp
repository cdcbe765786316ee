/*
 * Copies a DocumentHeader into the header controls and reads it back. show and read walk the
 * ship-to fields in the same fixed order as Controls::shipTo, so the seventh header member, the
 * postal code, pairs with the seventh control. read starts from the header kept in
 * DocumentInProgress, so members the form does not show pass through unchanged. Its totals come
 * from the lines and not from the form.
 */
#include "HeaderFields.h"

#include "kit/TTamborelMaskEdit.h"
#include "kit/core/FieldInput.h"

#include "l10n/Formatter.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <algorithm>
#include <utility>

namespace tamdesk::inv {

namespace {

// A default-constructed date shows as an empty field, and read turns an empty field back into that
// same date.
QString dateText(db::Date date)
{
    return date == db::Date() ? QString() : l10n::Formatter().shortDate(date.toQDate());
}

} // namespace

void HeaderFields::show(const DocumentHeader& header)
{
    ui_.Client_code->setText(QString::fromStdString(header.client));
    const std::string shipTo[] = {header.shpNom,  header.shpAdr1,    header.shpAdr2, header.shpCity,
                                  header.shpProv, header.shpCountry, header.shpCp,   header.shpTel};
    for (size_t i = 0; i < ui_.shipTo.size(); ++i)
        ui_.shipTo[i]->setText(QString::fromStdString(shipTo[i]));
    // findText gives -1 for a sales rep. not in the list, and std::max then selects the first
    // entry; the terms are matched the same way, by their data.
    ui_.Fahdr_slsm->setCurrentIndex(std::max(0, ui_.Fahdr_slsm->findText(QString::fromStdString(header.slsm))));
    ui_.Fahdr_terms->setCurrentIndex(std::max(0, ui_.Fahdr_terms->findData(header.terms)));
    ui_.Fahdr_date->setText(dateText(header.date));
    ui_.Fahdr_du_date->setText(dateText(header.dueDate));
    ui_.Fahdr_po->setText(QString::fromStdString(header.po));
    ui_.Fahdr_ship_via->setText(QString::fromStdString(header.shipVia));
    ui_.Fahdr_date_shp->setText(dateText(header.dateShp));
    ui_.Fahdr_memo->setPlainText(QString::fromStdString(header.memo));
}

DocumentHeader HeaderFields::read(const DocumentInProgress& document, const DocumentTotals& totals) const
{
    // Starts from the kept header, so its unshown members reach the save as they were.
    DocumentHeader header = document.header;
    header.doc = document.type;
    header.client = ui_.Client_code->text().toStdString();
    std::string* shipTo[] = {&header.shpNom,  &header.shpAdr1,    &header.shpAdr2, &header.shpCity,
                             &header.shpProv, &header.shpCountry, &header.shpCp,   &header.shpTel};
    for (size_t i = 0; i < ui_.shipTo.size(); ++i)
        *shipTo[i] = ui_.shipTo[i]->text().toStdString();
    header.slsm = ui_.Fahdr_slsm->currentText().toStdString();
    header.terms = ui_.Fahdr_terms->currentData().toInt();
    header.po = ui_.Fahdr_po->text().toStdString();
    header.shipVia = ui_.Fahdr_ship_via->text().toStdString();
    header.memo = ui_.Fahdr_memo->toPlainText().toStdString();
    for (const auto& [edit, date] : {std::pair{ui_.Fahdr_date, &header.date}, std::pair{ui_.Fahdr_du_date, &header.dueDate},
                                     std::pair{ui_.Fahdr_date_shp, &header.dateShp}}) {
        // A date that does not parse, or an empty one, is stored as the default date rather than
        // refusing the read.
        const kitcore::FieldInput typed = kitcore::ParseFieldText(db::FieldType::Date, edit->text());
        *date = typed.accepted() && !typed.value.isNull() ? typed.value.toDate() : db::Date();
    }
    // The amounts are those of the lines' running totals, not anything typed on the form.
    header.total = totals.total;
    header.tax1 = totals.tax1;
    header.tax2 = totals.tax2;
    header.gTotal = totals.gTotal;
    return header;
}

} // namespace tamdesk::inv
