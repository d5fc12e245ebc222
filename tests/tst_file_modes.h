#pragma once
// For suites that start a program on files made read-only: run as root, the
// program would write them anyway (root passes over a file's mode). The
// program is started without the two capabilities that let it, so the
// modes hold for it as for any other user. Nothing changes for a non-root run.
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vt {

// In the started program's process, between fork and exec
// (vt::ProgramStart::inChild).
inline void dropFileModeOverride()
{
    if (geteuid() != 0)
        return;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
        prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_LOWER, capability, 0, 0);
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].inheritable &= ~mask;
    syscall(SYS_capset, &header, data);
}

}  // namespace vt
