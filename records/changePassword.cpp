/*
 * Gives a bare dialog its object name and window title.
 */
#include "records/changePassword.h"

namespace varnelo {

TForm3::TForm3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("修改密码"));
}

}  // namespace varnelo
