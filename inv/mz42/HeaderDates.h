#pragma once
// The document's three dates as typed (date, due date, date shipped): each checked when it is left
// and all again before a save; the due date worked out from the date and the terms.
#include <QString>

#include <optional>

class QComboBox;
class QTabWidget;

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::inv {

class HeaderDates {
public:
    struct Controls {
        QTabWidget* PageControl1;
        kit::TTamborelMaskEdit* Fahdr_date;
        kit::TTamborelMaskEdit* Fahdr_du_date;
        kit::TTamborelMaskEdit* Fahdr_date_shp;
        QComboBox* Fahdr_terms;
    };

    // The terms are read from `dataRoot`.
    HeaderDates(const Controls& controls, db::Database& dataRoot) : ui_(controls), dataRoot_(dataRoot) {}

    // Leaving a date field: a refused text brings the focus back and is told once.
    void dateExit(kit::TTamborelMaskEdit* edit);
    // Every date field checked before a save: the first refused one is told and takes the focus.
    bool datesAccepted();
    void recomputeDueDate();
    std::optional<int> termsDays(int terms);

private:
    // Why a date field cannot be taken as it stands: a text that is no date, or no date at all in
    // the document's date; nothing when it can.
    std::optional<QString> dateRefusal(const kit::TTamborelMaskEdit* edit) const;

    Controls ui_;
    db::Database& dataRoot_;
};

} // namespace tamdesk::inv
