#pragma once
// A document's header and lines as the document tables hold them, field for field in the tables'
// order: the entry form keeps the document in these while it is typed.
#include "core/DateTime.h"
#include "core/Money.h"
#include "kit/core/ProductKey.h"

#include <array>
#include <cstdint>
#include <string>

namespace tamdesk::inv {

enum class DocumentType { Invoice, Order, Quote };

// "1" invoice, "2" order, "3" quote: the key the tables store.
std::string documentTypeCode(DocumentType type);

inline constexpr int PaymentKinds = 10;
inline constexpr size_t LineCodeLength = kitcore::LineCodeCharacters;

struct DocumentHeader {
    std::string doc;
    std::string invoice;
    std::string client;
    int order = 0;
    db::Date date;
    db::Date dueDate;
    std::string slsm;
    std::string shpNom;
    std::string shpAdr1;
    std::string shpAdr2;
    std::string shpCity;
    std::string shpCp;
    std::string shpCountry;
    std::string shpTel;
    std::string chargeTo;
    int terms = 0;
    std::string po;
    db::Date dateShp;
    std::string shipVia;
    db::Money total;
    db::Money tax1;
    db::Money tax2;
    db::Money gTotal;
    std::string memo;
    db::Date dateOrder;
    db::Time timeOrder;
    db::Time timeInvoice;
    int status = 0;
    std::array<db::Money, PaymentKinds> pmt{};
    db::Money pmtReceived;
    db::Money tender;
    std::string shpProv;
};

struct DocumentLine {
    std::string doc;
    std::string invoice;
    std::int64_t line = 0;
    std::string lineCode;
    std::string itemCode;
    std::string desc;
    double qtyOrder = 0;
    double qtyShip = 0;
    bool bo = false;
    bool tax1Code = false;
    bool tax2Code = false;
    double price = 0;
    double discount = 0;
    int salesAccnt = 0;
    int costAccnt = 0;
    db::Money cost;
    db::Money total;
    db::Money tax1;
    db::Money tax2;
    std::string binLoc;
    double percComm = 0;
};

// A product's line code as it is stored and looked up, in characters: the rule of a product's key.
using kitcore::paddedLineCode;

// "N" in either case (blanks after it ignored) marks a line of text only.
bool isTextLineCode(std::string_view lineCode);

} // namespace tamdesk::inv
