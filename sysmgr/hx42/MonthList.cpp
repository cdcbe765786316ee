/*
 * Builds a dialog listing the current language's month names with the row of the trimmed `shown`
 * selected, or the first row when it names no month, since indexOf then gives -1. Accept, also
 * reached by a double click, stores the selected item's text before closing; a rejected dialog
 * leaves picked_ empty.
 */
#include "MonthList.h"
#include "MonthNames.h"

#include "kit/FormParts.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tamdesk::sysmgr {

MonthList::MonthList(const QString& shown, QWidget* parent) : QDialog(parent)
{
    setObjectName("MonthList");
    setWindowTitle(l10n::text("Month", "Mois"));
    auto* layout = new QVBoxLayout(this);
    months_ = new QListWidget;
    months_->setObjectName("Months_list");
    const QStringList names = monthNames(l10n::currentLanguage());
    months_->addItems(names);
    months_->setCurrentRow(std::max(0, int(names.indexOf(shown.trimmed()))));
    layout->addWidget(months_);
    kit::addOkCancelRow(layout, this);
    connect(months_, &QListWidget::itemDoubleClicked, this, &MonthList::accept);
    months_->setFocus();
}

void MonthList::accept()
{
    if (QListWidgetItem* month = months_->currentItem())
        picked_ = month->text();
    QDialog::accept();
}

} // namespace tamdesk::sysmgr
