#pragma once
// Tmz42_frm: where invoices, orders and quotes are typed. A start panel chooses the kind of
// document; the client's defaults fill the header; the lines grid shows the private work table;
// the totals follow the lines. The header stays in the form and the lines in the work table until
// Accept: nothing is written to the company's documents while the user types.
// The building, captions, activation and the start panel are here; the client's choice, the lines
// and the loading of an order or quote each have their own file.
#include "LineEntry.h"

#include "kit/HeaderLinesForm.h"
#include "kit/ModuleForm.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::kit {
class TTamborelDBGrid;
class TTamborelMaskEdit;
} // namespace tamdesk::kit

namespace tamdesk::inv {

class Tmz42_dm;
struct StoredDocument;

class Tmz42_frm : public kit::TModuleForm {
public:
    Tmz42_frm(kit::ModuleInstance& module, Tmz42_dm& dm);

    // A fresh document of the kind chosen last, on the first tab, no client yet.
    void StartNewDocument();
    // The form back to its start panel, every field empty.
    void ClearEntryForm();

    // The document as typed: the header from the form, the lines from the work table.
    DocumentHeader currentHeader() const;

protected:
    void activateModule() override;
    bool FormKeyDown(QKeyEvent* key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building.
    QWidget* buildStartPanel();
    QWidget* buildDocumentPage();
    QGroupBox* buildClientGroup();
    QGroupBox* buildShipToGroup();
    QWidget* buildDateRow();
    QWidget* buildTotalsRow();
    QWidget* buildCommentsPage();
    void buildBottomBar(QBoxLayout* layout);
    void registerCaptions();
    void showEndOfYearNotice();

    // The start panel: one button per kind of document, and the reprint.
    void SpeedButton1Click(int tag);
    // Every data control of the form on or off (the lines grid keeps its state).
    void setFieldsEnabled(bool on);
    // The ship-to group, the date row and the lines grid on or off; the totals shown or hidden.
    void setDocumentPanels(bool on);
    void Cancel_btnClick();
    void connectEvents();
    bool isOpenDocument() const { return documentOpen_; }
    bool takesFocusWithoutChecks(const QWidget* widget) const;

    // The client (Tmz42_frmClient.cpp).
    void Client_codeEnter();
    void Client_codeExit();
    void Search_btnClick();
    void DBGrid2CellClick();
    void DBGrid2DblClick();
    // The client the client table stands on becomes the document's: its defaults fill the header
    // when it is another client than the current one; `dated` also dates the document today.
    void chooseClient(bool dated);
    void clientChosen();
    void showClientTexts(bool shown);
    void fillSalesreps();
    void fillTerms();
    void recomputeDueDate();
    // Why a date field cannot be taken as it stands: a text that is no date, or no date at all in
    // the document's date; nothing when it can.
    std::optional<QString> dateRefusal(const kit::TTamborelMaskEdit* edit) const;
    // Leaving a date field: a refused text brings the focus back and is told once.
    void dateExit(kit::TTamborelMaskEdit* edit);
    // Every date field checked before a save: the first refused one is told and takes the focus.
    bool datesAccepted();
    std::optional<int> termsDays(int terms);
    void shipToPostalCodeExit();

    // The lines (Tmz42_frmLines.cpp).
    void configureLinesGrid();
    bool DBGrid3KeyDown(QKeyEvent* key);
    // A new line at the end of the grid, unless the last one is still blank; the grid goes to it.
    void newLine();
    int linesColumn(const char* field) const;
    void DBGrid3EditButtonClick();
    void DBGrid1DblClick();
    void Changecost1Click();
    void showTotals();
    void tell(l10n::Text message);

    // An order or quote loaded into the document (Tmz42_frmLoad.cpp).
    void Order_noEnter();
    void Order_noExit();
    void BitBtn1Click();
    // The kind of document to load from: asks, for an order, whether from orders or quotes.
    std::string sourceType();
    void loadTyped();
    void LoadDocument(const StoredDocument& source, const std::string& type);
    // Holds the loaded document's header until the new document is saved or abandoned.
    void holdSource(const std::string& type, const std::string& number);
    void releaseSource();
    void showHeader(const DocumentHeader& header);
    // Abandons the document being typed: the loaded document's hold goes, the work table empties.
    void abandonDocument();

    // Accept and the reprint (Tmz42_frmAccept.cpp).
    void Accept_btnClick();
    void printSaved(int type, const QString& number);
    void showReprintDialog();

    Tmz42_dm& dm_;
    kit::HeaderLines entry_;
    std::unique_ptr<LineEntry> lines_;
    std::string documentType_; // "1" invoice, "2" order, "3" quote, "4" reprint
    QString periodText_;
    bool documentOpen_ = false;
    std::string currentClient_; // whose defaults were copied last
    bool clientEntered_ = false;
    bool orderEntered_ = false;
    bool loaded_ = false;
    bool newNumber_ = true;
    bool orderFromQuote_ = false;
    std::string sourceType_; // chosen once per document
    std::string sourceNumber_;
    std::unique_ptr<db::Dataset> heldSource_;
    DocumentHeader header_; // the fields of the header that the form shows nowhere

    QTabWidget* PageControl1 = nullptr;
    QFrame* Panel1 = nullptr;
    std::array<QToolButton*, 4> startButtons_{};
    QGroupBox* clientGroup_ = nullptr;
    kit::TTamborelMaskEdit* Client_code = nullptr;
    QToolButton* Search_btn = nullptr;
    std::array<QLabel*, 5> clientTexts_{};
    kit::TTamborelMaskEdit* Order_no = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QGroupBox* shipToGroup_ = nullptr;
    std::array<kit::TTamborelMaskEdit*, 8> shipTo_{};
    QWidget* dateRow_ = nullptr;
    kit::TTamborelMaskEdit* Fahdr_date = nullptr;
    kit::TTamborelMaskEdit* Fahdr_du_date = nullptr;
    kit::TTamborelMaskEdit* Fahdr_po = nullptr;
    QComboBox* Fahdr_slsm = nullptr;
    QComboBox* Fahdr_terms = nullptr;
    kit::TTamborelMaskEdit* Fahdr_ship_via = nullptr;
    kit::TTamborelDBGrid* DBGrid3 = nullptr;
    std::array<QLabel*, 4> totalLabels_{};
    std::array<QLineEdit*, 4> totals_{};
    kit::TTamborelMaskEdit* Fahdr_date_shp = nullptr;
    QPlainTextEdit* Fahdr_memo = nullptr;
    kit::TTamborelDBGrid* DBGrid1 = nullptr;
    kit::TTamborelDBGrid* DBGrid2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QPushButton* Accept_btn = nullptr;
    QPushButton* Cancel_btn = nullptr;
};

} // namespace tamdesk::inv
