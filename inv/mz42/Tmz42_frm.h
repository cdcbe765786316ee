#pragma once
// Tmz42_frm: where invoices, orders and quotes are typed. A start panel chooses the kind of
// document; the client's defaults fill the header; the lines grid shows the private work table;
// the totals follow the lines. The header stays in the form and the lines in the work table until
// Accept: nothing is written to the company's documents while the user types.
// The form builds and captions its controls, keeps the start panel and the form's keys, and wires
// the parts of the entry: the client, the dates, the header fields, the lines grid, the totals, the
// loading of an order or quote and the acceptance, each in its own class.
#include "DocumentInProgress.h"
#include "LineEntry.h"

#include "kit/HeaderLinesForm.h"
#include "kit/ModuleForm.h"

#include <QString>

#include <array>
#include <memory>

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

namespace tamdesk::kit {
class TTamborelDBGrid;
class TTamborelMaskEdit;
} // namespace tamdesk::kit

namespace tamdesk::inv {

class ClientChoice;
class DocumentAcceptance;
class DocumentLoading;
class HeaderDates;
class HeaderFields;
class LinesGrid;
class Tmz42_dm;
class TotalsRow;

class Tmz42_frm : public kit::TModuleForm {
public:
    Tmz42_frm(kit::ModuleInstance& module, Tmz42_dm& dm);
    ~Tmz42_frm() override;

    // A fresh document of the kind chosen last, on the first tab, no client yet.
    void StartNewDocument();
    // The form back to its start panel, every field empty.
    void ClearEntryForm();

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
    // The columns of the three grids and their events (Tmz42_frmLines.cpp).
    void configureLinesGrid();
    void makeParts();
    void connectEvents();
    void showEndOfYearNotice();

    // The start panel: one button per kind of document, and the reprint.
    void SpeedButton1Click(int tag);
    // Every data control of the form on or off (the lines grid keeps its state).
    void setFieldsEnabled(bool on);
    // The ship-to group, the date row and the lines grid on or off; the totals shown or hidden.
    void setDocumentPanels(bool on);
    void Cancel_btnClick();
    // Abandons the document being typed: the loaded document's hold goes, the work table empties.
    void abandonDocument();

    Tmz42_dm& dm_;
    kit::HeaderLines entry_;
    QString periodText_;
    DocumentInProgress document_;
    std::unique_ptr<LineEntry> lines_;
    std::unique_ptr<TotalsRow> totalsRow_;
    std::unique_ptr<HeaderDates> dates_;
    std::unique_ptr<HeaderFields> headerFields_;
    std::unique_ptr<ClientChoice> client_;
    std::unique_ptr<LinesGrid> grid_;
    std::unique_ptr<DocumentLoading> loading_;
    std::unique_ptr<DocumentAcceptance> acceptance_;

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
