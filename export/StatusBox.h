#pragma once
// The progress window of an export: the steps done (product, headers, footers, data), the page
// being processed, progress within the page and within the report, and Abort, which asks for
// confirmation and then stops the export. Captions follow the current language.
//
// Object names: "StatusBox", "ProductCheck", "HeaderCheck", "FooterCheck", "BodyCheck", "Label1",
// "PageNumText", "PageProgress", "ReportProgress", "AbortButton".
#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tamdesk::exporting {

class StatusBox : public QDialog {
public:
    explicit StatusBox(QWidget* parent = nullptr);

    // Fired once the user confirmed Abort (the box has closed by then).
    std::function<void()> onAbort;

    // Clears the page number, unticks and enables every step, and empties both progress bars.
    void reset();

    QCheckBox* productCheck() const { return productCheck_; }
    QCheckBox* headerCheck() const { return headerCheck_; }
    QCheckBox* footerCheck() const { return footerCheck_; }
    QCheckBox* bodyCheck() const { return bodyCheck_; }
    QLabel* pageNumText() const { return pageNumText_; }
    QProgressBar* pageProgress() const { return pageProgress_; }
    QProgressBar* reportProgress() const { return reportProgress_; }

private:
    void recaption();
    void abortClicked();

    QCheckBox* productCheck_;
    QCheckBox* headerCheck_;
    QCheckBox* footerCheck_;
    QCheckBox* bodyCheck_;
    QLabel* pageLabel_;
    QLabel* pageNumText_;
    QProgressBar* pageProgress_;
    QProgressBar* reportProgress_;
    QPushButton* abortButton_;
};

} // namespace tamdesk::exporting
