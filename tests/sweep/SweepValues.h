#pragma once
// The values the sweep types: for each field or cell one that differs from what it shows and that
// the field takes (an existing code, an amount, a date, a text), and one it must refuse.
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

namespace tamdesk::db {
class Field;
}

namespace tamdesk::test {

// The codes the fixture's company holds, two of each kind, so that one always differs from the one
// shown.
struct Known {
    std::vector<QString> accounts;
    std::vector<QString> clients{"C1", "C2"};
    std::vector<QString> suppliers{"S1", "S2"};
    std::vector<QString> salesreps{"HOUSE", "R2"};
    std::vector<QString> clientTerritories{"T1", "T2"};
    std::vector<QString> supplierTerritories{"U1", "U2"};
    std::vector<QString> terms{"41", "42"};
    std::vector<QString> productLines{"AB", "AB"};
    std::vector<QString> products{"X1", "X2"};
    std::vector<QString> purchases{"P3", "P4", "P5"}; // open, not on the list of cheques
};

enum class ValueKind { Text, Number, Amount, Date, Code, Memo, Choice };

struct FieldKind {
    ValueKind kind = ValueKind::Text;
    int size = 0;          // characters the field holds; 0 for any
    std::string name;      // the stored field's name, or the control's
    const std::vector<QString>* codes = nullptr; // the codes that exist, for a code
};

// What a field holds, from its stored field, else from its name; `standsFor`, when given, names the
// stored field a plain edit is typed for (a client's code).
FieldKind kindOf(QWidget* control, const Known& known, const std::string& standsFor = {});
// What a stored field (a grid's column) holds, the codes it takes found by its name.
FieldKind kindOf(const db::Field& field, const Known& known);

// A value the field takes that differs from `shown`; a code also differs from those in `avoid`
// while there is one left.
QString differentValue(const FieldKind& kind, const QString& shown, const QStringList& avoid = {});
// A value the field refuses; empty for a field that takes any text.
QString refusedValue(const FieldKind& kind);
// What is typed, as the field shows it: letters and digits compared, separators and the blanks of
// a mask and an amount's decimals left aside.
bool showsTyped(const QString& shown, const QString& typed, ValueKind kind);

} // namespace tamdesk::test
