#pragma once
// The client of the document: typed, chosen from the client lookup, or picked on the list tab; its
// defaults (ship-to address, sales rep., terms, ship via) fill the header only when it is another
// client than the one already chosen, so that a ship-to address already edited stays. While lines
// exist the client cannot change.
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tamdesk::kit {
class ModuleInstance;
class TTamborelMaskEdit;
} // namespace tamdesk::kit

namespace tamdesk::inv {

class HeaderDates;
class LineEntry;
class Tmz42_dm;
struct DocumentInProgress;

class ClientChoice {
public:
    struct Controls {
        QTabWidget* PageControl1;
        kit::TTamborelMaskEdit* Client_code;
        std::array<QLabel*, 5> clientTexts; // name, address 1 and 2, city, postal code
        kit::TTamborelMaskEdit* Order_no;
        std::array<kit::TTamborelMaskEdit*, 8> shipTo; // the postal code seventh
        QComboBox* Fahdr_slsm;
        QComboBox* Fahdr_terms;
        kit::TTamborelMaskEdit* Fahdr_ship_via;
        kit::TTamborelMaskEdit* Fahdr_date;
        QPushButton* Accept_btn;
    };

    // `form` is where the messages are told from.
    ClientChoice(const Controls& controls, Tmz42_dm& dm, kit::ModuleInstance& module, DocumentInProgress& document,
                 LineEntry& lines, HeaderDates& dates, QWidget& form);

    void Client_codeEnter();
    void Client_codeExit();
    void Search_btnClick();
    void DBGrid2CellClick();
    void DBGrid2DblClick();
    // A client is the document's: its texts shown, the document's panels on.
    void clientChosen();
    void showClientTexts(bool shown);
    // The sales reps and the terms offered, as their tables hold them.
    void fillLists();
    // The lines are taxed by the ship-to postal code as it stands.
    void shipToPostalCodeExit();

    // Told with on to open the document's panels to a chosen client, with off when it is refused.
    std::function<void(bool on)> documentPanels;

private:
    // The client the client table stands on becomes the document's: its defaults fill the header
    // when it is another client than the current one; `dated` also dates the document today.
    void chooseClient(bool dated);

    Controls ui_;
    Tmz42_dm& dm_;
    kit::ModuleInstance& module_;
    DocumentInProgress& document_;
    LineEntry& lines_;
    HeaderDates& dates_;
    QWidget& form_;
    bool clientEntered_ = false;
};

} // namespace tamdesk::inv
