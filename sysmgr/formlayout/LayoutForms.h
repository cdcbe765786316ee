#pragma once
// The three kinds of printed form a company lays out itself (client statement, supplier cheque,
// invoice, order and quote), the tables each layout set is stored in, and the sections of a page.
#include <QString>

#include <optional>

namespace tamdesk::formlayout {

enum class FormKind { Statement, Cheque, Document };

// The three sections of a page, top to bottom. On a cheque they are the first stub, the cheque and
// the second stub.
enum class Section { Header, Detail, Footer };

struct LayoutSet {
    FormKind kind;
    QString rows;       // one row per label or picture
    QString page;       // the page row: paper and section sizes
    QString fonts;      // one row per label
    QString picture;    // the picture and its name; empty for cheques, which have none
    QString rowPrefix;  // "Arecfrm_": the row table's fields are this followed by index, field, ...
    QString pagePrefix; // "Arecfrm1_"
    int documentType = 0; // documents: 1 invoice, 2 order, 3 quote
};

LayoutSet statementLayout();
LayoutSet chequeLayout();
// Invoices (1), orders (2) and quotes (3) share one field naming; the type is in the table names.
LayoutSet documentLayout(int documentType);

// The section of a row by the first character of its band; none for a character that names no
// section of the form (such a row is skipped by every reader).
std::optional<Section> sectionOfBand(FormKind kind, const QString& band);
// The band character a save writes for a section: "H", "D", "F"; "1", "2", "3" for cheques.
QString bandOfSection(FormKind kind, Section section);

// Whether a section prints once per detail row (the detail of statements and documents, the second
// stub of cheques): its labels then print at the top of each row, whatever their stored line.
bool printsPerDetailRow(FormKind kind, Section section);

// The text of the picture row.
inline const QString pictureText = QStringLiteral("~");

} // namespace tamdesk::formlayout
