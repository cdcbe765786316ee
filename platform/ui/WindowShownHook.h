#pragma once
// Runs code when a window of a given object name is shown, once its modal loop (if any) has
// started: how a test acts inside a form whose exec() or entry point blocks.
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace tamdesk::ui {

class WindowShownHook : public QObject {
public:
    // Watches every window of the application from now until destroyed.
    WindowShownHook(QString objectName, std::function<void(QWidget* window)> action);
    ~WindowShownHook() override;

    int timesRun() const { return timesRun_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString objectName_;
    std::function<void(QWidget*)> action_;
    int timesRun_ = 0;
};

} // namespace tamdesk::ui
