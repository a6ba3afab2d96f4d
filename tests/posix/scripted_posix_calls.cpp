/*
 * Stands between the console code and the system calls: a wrapper first asks turn_of whether a
 * scripted entry acts on this call, and otherwise passes its arguments to the real one. Tests fill
 * the script beforehand. The script and the log of calls made are shared by the whole process, so
 * a test resets them before it scripts or counts, or leftovers from an earlier test would shift
 * its turns. Nothing here locks them.
 */
#include "scripted_posix_calls.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>

#include "console/posix/posix_calls.h"

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

struct scripted {
    posix_call call;
    int remaining;      // calls of this kind until it acts: 1 is the next
    int error;          // 0: a short write; stop_report: a waitid's report of a stop
    std::size_t bytes;  // of a short write
};

// Negative, so it equals neither the 0 of a short write nor an errno value, which is positive.
constexpr int stop_report = -1;

std::vector<scripted> script;
std::vector<posix_call> made;

// The failure scripted for this call, if it is its turn. Counts every call.
const scripted* turn_of(posix_call call) {
    made.push_back(call);
    const scripted* acting = nullptr;
    // No early exit: each pending entry for this call counts down, even when another acts. Reads
    // scripted as nth 2 and nth 1 therefore fail the first and second read, and the third is real.
    // If two entries fall due together, the one scripted later acts.
    for (scripted& entry : script) {
        if (entry.call != call || entry.remaining <= 0) continue;
        if (--entry.remaining == 0) acting = &entry;
    }
    return acting;
}

}  // namespace

void script_failure(posix_call call, int nth, int error) { script.push_back({call, nth, error, 0}); }

void script_short_write(int nth, std::size_t bytes) { script.push_back({posix_call::write, nth, 0, bytes}); }

void script_stop_report(int nth) { script.push_back({posix_call::waitid, nth, stop_report, 0}); }

void reset_script() {
    script.clear();
    made.clear();
}

std::vector<posix_call> calls_made() { return made; }

int count_of_calls(posix_call call) { return static_cast<int>(std::count(made.begin(), made.end(), call)); }

std::string call_name(posix_call call) {
    // Indexed by the enumerator's value, so the order must match posix_call: ppoll is 3, the
    // fourth name.
    constexpr const char* names[] = {"read", "write", "poll", "ppoll", "posix_spawnp", "waitid", "waitpid"};
    return names[static_cast<int>(call)];
}

ssize_t call_read(int fd, void* buffer, std::size_t count, std::size_t buffer_size) {
    if (const scripted* failure = turn_of(posix_call::read)) {
        errno = failure->error;
        return -1;
    }
    if (count > buffer_size) std::abort();  // as the checked read of the program does
    return ::read(fd, buffer, count);
}

ssize_t call_write(int fd, const void* data, std::size_t count) {
    if (const scripted* failure = turn_of(posix_call::write)) {
        // Really writes the shortened part, so the reader sees it: "hello" with bytes 2 sends "he"
        // and returns 2.
        if (failure->error == 0) return ::write(fd, data, std::min(count, failure->bytes));
        errno = failure->error;
        return -1;
    }
    return ::write(fd, data, count);
}

int call_poll(pollfd* descriptors, nfds_t count, int timeout_ms) {
    if (const scripted* failure = turn_of(posix_call::poll)) {
        errno = failure->error;
        return -1;
    }
    return ::poll(descriptors, count, timeout_ms);
}

int call_ppoll(int fd, const sigset_t& mask) {
    if (const scripted* failure = turn_of(posix_call::ppoll)) {
        errno = failure->error;
        return -1;
    }
    pollfd ready{fd, POLLIN, 0};
    // The null timeout waits without limit; the mask replaces the thread's signal mask only during
    // the wait.
    return ::ppoll(&ready, 1, nullptr, &mask);
}

int call_posix_spawnp(pid_t& child, const char* file, const posix_spawnattr_t& attributes, char* const* argv) {
    // posix_spawnp returns its error number instead of setting errno; child stays unassigned.
    if (const scripted* failure = turn_of(posix_call::posix_spawnp)) return failure->error;
    return ::posix_spawnp(&child, file, nullptr, &attributes, argv, environ);
}

int call_waitid(pid_t child, siginfo_t& ended, int options) {
    if (const scripted* failure = turn_of(posix_call::waitid)) {
        if (failure->error == stop_report) {
            // The child itself is not stopped or waited for; only the report is made up, so a
            // later real waitid can still see its end.
            ended = {};
            ended.si_pid = child;
            ended.si_signo = SIGCHLD;
            ended.si_code = CLD_STOPPED;
            ended.si_status = SIGSTOP;
            return 0;
        }
        errno = failure->error;
        return -1;
    }
    return ::waitid(P_PID, static_cast<id_t>(child), &ended, options);
}

pid_t call_waitpid(pid_t child, int& status, int options) {
    if (const scripted* failure = turn_of(posix_call::waitpid)) {
        errno = failure->error;
        return -1;
    }
    return ::waitpid(child, &status, options);
}
