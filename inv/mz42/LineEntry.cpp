/*
 * Keeps the document's lines in a dataset and their totals in step. Reactions installed on the
 * dataset's fields fill a line from its product and copy the quantity ordered to the quantity
 * shipped. They also work out the line's total and taxes and the document's totals, and refuse a
 * code that names no product. reacting_ gates every reaction: the code's own writes turn it off
 * for their span through QScopedValueRollback, so they start no further reactions. Totals change
 * by replacing a line's old amounts with its new ones, and are worked out again from all lines
 * when the postal code changes. totalsChanged and creditLimitPassed are the callbacks told.
 */
#include "LineEntry.h"

#include "ProductFile.h"

#include "kit/core/CopiedNumber.h"

#include "core/Error.h"
#include "db/Dataset.h"
#include "l10n/Text.h"

#include <QScopedValueRollback>

namespace tamdesk::inv {

ProductMissing::ProductMissing()
    : std::runtime_error(l10n::text("The product does not exist.", "Le produit entré n'existe pas.").toStdString())
{
}

// Thrown by recalculate in place of the engine's out-of-range error, so the message names the
// line's total.
LineTotalTooLarge::LineTotalTooLarge()
    : std::runtime_error(l10n::text("The line's total would be more than an amount can hold.",
                                    "Le total de la ligne dépasserait ce qu'un montant peut contenir.")
                             .toStdString())
{
}

DocumentTotalTooLarge::DocumentTotalTooLarge()
    : std::runtime_error(l10n::text("The document's total would be more than an amount can hold.",
                                    "Le total du document dépasserait ce qu'un montant peut contenir.")
                             .toStdString())
{
}

// Reads the clients dataset's current row: the price list, discount and tax flags new lines take,
// then the credit limit and balance the credit check compares with.
DocumentClient documentClientOf(const db::Dataset& clients)
{
    return {{.priceList = int(clients["Cli_price_list"].asInteger()),
             .discount = clients["Cli_discount"].asFloat(),
             .taxFed = clients["Cli_tax_fed"].asBoolean(),
             .taxPro = clients["Cli_tax_pro"].asBoolean()},
            int(clients["Cli_credit_limit"].asInteger()),
            clients["Cli_current_bal"].asMoney()};
}

// A product is named when the item code has a character other than a space and the line code is
// not a text line code; an item code of "   " names none.
bool namesProduct(std::string_view lineCode, std::string_view itemCode)
{
    return itemCode.find_first_not_of(' ') != std::string_view::npos && !isTextLineCode(lineCode);
}

// A line left as appended, with a line code that is empty or all spaces and nothing else entered;
// lines() leaves such lines out.
bool isBlankLine(const DocumentLine& line)
{
    return line.lineCode.find_first_not_of(' ') == std::string::npos && line.itemCode.empty() && line.desc.empty()
           && line.qtyOrder == 0 && line.qtyShip == 0 && line.price == 0 && line.total == db::Money();
}

// The fields' formats are declared and the reactions installed once, for the life of the dataset.
LineEntry::LineEntry(db::Dataset& lines, db::Database& company, const EntryControl& control)
    : table_(lines), company_(company), control_(control)
{
    declareFields();
    installReactions();
}

// What a line's price and discount show, and so hold, whoever writes them: the price to three
// decimals, the discount to two and within 0 to 100 %, refused as it is typed beyond them. A price
// below zero shows its sign and its decimals like any other (a negative part of "0" would show
// -12.5 as 13).
void LineEntry::declareFields()
{
    db::Field& price = table_["Fadet_price"];
    price.displayFormat = price.editFormat = "#####0.000";
    db::Field& discount = table_["Fadet_discount"];
    discount.displayFormat = "0.00";
    discount.range = db::NumberRange{LowestDiscount, HighestDiscount};
}

void LineEntry::installReactions()
{
    // The client's line defaults and the general sales account are written with reactions off, so
    // a new line starts without a recalculation on its empty amounts.
    table_.onNewRecord = [this](db::Dataset&) {
        DocumentLine line;
        applyNewLineDefaults(line, client_.line, control_.generalSalesAccnt);
        QScopedValueRollback hold(reacting_, false);
        table_["Fadet_doc"].setAsText(documentType_);
        table_["Fadet_invoice"].setAsText(invoice_);
        table_["Fadet_tax1_code"].setAsBoolean(line.tax1Code);
        table_["Fadet_tax2_code"].setAsBoolean(line.tax2Code);
        kitcore::StoreAsShown(table_["Fadet_discount"], line.discount);
        table_["Fadet_sales_accnt"].setAsInteger(line.salesAccnt);
    };
    // Whatever changed the line, it is posted with the total and taxes of what it holds.
    table_.beforePost = [this](db::Dataset&) {
        if (reacting_)
            recalculate();
    };
    // The line's amounts are taken out of the totals before its row goes.
    table_.beforeDelete = [this](db::Dataset&) {
        totals_.removeLine(currentLine());
        changed();
    };
    // A code that names no product is refused before it is stored, so the line keeps what it held.
    table_["Fadet_line_code"].onValidate = [this](db::Field&, const db::Value& typed) {
        const std::string item = table_["Fadet_item_code"].asText();
        // Checked against the item code already on the line; throwing refuses the typed code
        // before it is stored.
        if (reacting_ && namesProduct(typed.toText(), item) && !findProduct(company_, typed.toText(), item))
            throw ProductMissing();
    };
    table_["Fadet_item_code"].onValidate = [this](db::Field&, const db::Value& typed) {
        const std::string lineCode = table_["Fadet_line_code"].asText();
        if (reacting_ && namesProduct(lineCode, typed.toText()) && !findProduct(company_, lineCode, typed.toText()))
            throw ProductMissing();
    };
    table_["Fadet_line_code"].onChange = [this](db::Field& field) {
        if (!reacting_)
            return;
        const std::string code = field.asText();
        // A text line code sets quantity 1 and price 0 with reactions still on. The quantity's
        // reaction copies 1 to the quantity shipped and recalculates, and the price's reaction
        // recalculates again.
        if (isTextLineCode(code)) {
            // Through their own reactions: the quantity ordered sets the quantity shipped, and each
            // works the line and the header out again, so a product line made text carries nothing.
            table_["Fadet_qty_order"].setAsFloat(1);
            table_["Fadet_price"].setAsFloat(0);
            return;
        }
        {
            // Stored and looked up padded to its three characters, as products are.
            QScopedValueRollback hold(reacting_, false);
            // Written with reactions off, so writing the padded code does not run this reaction a
            // second time.
            if (code != paddedLineCode(code))
                field.setAsText(paddedLineCode(code));
        }
        const std::string item = table_["Fadet_item_code"].asText();
        // A product that is not found leaves the line as it is: its code was already refused when
        // it was validated.
        if (namesProduct(code, item))
            if (const auto product = findProduct(company_, code, item))
                fill(*product);
    };
    table_["Fadet_item_code"].onChange = [this](db::Field& field) {
        const std::string lineCode = table_["Fadet_line_code"].asText();
        if (!reacting_ || !namesProduct(lineCode, field.asText()))
            return;
        if (const auto product = findProduct(company_, lineCode, field.asText()))
            fill(*product);
    };
    // A description typed on a line without a product code makes it a line of text.
    table_["Fadet_desc"].onChange = [this](db::Field& field) {
        const std::string lineCode = table_["Fadet_line_code"].asText();
        const bool noCode = lineCode.find_first_not_of(' ') == std::string::npos;
        // Nothing is done for a write made by the code itself, for an empty description, or for a
        // line whose code names a product line.
        if (!reacting_ || field.asText().empty() || !(noCode || isTextLineCode(lineCode)))
            return;
        QScopedValueRollback hold(reacting_, false);
        // Only a line with no quantity yet gets 0 and 0, with reactions off so nothing is worked
        // out for it.
        if (table_["Fadet_qty_order"].isNull()) {
            table_["Fadet_qty_order"].setAsFloat(0);
            table_["Fadet_price"].setAsFloat(0);
        }
    };
    // The quantity ordered sets the quantity shipped with reactions off, so typing 5 ordered gives
    // 5 shipped and only one recalculation, followed by the credit check.
    table_["Fadet_qty_order"].onChange = [this](db::Field& field) {
        if (!reacting_)
            return;
        {
            QScopedValueRollback hold(reacting_, false);
            table_["Fadet_qty_ship"].setAsFloat(field.asFloat());
        }
        recalculate();
        checkCredit();
    };
    // These inputs only recalculate the line and the totals; only the quantity ordered and a
    // product fill check the credit.
    for (const char* input : {"Fadet_qty_ship", "Fadet_price", "Fadet_discount", "Fadet_tax1_code", "Fadet_tax2_code"})
        table_[input].onChange = [this](db::Field&) {
            if (reacting_)
                recalculate();
        };
}

// The type and invoice number are kept for the lines appended later. A pending edit is cancelled
// before the rows are deleted one by one, each taken out of the totals, and the totals are then
// reset to zero anyway.
void LineEntry::startDocument(const std::string& documentType, const std::string& invoice)
{
    documentType_ = documentType;
    invoice_ = invoice;
    table_.cancel();
    while (!table_.isEmpty()) {
        table_.first();
        table_.remove();
    }
    totals_ = DocumentTotals{};
    changed();
}

// Nothing is done for the same postal code. Otherwise all lines are read, worked out again
// together with the document's totals, and written back in the same row order, each posted.
void LineEntry::setShipToPostalCode(const std::string& postalCode)
{
    if (postalCode == postalCode_)
        return;
    postalCode_ = postalCode;
    table_.cancel();
    std::vector<DocumentLine> all;
    for (table_.first(); !table_.eof(); table_.next())
        all.push_back(currentLine());
    // all is written back line by line as recalculateDocument leaves it, and totals_ takes the
    // totals it returns.
    totals_ = recalculateDocument(all, postalCode_, control_.rates);
    auto line = all.begin();
    for (table_.first(); !table_.eof(); table_.next()) {
        table_.edit();
        storeLine(*line++);
        table_.post();
    }
    table_.first();
    changed();
}

bool LineEntry::hasLines() const
{
    return !lines().empty();
}

// Walks the dataset, leaving out blank lines, then returns to the row it stood on. Bookmark 0
// stands for an empty table, with no row to return to.
std::vector<DocumentLine> LineEntry::lines() const
{
    std::vector<DocumentLine> all;
    const db::Bookmark at = table_.isEmpty() ? 0 : table_.bookmark();
    for (table_.first(); !table_.eof(); table_.next())
        if (DocumentLine line = currentLine(); !isBlankLine(line))
            all.push_back(std::move(line));
    if (at != 0)
        table_.gotoBookmark(at);
    return all;
}

// Nothing is appended when the product is not found. The codes are written with reactions off, so
// the line is filled once, by fill, before it is posted.
bool LineEntry::addProductLine(const std::string& lineCode, const std::string& itemCode)
{
    const auto product = findProduct(company_, lineCode, itemCode);
    if (!product)
        return false;
    table_.append();
    {
        QScopedValueRollback hold(reacting_, false);
        table_["Fadet_line_code"].setAsText(paddedLineCode(lineCode));
        table_["Fadet_item_code"].setAsText(itemCode);
    }
    fill(*product);
    table_.post();
    return true;
}

// Like addProductLine, but it overwrites the current line, appending one only when the table is
// empty and starting an edit only when none is in progress.
bool LineEntry::fillCurrentLine(const std::string& lineCode, const std::string& itemCode)
{
    const auto product = findProduct(company_, lineCode, itemCode);
    if (!product)
        return false;
    if (table_.isEmpty())
        table_.append();
    else if (!table_.isEditing())
        table_.edit();
    {
        QScopedValueRollback hold(reacting_, false);
        table_["Fadet_line_code"].setAsText(paddedLineCode(lineCode));
        table_["Fadet_item_code"].setAsText(itemCode);
    }
    fill(*product);
    table_.post();
    return true;
}

// A line whose product is no longer on file is refused with false; text lines and lines without an
// item code are always kept. The line takes this document's type and invoice number.
bool LineEntry::appendLoadedLine(const DocumentLine& source)
{
    if (namesProduct(source.lineCode, source.itemCode) && !findProduct(company_, source.lineCode, source.itemCode))
        return false;
    DocumentLine line = source;
    line.doc = documentType_;
    line.invoice = invoice_;
    table_.append();
    storeLine(line);
    // Worked out on the line as it now holds its inputs, as its fields show them.
    line = currentLine();
    recalculateLine(line, postalCode_, control_.rates);
    storeLine(line);
    table_.post();
    // Replacing an empty line by this one adds its amounts to the totals.
    totals_.replaceLine(DocumentLine{}, line);
    changed();
    return true;
}

// Nothing is appended when the last line is already blank, so repeated calls leave a single blank
// line at the end.
void LineEntry::appendEmptyLine()
{
    if (!table_.isEmpty()) {
        table_.last();
        if (isBlankLine(currentLine()))
            return;
    }
    table_.appendStored();
}

// The product's values and the client's terms for lines go into the current line, which is stored
// and then worked out with the credit checked.
void LineEntry::fill(const Product& product)
{
    DocumentLine line = currentLine();
    applyProduct(line, product, client_.line);
    storeLine(line);
    recalculate();
    checkCredit();
}

// The line and the totals take the new amounts together or not at all: a line whose total fits but
// whose taxes or document total do not is refused as one whose total does not fit.
void LineEntry::recalculate()
{
    // `before` holds the line's amounts as stored, which are what the copy of the totals takes
    // out.
    const DocumentLine before = currentLine();
    DocumentLine after = before;
    DocumentTotals totals = totals_;
    const auto outOfRange = [](const db::EDBEngineError& e) { return e.is(db::ErrorCode::ValueOutOfRange); };
    try {
        // An out-of-range error becomes LineTotalTooLarge, and any other error passes through
        // unchanged.
        recalculateLine(after, postalCode_, control_.rates);
    } catch (const db::EDBEngineError& e) {
        if (!outOfRange(e))
            throw;
        throw LineTotalTooLarge();
    }
    try {
        // Worked on a copy: a throw here leaves totals_ and the line's stored amounts as they
        // were.
        totals.replaceLine(before, after);
    } catch (const db::EDBEngineError& e) {
        if (!outOfRange(e))
            throw;
        throw DocumentTotalTooLarge();
    }
    // The amounts are written with reactions off, so writing them starts no recalculation of their
    // own.
    QScopedValueRollback hold(reacting_, false);
    table_["Fadet_total"].setAsMoney(after.total);
    table_["Fadet_tax1"].setAsMoney(after.tax1);
    table_["Fadet_tax2"].setAsMoney(after.tax2);
    totals_ = totals;
    changed();
}

void LineEntry::checkCredit()
{
    // Told only when a callback is set and the grand total passes the client's limit; the name is
    // qualified because the member callback shares it.
    if (creditLimitPassed && inv::creditLimitPassed(client_.creditLimit, client_.currentBalance, totals_.gTotal))
        creditLimitPassed();
}

void LineEntry::changed()
{
    if (totalsChanged)
        totalsChanged();
}

// The current row as a DocumentLine, read field by field; storeLine writes the same fields back.
DocumentLine LineEntry::currentLine() const
{
    DocumentLine line;
    line.doc = table_["Fadet_doc"].asText();
    line.invoice = table_["Fadet_invoice"].asText();
    line.line = table_["Fadet_line"].asInteger();
    line.lineCode = table_["Fadet_line_code"].asText();
    line.itemCode = table_["Fadet_item_code"].asText();
    line.desc = table_["Fadet_desc"].asText();
    line.qtyOrder = table_["Fadet_qty_order"].asFloat();
    line.qtyShip = table_["Fadet_qty_ship"].asFloat();
    line.bo = table_["Fadet_bo"].asBoolean();
    line.tax1Code = table_["Fadet_tax1_code"].asBoolean();
    line.tax2Code = table_["Fadet_tax2_code"].asBoolean();
    line.price = table_["Fadet_price"].asFloat();
    line.discount = table_["Fadet_discount"].asFloat();
    line.salesAccnt = int(table_["Fadet_sales_accnt"].asInteger());
    line.costAccnt = int(table_["Fadet_cost_accnt"].asInteger());
    line.cost = table_["Fadet_cost"].asMoney();
    line.total = table_["Fadet_total"].asMoney();
    line.tax1 = table_["Fadet_tax1"].asMoney();
    line.tax2 = table_["Fadet_tax2"].asMoney();
    line.binLoc = table_["Fadet_bin_loc"].asText();
    line.percComm = table_["Fadet_perc_comm"].asFloat();
    return line;
}

// The numbers a line is given (from its product, its client or a stored document) are held as the
// line shows them, as though typed.
void LineEntry::storeLine(const DocumentLine& line)
{
    // Reactions are off for every field written, so storing a whole line starts no recalculation
    // or product lookup.
    QScopedValueRollback hold(reacting_, false);
    table_["Fadet_doc"].setAsText(line.doc);
    table_["Fadet_invoice"].setAsText(line.invoice);
    table_["Fadet_line_code"].setAsText(line.lineCode);
    table_["Fadet_item_code"].setAsText(line.itemCode);
    table_["Fadet_desc"].setAsText(line.desc);
    kitcore::StoreAsShown(table_["Fadet_qty_order"], line.qtyOrder);
    kitcore::StoreAsShown(table_["Fadet_qty_ship"], line.qtyShip);
    table_["Fadet_bo"].setAsBoolean(line.bo);
    table_["Fadet_tax1_code"].setAsBoolean(line.tax1Code);
    table_["Fadet_tax2_code"].setAsBoolean(line.tax2Code);
    kitcore::StoreAsShown(table_["Fadet_price"], line.price);
    kitcore::StoreAsShown(table_["Fadet_discount"], line.discount);
    table_["Fadet_sales_accnt"].setAsInteger(line.salesAccnt);
    table_["Fadet_cost_accnt"].setAsInteger(line.costAccnt);
    table_["Fadet_cost"].setAsMoney(line.cost);
    table_["Fadet_total"].setAsMoney(line.total);
    table_["Fadet_tax1"].setAsMoney(line.tax1);
    table_["Fadet_tax2"].setAsMoney(line.tax2);
    table_["Fadet_bin_loc"].setAsText(line.binLoc);
    kitcore::StoreAsShown(table_["Fadet_perc_comm"], line.percComm);
}

} // namespace tamdesk::inv
