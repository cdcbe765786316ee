#pragma once
// The three files the outside cash-flow program reads, apart from any window: the trial balance,
// the balance sheet and the profit and loss of one period, one comma-separated record a line, lines
// ended by CR LF. A field holding a blank, a comma, a double quote or a control character is
// quoted, inner quotes doubled. Amounts are added exactly and written with two decimals.
#include "core/Money.h"
#include "kit/core/TypedPeriod.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tamdesk::gl {

// An account of the chart as the files need it: the opening balance (index 0) and the movements of
// periods 1 to 13 of the current year.
struct CashFlowAccount {
    std::int64_t account = 0;
    QString description;
    QString type; // Glm_type as stored
    std::array<db::Money, 14> current{};
};

struct CashFlowFiles {
    QByteArray trialBalance;
    QByteArray balanceSheet;
    QByteArray profitAndLoss;
};

// One field of a record, quoted when it must be.
QString recordField(const QString& field);
// A whole record with its CR LF.
QString record(const QStringList& fields);
// The type word of an account type (its first letter, either case); empty for another letter.
QString typeWord(const QString& glmType);
// Whether the account belongs on the balance sheet (A, L, P, C).
bool onBalanceSheet(const QString& glmType);
// "0.00": two decimals (half away from zero), the decimal separator given, no grouping.
QString amountText(db::Money amount, QChar decimalSeparator);

// The period typed: a whole number from 1 to 13.
kitcore::TypedPeriod cashFlowPeriod(const QString& typed);

// The three files of `period` for the accounts in key order; `english` names the profit or loss
// record "Profit/Loss", otherwise "Profit/Pertes". `step` is called once per account.
CashFlowFiles cashFlowFiles(const std::vector<CashFlowAccount>& accounts, int period, bool english,
                            QChar decimalSeparator, const std::function<void()>& step = {});

// The names of the three files of a company ("QORTB.D07", ...), in the order of CashFlowFiles.
std::array<QString, 3> cashFlowFileNames(int company);

// Writes the three files into `folder`: each into a temporary file beside it first, and all three
// renamed into place only once all three are written; on any failure none is changed and the
// message says why.
std::optional<QString> writeCashFlowFiles(const QString& folder, int company, const CashFlowFiles& files);

} // namespace tamdesk::gl
