/*
 * Sorts a field or control into a ValueKind, then derives values for it: one that differs from
 * what it shows, one it should refuse, and a check that what it shows matches what was typed.
 * kindOf works from the stored field's type when the control is bound to one; otherwise it uses
 * the widget's class, its text and its name. codesOf then maps the name to one of Known's code
 * lists, which makes the kind Code. differentValue and refusedValue read only the FieldKind, while
 * showsTyped compares letters and digits alone.
 */
#include "SweepValues.h"

#include "kit/TDBMemo.h"
#include "kit/TTamborelDBEdit.h"

#include "db/Field.h"
#include "db/TableDef.h"
#include "l10n/Formatter.h"

#include <QAbstractSpinBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace tamdesk::test {
namespace {

bool has(const std::string& name, const char* pattern)
{
    // The pattern is searched for anywhere in the name, ignoring case; only patterns carrying ^ or
    // $ are anchored.
    return QString::fromStdString(name).contains(QRegularExpression(QString::fromLatin1(pattern),
                                                                    QRegularExpression::CaseInsensitiveOption));
}

// The codes a field of this name takes: the kinds of codes the windows look up, by the names their
// fields carry.
const std::vector<QString>* codesOf(const std::string& name, const Known& known)
{
    // Order matters here: a name holding desc or name is never a code, even when it also matches a
    // later pattern, so "Accnt_desc" stays plain text.
    if (has(name, "desc|name|nom|dname|pl_name|pmt_name"))
        return nullptr;
    if (has(name, "accnt|account|compte|Jgld_acc|Apchqh_acc"))
        return &known.accounts;
    if (has(name, "^Cli_terr|Edit_terr_cli"))
        return &known.clientTerritories;
    if (has(name, "^Sup_terr"))
        return &known.supplierTerritories;
    if (has(name, "salesrep|_slsm$|^Slsm_code$"))
        return &known.salesreps;
    if (has(name, "terms"))
        return &known.terms;
    if (has(name, "line_code"))
        return &known.productLines;
    if (has(name, "item_code"))
        return &known.products;
    if (has(name, "^Apchqd_invoice"))
        return &known.purchases;
    if (has(name, "^Fahdr_client|^Cli_code|^Car_client|Client_code"))
        return &known.clients;
    if (has(name, "^Apchqh_fou|^Sup_code|^Cap_supplier"))
        return &known.suppliers;
    return nullptr;
}

int counter()
{
    static int next = 0;
    // Returns 11, 12 and so on up to 99, then 10 on the 90th call, and repeats, so the number
    // always has two digits.
    return ++next % 90 + 10;
}

QString alnum(const QString& text)
{
    // Keeps letters and digits only, so "12.34" becomes "1234" and "2024/01/31" becomes
    // "20240131".
    QString kept;
    for (QChar c : text)
        if (c.isLetterOrNumber())
            kept += c;
    return kept;
}

// A plain edit showing a date, or masked for one.
bool looksLikeDate(QWidget* control)
{
    auto* line = qobject_cast<QLineEdit*>(control);
    if (!line)
        return false;
    // Groups of digits or blanks accept an empty mask's "  /  /    " as well as a filled-in date.
    static const QRegularExpression date(QStringLiteral("^[0-9 ]{1,4}[/.-][0-9 ]{1,2}[/.-][0-9 ]{1,4}$"));
    return date.match(line->text()).hasMatch() || line->inputMask().startsWith(QStringLiteral("99/"))
           || line->inputMask().startsWith(QStringLiteral("!99/"));
}

} // namespace

