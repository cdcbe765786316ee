/*
 * Builds and writes the three period files read by the cash-flow program. cashFlowFiles routes
 * each account with onBalanceSheet and formats its records with typeWord, amountText and record,
 * returning UTF-8 texts. writeCashFlowFiles stages all three files under the names from
 * cashFlowFileNames before committing any. cashFlowPeriod checks the typed period that
 * cashFlowFiles expects.
 */
#include "CashFlowRules.h"

#include "core/AtomicFile.h"
#include "l10n/Text.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace tamdesk::gl {

QString recordField(const QString& field)
{
    bool quoted = false;
    // A blank, comma, double quote or control character anywhere forces quotes. An empty field is
    // written bare, so it shows as nothing between two commas.
    for (const QChar c : field)
        if (c == u' ' || c == u',' || c == u'"' || c.category() == QChar::Other_Control)
            quoted = true;
    if (!quoted)
        return field;
    QString inner = field;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString record(const QStringList& fields)
{
    QStringList written;
    for (const QString& field : fields)
        written << recordField(field);
    return written.join(u',') + QStringLiteral("\r\n");
}

QString typeWord(const QString& glmType)
{
    switch (glmType.isEmpty() ? u'\0' : glmType.front().toUpper().unicode()) {
    case u'A': return QStringLiteral("Asset");
    case u'L':
    case u'P': return QStringLiteral("Liability");
    case u'C': return QStringLiteral("Capital");
    case u'R': return QStringLiteral("Revenue");
    case u'E':
    case u'D': return QStringLiteral("Expense");
    default: return {};
    }
}

bool onBalanceSheet(const QString& glmType)
{
    if (glmType.isEmpty())
        return false;
    const QChar letter = glmType.front().toUpper();
    return letter == u'A' || letter == u'L' || letter == u'P' || letter == u'C';
}

QString amountText(db::Money amount, QChar decimalSeparator)
{
    // raw() counts units of 1/scale, so dividing by scale/100 gives whole cents. For example,
    // -12.345 rounds half away from zero to -1235 cents.
    const std::int64_t cents = amount.roundedToCents(db::Rounding::HalfAwayFromZero).raw() / (db::Money::scale / 100);
    // Takes the magnitude without negating cents itself, which would overflow for the smallest
    // int64. -1235 is written as "-12", the separator, then "35", and 5 cents is padded to "0.05".
    const std::uint64_t magnitude = cents < 0 ? std::uint64_t(-(cents + 1)) + 1 : std::uint64_t(cents);
    return QStringLiteral("%1%2%3%4")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(decimalSeparator)
        .arg(magnitude % 100, 2, 10, QChar(u'0'));
}

kitcore::TypedPeriod cashFlowPeriod(const QString& typed)
{
    return kitcore::typedPeriod(typed, {1, 13, false,
                                        {"Invalid period number or error in data entry.",
                                         "Période invalide ou erreur d'entrée de donnée."}});
}

CashFlowFiles cashFlowFiles(const std::vector<CashFlowAccount>& accounts, int period, bool english,
                            QChar decimalSeparator, const std::function<void()>& step)
{
    QString trialBalance, balanceSheet, profitAndLoss;
    const QString zero = amountText(db::Money(), decimalSeparator);
    db::Money profit;
    for (const CashFlowAccount& account : accounts) {
        // The balance is cumulative: the opening balance plus every period up to the chosen one.
        // The period must lie from 1 to 13 to stay within the 14 entries.
        db::Money balance = account.current[0];
        for (int p = 1; p <= period; ++p)
            balance += account.current[size_t(p)];
        const QString number = QString::number(account.account);
        const QString word = typeWord(account.type);
        // A balance of zero or more goes in the debit column, and a negative one goes as its
        // magnitude in the credit column. The other column keeps the zero text.
        QString debit = zero, credit = zero;
        (balance >= db::Money() ? debit : credit) = amountText(balance >= db::Money() ? balance : -balance, decimalSeparator);
        trialBalance += record({number, account.description, word, debit, credit});
        if (onBalanceSheet(account.type)) {
            balanceSheet += record({number, account.description, word, amountText(balance, decimalSeparator)});
        } else {
            // Profit and loss lines show only the chosen period's own movement, which is summed
            // into profit. Any type other than A, L, P or C lands here, and an unknown letter gets
            // an empty type word.
            const db::Money movement = account.current[size_t(period)];
            profitAndLoss += record({number, account.description, word, amountText(movement, decimalSeparator)});
            profit += movement;
        }
        if (step)
            step();
    }
    // The closing Capital record is added only when the period's profit is not zero.
    if (profit != db::Money())
        balanceSheet += record({QStringLiteral("9999999999"),
                                english ? QStringLiteral("Profit/Loss") : QStringLiteral("Profit/Pertes"),
                                QStringLiteral("Capital"), amountText(profit, decimalSeparator)});
    return {trialBalance.toUtf8(), balanceSheet.toUtf8(), profitAndLoss.toUtf8()};
}

std::array<QString, 3> cashFlowFileNames(int company)
{
    // Company 7 gives ".D07". The number is padded to two digits but not cut, so 123 gives
    // ".D123".
    const QString extension = QStringLiteral(".D%1").arg(company, 2, 10, QChar(u'0'));
    return {QStringLiteral("QORTB") + extension, QStringLiteral("QORBS") + extension, QStringLiteral("QORPL") + extension};
}

std::optional<QString> writeCashFlowFiles(const QString& folder, int company, const CashFlowFiles& files)
{
    const QDir target(folder);
    const auto names = cashFlowFileNames(company);
    const QByteArray* contents[] = {&files.trialBalance, &files.balanceSheet, &files.profitAndLoss};
    const QString cannotWrite = l10n::text("The files cannot be written in the folder %1.",
                                           "Impossible d'écrire les fichiers dans le dossier %1.")
                                    .arg(QDir::toNativeSeparators(folder));
    // A name taken by something that is not a file would stop the renames half way: refuse first.
    for (const QString& name : names)
        if (const QFileInfo existing(target.filePath(name)); existing.exists() && !existing.isFile())
            return cannotWrite;
    // Each file is written whole under a work name first, as the user's umask has new files.
    std::vector<std::unique_ptr<tamdesk::files::AtomicFile>> written;
    // Returning inside this loop happens before any commit has run, so every target file is left
    // as it was.
    for (int n = 0; n < 3; ++n) {
        auto& file = written.emplace_back(std::make_unique<tamdesk::files::AtomicFile>(
            target.filePath(names[size_t(n)]), tamdesk::files::Access::Document));
        if (!file->open())
            return cannotWrite;
        file->device().write(*contents[n]);
        if (!file->finish())
            return cannotWrite; // the work files go with their objects
    }
    // Commits run only after all three files are finished, in the order trial balance, balance
    // sheet, profit and loss.
    for (auto& file : written)
        if (!file->commit())
            return cannotWrite;
    return std::nullopt;
}

} // namespace tamdesk::gl
