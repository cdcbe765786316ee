/*
 * Builds the preview dialog: a bar with first/prior/next/last buttons, a "Page x of y" label, the
 * zoom choices and Print/Close, above a scroll area that holds a PageView. Every page change goes
 * through showPage, which clamps the number, fetches the page from the spool, reapplies the zoom,
 * scrolls to the top and refreshes the label and buttons. applyZoom turns the zoom box's item data
 * into a factor and computes one for the two fit choices. The spool is held by reference, so it
 * must outlive the window.
 */
#include "preview/PreviewWindow.h"

#include "l10n/Text.h"
#include "report/PageSpool.h"
#include "preview/PageView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tamdesk::report {

namespace {
// Negative item data marks the two fit choices; percent entries hold positive factors such as 0.5,
// so the markers never clash with them.
constexpr double wholePage = -1;
constexpr double pageWidth = -2;

QToolButton* navigationButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    return button;
}
} // namespace

PreviewWindow::PreviewWindow(PageSpool& spool, const QString& title, std::function<void()> print,
                             QWidget* parent) :
    QDialog(parent), spool_(spool), print_(std::move(print))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(title);

    first_ = navigationButton("FirstPageButton", QStringLiteral("|<"), this);
    prior_ = navigationButton("PriorPageButton", QStringLiteral("<"), this);
    next_ = navigationButton("NextPageButton", QStringLiteral(">"), this);
    last_ = navigationButton("LastPageButton", QStringLiteral(">|"), this);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("ZoomBox"));
    zoomBox_->addItem(l10n::text("Whole page", "Page entière"), wholePage);
    zoomBox_->addItem(l10n::text("Page width", "Largeur de page"), pageWidth);
    for (int percent : {50, 75, 100, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    // Index 4 is "100 %", after the two fit entries and 50 and 75. The signal is not connected
    // yet, so no zoom is applied here; showPage(1) applies it.
    zoomBox_->setCurrentIndex(4);
    printButton_ = new QPushButton(l10n::text("Print", "Imprimer"), this);
    printButton_->setObjectName(QStringLiteral("PrintButton"));
    auto* closeButton = new QPushButton(l10n::text("Close", "Fermer"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    // Created without a parent: setWidget on the scroll area takes ownership of the view.
    view_ = new PageView;
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PageScroll"));
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{first_, prior_, pageLabel_, next_, last_, zoomBox_})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(printButton_);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    resize(900, 1000);

    connect(first_, &QToolButton::clicked, this, [this] { showPage(1); });
    // Prior and next can step past either end; showPage clamps the number back into range.
    connect(prior_, &QToolButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showPage(current_ + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { showPage(spool_.pageCount()); });
    connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { print_(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // current_ starts at 0, so this first call always differs from the page number and loads page
    // 1 when the spool has pages.
    showPage(1);
}

double PreviewWindow::zoom() const { return view_->zoom(); }

void PreviewWindow::showPage(int number)
{
    // Clamps to 1..max(1, count): with 3 pages, 4 becomes 3 and 0 becomes 1; an empty spool gives
    // 1 and loads nothing.
    number = std::clamp(number, 1, std::max(1, spool_.pageCount()));
    // Showing the page already shown skips fetching it from the spool again.
    if (spool_.pageCount() > 0 && number != current_)
        view_->setPage(spool_.page(number));
    current_ = number;
    applyZoom();
    // Every page change starts at the top of the new page.
    scroll_->verticalScrollBar()->setValue(0);
    updateControls();
}

void PreviewWindow::applyZoom()
{
    const double choice = zoomBox_->currentData().toDouble();
    // The page size in screen pixels at zoom 1.0, scaled by the same DPI factor PageView uses.
    const QSizeF page = view_->page().size * (logicalDpiX() / 96.0);
    // The room for a fitted page is the viewport less 4 pixels in each direction.
    const QSize room = scroll_->viewport()->size() - QSize(4, 4);
    double zoom = choice;
    // Whole page takes the smaller fit, so both width and height fit: room 800×900 with a page of
    // 816×1056 gives min(0.98, 0.85) = 0.85. For an empty page the negative marker stays and the
    // 0.1 floor below applies.
    if (choice == wholePage && !page.isEmpty())
        zoom = std::min(room.width() / page.width(), room.height() / page.height());
    else if (choice == pageWidth && !page.isEmpty())
        zoom = room.width() / page.width();
    // A floor of 0.1 keeps the view from shrinking to nothing or taking a negative zoom.
    view_->setZoom(std::max(zoom, 0.1));
}

void PreviewWindow::updateControls()
{
    const int count = spool_.pageCount();
    // With an empty spool this reads "Page 1 of 0", and next and last stay disabled because 1 < 0
    // is false.
    pageLabel_->setText(l10n::text("Page %1 of %2", "Page %1 de %2").arg(current_).arg(count));
    first_->setEnabled(current_ > 1);
    prior_->setEnabled(current_ > 1);
    next_->setEnabled(current_ < count);
    last_->setEnabled(current_ < count);
}

} // namespace tamdesk::report