FieldKind kindOf(const db::Field& field, const Known& known)
{
    FieldKind kind;
    kind.name = field.name();
    // Only strings get a size; every other type leaves 0, which means any length.
    kind.size = field.type() == db::FieldType::String ? field.size() : 0;
    switch (field.type()) {
    case db::FieldType::Date: kind.kind = ValueKind::Date; break;
    case db::FieldType::Money: kind.kind = ValueKind::Amount; break;
    case db::FieldType::Integer:
    case db::FieldType::Smallint:
    case db::FieldType::Float: kind.kind = ValueKind::Number; break;
    case db::FieldType::Memo:
    case db::FieldType::FormattedMemo: kind.kind = ValueKind::Memo; break;
    case db::FieldType::Logical: kind.kind = ValueKind::Choice; break;
    // Any other type is Text, or Choice when the field holds a single character.
    default: kind.kind = field.size() == 1 ? ValueKind::Choice : ValueKind::Text; break;
    }
    // A name matching a code list overrides the stored type, so a field of any type named like a
    // code is typed as a code.
    if ((kind.codes = codesOf(kind.name, known)))
        kind.kind = ValueKind::Code;
    return kind;
}

FieldKind kindOf(QWidget* control, const Known& known, const std::string& standsFor)
{
    // A given stored name replaces the control's own name, and that name alone decides between
    // Code and Text.
    if (!standsFor.empty()) {
        FieldKind kind;
        kind.name = standsFor;
        kind.codes = codesOf(standsFor, known);
        kind.kind = kind.codes ? ValueKind::Code : ValueKind::Text;
        return kind;
    }
    db::Field* field = nullptr;
    // Only the kit's bound edit and memo expose a stored field; every other widget falls through
    // to inference.
    if (auto* edit = qobject_cast<kit::TTamborelDBEdit*>(control))
        field = edit->Field();
    else if (auto* memo = dynamic_cast<kit::TDBMemo*>(control))
        field = memo->Field();
    if (field)
        return kindOf(*field, known);
    FieldKind kind;
    kind.name = control->objectName().toStdString();
    // The checks run in order and the first match wins: memo, spin box, a date by name or
    // appearance, a text of digits only, a shown amount with two decimals, then an amount by name.
    // When nothing matches, the kind stays Text.
    if (qobject_cast<QPlainTextEdit*>(control))
        kind.kind = ValueKind::Memo;
    else if (qobject_cast<QAbstractSpinBox*>(control))
        kind.kind = ValueKind::Number;
    else if (has(kind.name, "date") || looksLikeDate(control))
        kind.kind = ValueKind::Date;
    else if (auto* line = qobject_cast<QLineEdit*>(control);
             line && QRegularExpression(QStringLiteral("^[0-9]+$")).match(line->text()).hasMatch())
        kind.kind = ValueKind::Number;
    else if (line && QRegularExpression(QStringLiteral("^-?[0-9][0-9 ,]*[.,][0-9]{2}$")).match(line->text()).hasMatch())
        kind.kind = ValueKind::Amount;
    else if (has(kind.name, "amount|montant|Curr_|total|Amnt|debit|credit|payment|paiement"))
        kind.kind = ValueKind::Amount;
    // A maxLength of 1000 or more counts as no limit, which covers QLineEdit's default of 32767.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        kind.size = line->maxLength() < 1000 ? line->maxLength() : 0;
    // An amount field too short for cents (a line number on a label) takes a whole number.
    if (kind.kind == ValueKind::Amount && kind.size > 0 && kind.size < 6)
        kind.kind = ValueKind::Number;
    // A plain edit showing a number holds a number, whatever its name says.
    if (kind.kind == ValueKind::Text && (kind.codes = codesOf(kind.name, known)))
        kind.kind = ValueKind::Code;
    return kind;
}

