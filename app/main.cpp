// Program entry: the command line (before any display is opened), the
// application, the connection (not yet open), then the login window, which
// is the main window; then the event loop.
#include "app/commandline.h"
#include "app/startup.h"
#include "data/connection.h"
#include "shell/loginwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    const varnelo::ClientCommandLine commandLine = varnelo::readClientCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    QApplication app(argc, argv);
    varnelo::initialiseApplication(app, commandLine.options.configFile);
    varnelo::Connection::instance();
    varnelo::LoginWindow login;
    login.show();
    return app.exec();
}
