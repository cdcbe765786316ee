#pragma once
// The field class of the suite's money fields: an assigned amount is rounded to cents, halves to
// the even cent, on its exact decimal value (a double by its shortest decimal form); a text ending
// in "-" is a negative amount; with a minimum or maximum other than 0, an amount outside them is
// refused before anything is stored. Reading gives the exact four-decimal amount.
#include "db/Field.h"

namespace tamdesk::kit {

class TTamborelCurrencyField : public db::Field {
public:
    TTamborelCurrencyField(db::Dataset& dataset, db::FieldSpec spec, int index);

    double MinValue = 0;
    double MaxValue = 0;

    void setValue(const db::Value& v) override;
    void setAsText(const std::string& text) override; // SetAsString
    void setAsFloat(double v) override;               // SetAsFloat

    // The factory the opening code gives a money field (Dataset::setFieldClass).
    static db::FieldFactory factory(double minValue = 0, double maxValue = 0);

private:
    void checkRange(double amount) const;
};

} // namespace tamdesk::kit
