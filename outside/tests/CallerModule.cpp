// A module library standing for the modules that call a lookup: its form holds an account edit,
// preset from Link_parameter, and a search button that calls GlGetAccount and writes a result
// other than 0 into the edit as decimal text.
#include "kit/core/ModuleMarks.h"
#include "outside/rnquiv/rnquiv.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAMDESK_MODULE_MARKS("lkcaller")

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    QDialog form;
    form.setObjectName("CallerForm");
    auto* edit = new QLineEdit(QString::fromStdString(link.Link_parameter));
    edit->setObjectName("Account_edit");
    auto* search = new QPushButton("Search");
    search->setObjectName("Search_btn");
    QObject::connect(search, &QPushButton::clicked, &form, [&link, edit] {
        const int account = GlGetAccount(link);
        if (account != 0)
            edit->setText(QString::number(account));
    });
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(edit);
    layout->addWidget(search);
    form.exec();
    return -1;
}
