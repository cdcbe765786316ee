#pragma once
// Trnfo_frm: the maintenance of the company's financial statements. Each statement is a rich-text
// template whose field tags stand for amounts and whose page breaks separate its pages; the form
// edits the text with its fonts, adds and edits tags through the field dialog, and saves the tag
// definitions still standing in the text with the statement.
#include "kit/MaintenanceForm.h"

#include "WorkTags.h"

#include <optional>

class QComboBox;
class QPushButton;
class QToolButton;

namespace tamdesk::kit {
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::gl {

class StatementEditor;
class Trnfo_dm;

class Trnfo_frm : public kit::TMaintenanceForm {
public:
    Trnfo_frm(kit::ModuleInstance& module, Trnfo_dm& dm);

protected:
    void activateModule() override;
    void activationDone() override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;

private:
    QWidget* buildToolbar();
    bool editing() const;
    // The editing controls outside the data-entry ones: the font bar and the tag buttons.
    void setEditingControls(bool on);
    // The current statement's text, while browsing.
    void showCurrent();
    // The font bar shows the font, size, styles and centring at the caret.
    void updateToolbar();
    void beforePost();
    // Shows the field dialog for `row`; the accepted definition, or nothing.
    std::optional<TagRow> editDefinition(const TagRow& row);
    void Add_tagClick();
    void Edit_TagClick();
    void PageBreakClick();
    // Pastes the clipboard with each tag given a copy of its definition under a new number.
    void PasteFieldClick();
    // Previews the template's pages; an empty template previews nothing.
    void Prev_btnClick();
    void applyFontFamily(const QString& family);
    void applyFontSize(const QString& size);
    void applyStyle(QToolButton* button);
    void Center_textClick(bool centred);
    void CopyReportBtnClick();
    // "Copy report" works while browsing a statement.
    void setCopyState();
    void SearchBtnClick();
    void Exit_btnClick();

    Trnfo_dm& dm_;
    WorkTags work_;
    kit::TTamborelDBEdit* Edit_name;
    QPushButton* SearchBtn;
    QComboBox* FontCombo;
    QComboBox* SizeCombo;
    QToolButton* Bold_text;
    QToolButton* Italic_text;
    QToolButton* UnderLine_text;
    QToolButton* Center_text;
    QToolButton* Cut_btn;
    QToolButton* Copy_btn;
    QToolButton* Paste_btn;
    QPushButton* Add_tag;
    QPushButton* Edit_Tag;
    QPushButton* PageBreak;
    QPushButton* PasteField;
    QPushButton* Prev_btn;
    QPushButton* CopyReportBtn;
    QPushButton* SpeedButton1;
    StatementEditor* RichEdit1;
    kit::TDBNavigator* DBNavigator1;
    QPushButton* Exit_btn;
};

} // namespace tamdesk::gl
