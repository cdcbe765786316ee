#pragma once
// The installation's regional settings (date format, currency symbol and its side, neutral
// captions), applied to the formats in force, to both languages, and to the masks of date fields,
// date edits and report currency masks.
#include <QString>

class QWidget;

namespace tamdesk::l10n {
class MaskedItems;
}

namespace tamdesk::kit {

// Reads "DateFmt", "CurrSmbl" and "CurrAlign" of section "Settings" into the formats in force
// (whole) and into both languages (date format cut to 15 characters, symbol to 7). "L" or "l":
// symbol before the amount, negative format unchanged; anything else: symbol after the amount and
// the sign after both ("1,234.50Fr-"). Data fields then show their values in
// these formats (kit/FieldFormatting.h).
void LoadRegionalSettings();

// The date edit mask of a date format: every D, M and Y (either case) a "9", preceded by "!" and
// followed by ";1; " ("DD/MM/YYYY" gives "!99/99/9999;1; ").
QString DateMask(const QString& dateFormat);

// (SetDateFieldMasks, for the date fields of datasets, is in kit/FieldFormatting.h.)

// Gives the date edit mask of `dateFormat` to every masked edit of `form` designed with one of the
// standard date masks ("99/99/9999", "9999/99/99", "!99/99/9999", "!99/99/9999;1; ").
void SetEditDateMasks(QWidget* form, const QString& dateFormat);

// Moves the currency symbol of every mask starting with "$" to the configured symbol and side
// ("$#,##0.00" gives "#,##0.00Fr" with the symbol "Fr" after the amount).
void SetReportCurrencyMasks(l10n::MaskedItems& report);

} // namespace tamdesk::kit
