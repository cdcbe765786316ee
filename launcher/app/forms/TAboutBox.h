#pragma once
// The about box: the program's name and version.
#include <QDialog>

namespace tamdesk::launcher {

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace tamdesk::launcher
