// Program entry: the application, the data module (not yet connected), then
// the login window, which is the main window; then the event loop.
#include "data/MyData.h"
#include "shell/MyLogin.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    varnelo::initialiseApplication(app);
    varnelo::TDataModule1::instance();
    varnelo::Tlogin login;
    login.show();
    return app.exec();
}
