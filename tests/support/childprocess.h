#pragma once

// Runs a piece of a test in a child process of its own, where limits and a
// lesser user can apply without touching the test process: a file size limit
// (as on a full disk), the user "nobody" (CI runs as root, which ignores
// permissions; only root can change users, see SKIP_UNLESS_ROOT) and a time
// limit, so that a call that would block for ever fails the case instead of
// hanging the suite.

#include <QTest>

#include <functional>
#include <optional>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildSetup {
    std::optional<rlim_t> maxFileBytes; // RLIMIT_FSIZE; SIGXFSZ is ignored
    bool asNobody = false;              // nobody:nogroup, no supplementary groups
    unsigned timeoutSeconds = 20;
};

// Only root can change to the user "nobody": a case that runs part of itself
// as nobody skips, saying why, when the suite runs as anyone else. CI runs it
// as root.
#define SKIP_UNLESS_ROOT()                                                                         \
    do {                                                                                           \
        if (::geteuid() != 0)                                                                      \
            QSKIP("needs root: part of this case runs as the user nobody, and only root can "      \
                  "change to that user");                                                          \
    } while (false)

inline uid_t NobodyUid() {
    const passwd* entry = getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

inline gid_t NogroupGid() {
    const group* entry = getgrnam("nogroup");
    return entry ? entry->gr_gid : 65534;
}

// The child's exit status from `body`; -1 when it did not end by itself
// (a signal, the time limit) and -2 when the set-up failed.
inline int RunInChild(const std::function<int()>& body, const ChildSetup& setup = {}) {
    const pid_t pid = fork();
    if (pid < 0)
        return -2;
    if (pid == 0) {
        alarm(setup.timeoutSeconds);
        if (setup.asNobody) {
            if (setgroups(0, nullptr) != 0 || setgid(NogroupGid()) != 0 ||
                setuid(NobodyUid()) != 0) {
                dprintf(STDERR_FILENO, "RunInChild: cannot become the user nobody: %s%s\n",
                        std::strerror(errno), geteuid() != 0 ? " (only root can)" : "");
                _exit(254);
            }
        }
        if (setup.maxFileBytes) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*setup.maxFileBytes, *setup.maxFileBytes};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                dprintf(STDERR_FILENO, "RunInChild: cannot set the file size limit: %s\n",
                        std::strerror(errno));
                _exit(254);
            }
        }
        _exit(body());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (!WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 254 ? -2 : WEXITSTATUS(status);
}

// In a child: gives it a mount namespace of its own in which /dev/urandom
// reads as /dev/null, as when the system's random source is unavailable.
// False where namespaces are not allowed (the caller skips).
inline bool HideRandomSourceInThisChild() {
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("/dev/null", "/dev/urandom", nullptr, MS_BIND, nullptr) == 0;
}
