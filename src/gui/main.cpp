#include <QApplication>
#include <QMainWindow>

// Starts the program: the window comes with the application shell.
int main(int argc, char* argv[])
{
    Q_INIT_RESOURCE(halvor_quintet);
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("HalvorQuintet");
    window.show();
    return application.exec();
}
