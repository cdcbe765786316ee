/*
 * Appends the context's company, user and file version to the three status-bar labels, after the
 * texts they already hold.
 */
#include "kit/StatusBar.h"

#include "kit/Version.h"

#include <QLabel>
#include <QStatusBar>

namespace tamdesk::kit {

void InitStatusBar(QStatusBar* statusBar, const TLinkSection& link)
{
    const QList<QLabel*> panels = statusBar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (panels.size() != 3)
        return;
    // With company 12 named North, a first label "Company: " becomes "Company: 12-North". A second
    // call appends the texts again.
    panels[0]->setText(panels[0]->text() + QString::fromStdString(link.Link_company) + "-"
                       + QString::fromStdString(link.Link_company_name));
    panels[1]->setText(panels[1]->text() + QString::fromStdString(link.Link_user));
    panels[2]->setText(panels[2]->text() + GetFileVersion());
}

} // namespace tamdesk::kit
