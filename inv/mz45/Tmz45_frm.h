#pragma once
// Tmz45_frm: the registers browse. A check box chooses the current register or the history; each
// has its list of documents, the information of the document chosen (client, shipping, comments,
// summary) and its lines. Nothing is written.
#include "kit/ModuleForm.h"

#include <utility>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QFormLayout;
class QTabWidget;

namespace tamdesk::db {
class DataSource;
}

namespace tamdesk::kit {
class TTamborelDBGrid;
}

namespace tamdesk::inv {

struct RegisterData;
class Tmz45_dm;

class Tmz45_frm : public kit::TModuleForm {
public:
    Tmz45_frm(kit::ModuleInstance& module, Tmz45_dm& dm);

protected:
    void activateModule() override;
    void activationDone() override;

private:
    // One register's three pages, added to the page control; returns its list grid.
    kit::TTamborelDBGrid* addRegisterPages(RegisterData& data, const char* listGrid, const char* lineGrid,
                                           const char* informationPages);
    QWidget* informationPage(RegisterData& data, const char* name);
    QWidget* clientPage(RegisterData& data);
    QWidget* shippingPage(RegisterData& data);
    QWidget* commentsPage(RegisterData& data);
    QWidget* summaryPage(RegisterData& data);
    void addField(QFormLayout* fields, db::DataSource* source, const char* field, l10n::Text label);
    void addButtonBar(QBoxLayout* layout);

    void CheckBox1Click();
    void PageControl1Change(int page);
    void Exit_btnClick();

    Tmz45_dm& dm_;
    QCheckBox* CheckBox1;
    QTabWidget* PageControl1;
    kit::TTamborelDBGrid* DBGrid1; // the current documents
    kit::TTamborelDBGrid* DBGrid3; // the history's documents
    // The tax captions of both summaries, which the international wording replaces, with the
    // number of their tax.
    std::vector<std::pair<QWidget*, int>> taxLabels_;
};

} // namespace tamdesk::inv
