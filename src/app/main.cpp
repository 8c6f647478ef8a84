#include <QApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication::setOrganizationName("Korvane");
    QApplication::setApplicationName("korvane_pos");
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle("Korvane Cashier");
    window.setMinimumSize(960, 540);
    window.resize(1440, 810);
    if (auto* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    window.activateWindow();
    return app.exec();
}
