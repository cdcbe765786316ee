#pragma once
// The two dialogs around the creation of a company. TUpdateForm asks to proceed. TCopy_data asks
// whether the new company gets the default data; either answer then runs the creation with the
// dialog's progress bar, and the dialog ends Accepted only when the company was made.
#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tamdesk::sysmgr {

class TUpdateForm : public QDialog {
public:
    explicit TUpdateForm(QWidget* parent = nullptr);
    void applyCaptions();

private:
    QPushButton* proceed_;
    QPushButton* cancel_;
};

class TCopy_data : public QDialog {
public:
    // Makes the company, with or without the default data, reporting progress from 0 to 100.
    using Creation = std::function<void(bool withDefaultData, const std::function<void(int)>& progress)>;

    explicit TCopy_data(QWidget* parent = nullptr);
    void applyCaptions();

    // Shows the dialog modally; true when the company was made.
    bool run(Creation creation);

private:
    void create(bool withDefaultData);

    QLabel* memo_;
    QProgressBar* progress_;
    QPushButton* ok_;
    QPushButton* cancel_;
    Creation creation_;
};

} // namespace tamdesk::sysmgr
