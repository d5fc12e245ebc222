/*
 * Starts a new password dialog only while the tracked pointer is null.
 */
#include "shell/dialogguard.h"

#include "shell/navigation.h"

namespace varnelo {

void DialogGuard::open()
{
    if (m_dialog)
        return;
    m_dialog = openWindow(WindowKind::ChangePassword, true);
}

}  // namespace varnelo
