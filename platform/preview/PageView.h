#pragma once
// A widget that paints one page of the page model on white paper at a zoom.
#include "report/PageModel.h"

#include <QWidget>

namespace tamdesk::report {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPage(Page page);
    const Page& page() const { return page_; }
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Page page_;
    double zoom_ = 1.0;
};

} // namespace tamdesk::report
