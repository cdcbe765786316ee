#pragma once
// The purge of orders and quotes: the type chosen in the radio group, the list of its documents
// with the one shown in full, and the number to delete, which follows the document shown. Delete
// removes the document of that type and number exactly as typed, with its lines, or nothing, and
// says nothing either way; the list then stands on the next document, so a second press deletes it.
#include "kit/ModuleForm.h"

#include "inv/documents/DocumentRecords.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace tamdesk::kit {
class TTamborelDBGrid;
class TTamborelDBEdit;
class TTamborelMaskEdit;
}

namespace tamdesk::inv {

class Tmz47_dm;

class Tmz47_frm : public kit::TModuleForm {
public:
    Tmz47_frm(kit::ModuleInstance& module, Tmz47_dm& dm);

protected:
    void activateModule() override;

private:
    DocumentType chosenType() const;
    void RadioGroup1Click();
    void Delete_btnClick();
    void showNumber();
    void exitClick();

    QWidget* buildDisplay();
    kit::TTamborelDBEdit* displayEdit(const char* name, bool client, const char* field);

    Tmz47_dm& dm_;
    QRadioButton* order_;
    QRadioButton* quote_;
    kit::TTamborelMaskEdit* Order_no;
    QPushButton* Delete_btn;
    kit::TTamborelDBGrid* DBGrid1;
    QLabel* tax1Label_;
    QLabel* tax2Label_;
};

} // namespace tamdesk::inv
