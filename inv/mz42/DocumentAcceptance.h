#pragma once
// Accept: an invoice's grand total is first spread over the payment kinds (cancelled: nothing is
// saved); then the document as typed is saved (an invoice posted with it) in one transaction and
// printed when "Print document" is checked, and the form starts a new document. A refused save
// leaves everything as typed. The reprint of the start panel prints a saved document again.
#include <functional>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QString;
class QWidget;

namespace tamdesk::kit {
class ModuleInstance;
}

namespace tamdesk::inv {

class ClientChoice;
class DocumentLoading;
class HeaderDates;
class HeaderFields;
class LineEntry;
class Tmz42_dm;
struct DocumentInProgress;

class DocumentAcceptance {
public:
    struct Controls {
        QPushButton* Accept_btn;
        QCheckBox* CheckBox1; // "Print document"
        QSpinBox* SpinEdit1;  // "# Copies"
    };
    struct Parts {
        HeaderFields& header;
        HeaderDates& dates;
        ClientChoice& client;
        DocumentLoading& loading;
    };

    // `form` parents the dialogs.
    DocumentAcceptance(const Controls& controls, Tmz42_dm& dm, kit::ModuleInstance& module,
                       const DocumentInProgress& document, LineEntry& lines, const Parts& parts, QWidget& form);

    void Accept_btnClick();
    void showReprintDialog();

    // Told once the document is saved and printed.
    std::function<void()> saved;

private:
    void printSaved(int type, const QString& number);

    Controls ui_;
    Tmz42_dm& dm_;
    kit::ModuleInstance& module_;
    const DocumentInProgress& document_;
    LineEntry& lines_;
    Parts parts_;
    QWidget& form_;
};

} // namespace tamdesk::inv
