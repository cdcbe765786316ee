#pragma once
// Tmz42_doc_frm: reprints a saved invoice, order or quote. The user chooses the type, types the
// number or picks it from the list of the type's documents (list button, F2), and Ok prints it with
// the entry form's number of copies; a number not on file leaves the dialog open, saying nothing.
#include "DocumentPrint.h"

#include "kit/core/LinkSection.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tamdesk::report {
class PrintDialogs;
}

namespace tamdesk::docprint {

class Tmz42_doc_frm : public QDialog {
public:
    // `link` is the module's context, for the document list.
    Tmz42_doc_frm(const PrintPlace& place, kit::TLinkSection& link, report::PrintDialogs& dialogs, int copies,
                  QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Button1Click();  // Ok
    void Button2Click();  // Close
    void BitBtn1Click();  // the document list
    bool Reprint_document(const DocumentKey& document);
    int chosenType() const;

    PrintPlace place_;
    kit::TLinkSection& link_;
    report::PrintDialogs& dialogs_;
    int copies_;
    std::array<QRadioButton*, 3> types_{};
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

} // namespace tamdesk::docprint
