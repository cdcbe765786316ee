#pragma once
// An order or quote loaded into the new document: its header and lines copied, its lines worked
// out again at today's rates. The loaded document stays where it is, its header held against other
// workstations, until the new document is saved (which replaces it) or abandoned.
#include <memory>
#include <string>

class QWidget;

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::kit {
class ModuleInstance;
class TTamborelDBGrid;
class TTamborelMaskEdit;
} // namespace tamdesk::kit

namespace tamdesk::inv {

class ClientChoice;
class HeaderDates;
class HeaderFields;
class LineEntry;
class LinesGrid;
class Tmz42_dm;
struct DocumentInProgress;
struct StoredDocument;

class DocumentLoading {
public:
    struct Controls {
        kit::TTamborelMaskEdit* Order_no;
        kit::TTamborelDBGrid* DBGrid3;
    };
    struct Parts {
        HeaderFields& header;
        ClientChoice& client;
        HeaderDates& dates;
        LinesGrid& grid;
    };

    // `form` tells the messages and runs the load once a focus change is over.
    DocumentLoading(const Controls& controls, Tmz42_dm& dm, kit::ModuleInstance& module, DocumentInProgress& document,
                    LineEntry& lines, const Parts& parts, QWidget& form);
    ~DocumentLoading();

    void Order_noEnter();
    void Order_noExit();
    void BitBtn1Click();

    // A new document: nothing loaded, a new number when saved.
    void newDocument();
    // The document typed is abandoned: the loaded one's hold goes and its kind is asked again.
    void abandon();
    // The loaded document's hold goes (it was replaced by the saved one).
    void releaseSource();

    bool loaded() const { return loaded_; }
    const std::string& sourceType() const { return sourceType_; }
    const std::string& sourceNumber() const { return sourceNumber_; }
    // Whether the saved document takes a new number: a loaded order or quote keeps its own.
    bool newNumber() const { return newNumber_; }

private:
    // The kind of document to load from: asks, for an order, whether from orders or quotes.
    std::string chooseSourceType();
    void loadTyped();
    // Holds the document, then reads it and loads it.
    void LoadDocument(const std::string& type, const std::string& number);
    // Holds the loaded document's header until the new document is saved or abandoned; false, told,
    // when another workstation billed or deleted it while this one waited for it.
    bool holdSource(const std::string& type, const std::string& number);
    // Says that the order or quote is no longer there, and the invoice an order was billed as; the
    // number stays to be typed over.
    void tellGone(const std::string& type, const std::string& number);

    Controls ui_;
    Tmz42_dm& dm_;
    kit::ModuleInstance& module_;
    DocumentInProgress& document_;
    LineEntry& lines_;
    Parts parts_;
    QWidget& form_;
    bool orderEntered_ = false;
    bool loaded_ = false;
    bool newNumber_ = true;
    bool orderFromQuote_ = false;
    std::string sourceType_; // chosen once per document
    std::string sourceNumber_;
    std::unique_ptr<db::Dataset> heldSource_;
};

} // namespace tamdesk::inv
