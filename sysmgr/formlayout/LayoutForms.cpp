/*
 * Builds the tables of each layout set and translates between a row's band character and a page
 * section. A set lists, in order, the row, page, font and picture tables, then the field prefixes;
 * documents put their type in each table name (type 2 gives Fa2frm to Fa2frm3) but share the
 * prefixes Fafrm_ and Fafrm1_.
 */
#include "LayoutForms.h"

namespace tamdesk::formlayout {

LayoutSet statementLayout()
{
    return {FormKind::Statement, "arecfrm", "arecfrm1", "arecfrm2", "arecfrm3", "Arecfrm_", "Arecfrm1_"};
}

LayoutSet chequeLayout()
{
    return {FormKind::Cheque, "apchqfrm", "apchqfrm1", "apchqfrm2", {}, "Apchqfrm_", "Apchqfrm1_"};
}

LayoutSet documentLayout(int documentType)
{
    const QString n = QString::number(documentType);
    return {FormKind::Document, "Fa" + n + "frm", "Fa" + n + "frm1", "Fa" + n + "frm2", "Fa" + n + "frm3",
            "Fafrm_", "Fafrm1_", documentType};
}

std::optional<Section> sectionOfBand(FormKind kind, const QString& band)
{
    if (band.isEmpty())
        return std::nullopt;
    const QChar c = band.front();
    if (kind == FormKind::Cheque) {
        if (c == u'1')
            return Section::Header;
        if (c == u'2')
            return Section::Detail;
        if (c == u'3')
            return Section::Footer;
        return std::nullopt;
    }
    // Outside cheques the letter is read in either case, E also meaning header and B also footer;
    // bandOfSection writes only H, D and F, which read back the same.
    switch (c.toUpper().unicode()) {
    case u'H':
    case u'E':
        return Section::Header;
    case u'D':
        return Section::Detail;
    case u'F':
    case u'B':
        return Section::Footer;
    default:
        return std::nullopt;
    }
}

QString bandOfSection(FormKind kind, Section section)
{
    const bool cheque = kind == FormKind::Cheque;
    switch (section) {
    case Section::Header:
        return cheque ? "1" : "H";
    case Section::Detail:
        return cheque ? "2" : "D";
    case Section::Footer:
        break;
    }
    return cheque ? "3" : "F";
}

bool printsPerDetailRow(FormKind kind, Section section)
{
    return section == (kind == FormKind::Cheque ? Section::Footer : Section::Detail);
}

} // namespace tamdesk::formlayout
