#pragma once
// Asks which option a new desktop shortcut starts: the visible option names, and beside them the
// codes of the options the user may start.
#include "ShortcutOptions.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace tamdesk::launcher::desktop {

class TShortcutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TShortcutDlg(QWidget* parent = nullptr);

    void setOptions(std::vector<ShortcutOption> options);
    const std::vector<ShortcutOption>& options() const { return options_; }
    // The chosen line, or -1.
    int chosen() const;
    void choose(int line);

private:
    void recaption();

    std::vector<ShortcutOption> options_;
    QLabel* label_;
    QListWidget* names_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tamdesk::launcher::desktop
