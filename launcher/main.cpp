// The program people start. Until the launcher's own forms exist, it says so in a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Tamdesk: the launcher is not built yet. / Le lanceur n'est pas encore construit."));
    window.setObjectName(QStringLiteral("PendingLauncher"));
    window.setMargin(40);
    window.show();
    return app.exec();
}
