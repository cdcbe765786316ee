#pragma once
// TChange_account: the sales account of the current line, typed or chosen from the chart's list.
// The number is stored as typed: the save checks the accounts of the whole document.
#include "kit/core/LinkSection.h"

#include <QDialog>

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::inv {

class TChange_account : public QDialog {
public:
    // `lines` stands on the line whose account changes.
    TChange_account(db::Dataset& lines, const kit::TLinkSection& link, QWidget* parent);

private:
    void Search_btnClick();
    void Button1Click();
    void store(std::int64_t account);

    db::Dataset& lines_;
    const kit::TLinkSection& link_;
    kit::TTamborelMaskEdit* Edit1 = nullptr;
};

} // namespace tamdesk::inv
