#pragma once
// Trn58_frm: the maintenance of the user-defined list reports of one ledger: number, description,
// heading lines and orientation of a report, and its columns, picked from the ledger's field
// catalogue and pictured in three bands (headings, detail fields, totals).
#include "kit/MaintenanceForm.h"

#include "DesignerRules.h"

#include <vector>

class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBEdit;
class TTamborelDBGrid;
} // namespace tamdesk::kit

namespace tamdesk::gl {

class Trn58_dm;

class Trn58_frm : public kit::TMaintenanceForm {
    Q_OBJECT
public:
    Trn58_frm(kit::ModuleInstance& module, Trn58_dm& dm);

    void applyCaptions() override;

protected:
    void activateModule() override;
    QString helpFileName() const override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    void existingRecordShown() override;
    void keyExitDefaults() override;
    bool FormKeyDown(QKeyEvent* key) override;
    bool stopsOn(const QWidget* widget) const override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildBands();
    bool editing() const;
    // The catalogue and its button work only once the report's number is settled in edit or insert.
    void setCatalogueState();
    // Reads the current definition's columns and orientation and pictures them.
    void DisplayBandInfo();
    void DBGrid1DblClick();
    void DBRadioGroup1Change(bool toPortrait);
    void beforePost();
    void Search_btnClick();
    void Exit_btnClick();

    Trn58_dm& dm_;
    QString selector_;
    QTabWidget* pages_;
    kit::TTamborelDBEdit* Edit_account;
    QPushButton* Search_btn;
    kit::TTamborelDBEdit* Edit_desc;
    QGroupBox* GroupBox1;
    QGroupBox* DBRadioGroup1;
    QRadioButton* portraitButton_;
    QRadioButton* landscapeButton_;
    QPushButton* add_btn;
    kit::TTamborelDBGrid* DBGrid1;
    QFrame* QrBand1;
    QFrame* QrBand2;
    QFrame* Qrband3;
    kit::TDBNavigator* DBNavigator1;
    QPushButton* Exit_btn;
    std::vector<ReportColumn> columns_;
    bool numberLeft_ = false; // the number of the definition being inserted has been left once
};

} // namespace tamdesk::gl
