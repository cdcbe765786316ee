#pragma once
// The export dialog: the user picks a product (a word-processor or spreadsheet file format), either
// "Start target application" (the document opens in the desktop's application for its type,
// offered only when there is one) or a file name, a page range and, for a spreadsheet, the kinds
// of band to export. OK checks the choices, writes the document and closes with 1; the export's
// progress shows in the status box, whose Abort stops it at once and leaves no file.
//
// Object names: "ExportDialog", "Label1", "ProductCombo", "TargetAppButton", "AllButton",
// "FromLabel", "FromBox", "ToLabel", "ToBox", "BandGroupBox", "DetailCheck", "SubDetailCheck",
// "GroupFooterCheck", "SpaceCheck", "FileLabel", "FileNameEdit", "FileButton", "OkButton",
// "CancelButton", "HelpButton".
#include "export/Products.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamdesk::report {
class ReportDefinition;
}

namespace tamdesk::exporting {

class StatusBox;

class ExportDialog : public QDialog {
public:
    // `report` may be given later with setReport; `statusBox` may be null (no progress shown).
    ExportDialog(report::ReportDefinition* report, StatusBox* statusBox, QWidget* parent = nullptr,
                 const std::vector<Product>& productList = products());

    void setReport(report::ReportDefinition* report) { report_ = report; }

    // 0 when there is no product at all (the user is told so and the dialog is not shown); 1 after
    // a completed export; 2 after Cancel or an aborted export.
    int showModal();

    // The validation messages, in the current language.
    static QString nothingToExportMessage();
    static QString invalidFileNameMessage();
    static QString invalidPageNumberMessage();

protected:
    // Escape and the window's close button cancel as the Cancel button does.
    void reject() override;

private:
    void recaption();
    const Product& currentProduct() const;
    void productChanged();
    void updateFileExtension();
    void updateBandOptions();
    void updateTargetApplication();
    void browse();
    BandSet bandSet() const;
    QWidget* invalidControl() const;
    void okClicked();
    void startExporting();

    report::ReportDefinition* report_;
    StatusBox* statusBox_;
    std::vector<const Product*> offered_;
    const std::vector<Product>& productList_;

    QLabel* productLabel_;
    QComboBox* productCombo_;
    QCheckBox* targetAppButton_;
    QCheckBox* allButton_;
    QLabel* fromLabel_;
    QLineEdit* fromBox_;
    QLabel* toLabel_;
    QLineEdit* toBox_;
    QGroupBox* bandGroupBox_;
    QCheckBox* detailCheck_;
    QCheckBox* subDetailCheck_;
    QCheckBox* groupFooterCheck_;
    QCheckBox* spaceCheck_;
    QLabel* fileLabel_;
    QLineEdit* fileNameEdit_;
    QPushButton* fileButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QPushButton* helpButton_;
};

} // namespace tamdesk::exporting
