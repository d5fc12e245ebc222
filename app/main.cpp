// Program entry: the application, the connection (not yet open), then
// the login window, which is the main window; then the event loop.
#include "data/connection.h"
#include "shell/loginwindow.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    varnelo::initialiseApplication(app);
    varnelo::Connection::instance();
    varnelo::LoginWindow login;
    login.show();
    return app.exec();
}
