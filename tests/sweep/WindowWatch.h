#pragma once
// The module's own window once its modal loop runs: `act` is called with it, then the window is
// left by its Exit button when still open. A dialog the sweep did not ask for (a list, a question
// window) is closed as it shows and named; a list the sweep asked to pick from is picked from.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tamdesk::test {

class WindowWatch : public QObject {
public:
    explicit WindowWatch(std::function<void(QWidget*)> act);
    ~WindowWatch() override;

    // The dialogs that showed over the window, by name.
    std::vector<std::string> strays;
    // The next list that shows takes its current row, as Enter there does.
    bool pickNext = false;
    // The window stayed open after Exit and its close box.
    bool stuck = false;
    bool shown() const { return acted_; }
    QWidget* form() const { return form_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> act_;
    QPointer<QWidget> form_;
    QTimer stray_;
    bool acted_ = false;
};

} // namespace tamdesk::test
