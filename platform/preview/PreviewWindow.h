#pragma once
// The preview window: shows the spooled pages of a run one at a time, with page navigation, zoom,
// "Page x of y" and a Print button that prints the very pages shown.
#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QPushButton;

namespace tamdesk::report {

class PageSpool;
class PageView;

class PreviewWindow : public QDialog {
public:
    PreviewWindow(PageSpool& spool, const QString& title, std::function<void()> print,
                  QWidget* parent = nullptr);

    int currentPage() const { return current_; }
    // Design units to screen pixels at 96 per inch: 1.0 is actual size.
    double zoom() const;
    void showPage(int number);

private:
    void applyZoom();
    void updateControls();

    PageSpool& spool_;
    std::function<void()> print_;
    int current_ = 0;
    PageView* view_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QToolButton* first_;
    QToolButton* prior_;
    QToolButton* next_;
    QToolButton* last_;
    QPushButton* printButton_;
};

} // namespace tamdesk::report