QString differentValue(const FieldKind& kind, const QString& shown, const QStringList& avoid)
{
    const QString trimmed = shown.trimmed();
    QString value;
    switch (kind.kind) {
    case ValueKind::Code:
        // The first choice is a code other than the shown one and not in avoid; the second is any
        // code other than the shown one; the last resort is the first code. With clients
        // {"C1","C2"} and "c1" shown, the result is "C2".
        for (const QString& code : *kind.codes)
            if (code.compare(trimmed, Qt::CaseInsensitive) != 0 && !avoid.contains(code, Qt::CaseInsensitive))
                return code;
        for (const QString& code : *kind.codes)
            if (code.compare(trimmed, Qt::CaseInsensitive) != 0)
                return code;
        return kind.codes->front();
    case ValueKind::Number: {
        bool ok = false;
        const int number = trimmed.toInt(&ok);
        // Counts down by one, so 5 gives 4; a shown 1, 0, negative number or non-number gives 2.
        return ok && number > 1 ? QString::number(number - 1) : QStringLiteral("2");
    }
    case ValueKind::Amount:
        // Switches between two fixed amounts so the result never matches the one shown: "12.34"
        // shown gives "23.45", and anything else gives "12.34".
        return alnum(trimmed).startsWith(QStringLiteral("1234")) ? QStringLiteral("23.45") : QStringLiteral("12.34");
    case ValueKind::Date: {
        const l10n::Formatter formatter;
        const std::optional<QDate> date = formatter.parseDate(trimmed);
        const QDate base = date && date->isValid() ? *date : QDate::currentDate();
        // A parsed date moves one day back, or one day forward when it is the 1st, which keeps it
        // in the same month. A date that cannot be parsed is replaced by today's date.
        return formatter.shortDate(date && date->isValid() ? base.addDays(base.day() > 1 ? -1 : 1) : base);
    }
    case ValueKind::Choice: {
        // The letters a one-letter field takes: taxed or not (T, N), a language (E, F).
        const bool taxed = has(kind.name, "tax|gst|pst|tps|tvp|tvq|hst") || trimmed == u"T" || trimmed == u"N";
        const QString first = taxed ? QStringLiteral("T") : QStringLiteral("E");
        const QString second = taxed ? QStringLiteral("N") : QStringLiteral("F");
        // Returns the pair's second letter when the first is shown, and the first letter
        // otherwise: "T" gives "N", while "F" or a blank gives "E".
        return trimmed.compare(first, Qt::CaseInsensitive) == 0 ? second : first;
    }
    case ValueKind::Memo: value = QStringLiteral("Zq note %1").arg(counter()); break;
    case ValueKind::Text: value = QStringLiteral("Zq %1").arg(counter()); break;
    }
    // The value is cut to the field's size, and if it then equals the shown text, its last
    // character becomes y: with size 2 and "Zq" shown, "Zq" becomes "Zy".
    if (kind.size > 0)
        value = value.left(kind.size);
    if (value == trimmed)
        value = value.left(value.size() - 1) + u'y';
    return value;
}

QString refusedValue(const FieldKind& kind)
{
    switch (kind.kind) {
    case ValueKind::Number:
    case ValueKind::Amount: return QStringLiteral("4x");
    case ValueKind::Date: return QStringLiteral("31023026");
    // The code is cut to the field's size so that the field's own length limit does not shorten
    // the typed text; size 2 gives "ZZ".
    case ValueKind::Code: return QStringLiteral("ZZZ9").left(kind.size > 0 ? kind.size : 4);
    // Text, memo and choice fields take any text, so an empty string means there is nothing to
    // refuse.
    default: return {};
    }
}

bool showsTyped(const QString& shown, const QString& typed, ValueKind kind)
{
    // A note keeps its lines as typed, whatever the storage ends them with.
    if (kind == ValueKind::Memo)
        return QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed() == typed.trimmed();
    const QString seen = alnum(shown);
    const QString meant = alnum(typed);
    if (kind == ValueKind::Amount || kind == ValueKind::Number)
        return seen.startsWith(meant) && seen.mid(meant.size()).count(u'0') == seen.size() - meant.size();
    // Other kinds match ignoring case and separators, so a mask's slashes or a date's dashes do
    // not count.
    return seen.compare(meant, Qt::CaseInsensitive) == 0;
}

} // namespace tamdesk::test
