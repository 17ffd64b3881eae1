/*
 * Runs a test body in a forked child and carries the text it returns back to the parent through a
 * pipe, putting a report in place of that text when the child dies of a signal or exits nonzero.
 * startChild forks at once and returns a closure that reads the pipe to its end, closes it and
 * reaps the child, so the child's work overlaps whatever the parent does before calling it;
 * inChild calls that closure straight away. writeAll and readAll retry a call cut short by EINTR
 * and stop without error on any other failure or at end of file.
 */
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <system_error>

namespace testsupport {

namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A short write only advances done, so the loop resends the rest until the whole text is
        // written.
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        done += static_cast<std::size_t>(wrote);
    }
}

std::string readAll(int fd) {
    std::string text;
    char chunk[512];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::string inChild(const std::function<std::string()>& body) {
    return startChild(body)();
}

std::function<std::string()> startChild(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        ::close(channel[0]);
        std::string outcome;
        try {
            outcome = body();
        } catch (const std::exception& error) {
            outcome = std::string("child threw: ") + error.what();
        }
        // A body that threw still reaches here and exits 0, so its "child threw:" text comes back
        // to the caller as an ordinary outcome.
        writeAll(channel[1], outcome);
        ::_exit(0);  // no atexit handlers: they belong to the parent's test run
    }
    ::close(channel[1]);
    return [child, from = channel[0]] {
        // The pipe is drained before waitpid, because a child whose text overfills the pipe blocks
        // in write and would never exit if the parent waited on it first.
        std::string outcome = readAll(from);
        ::close(from);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status))
            return "child died of signal " + std::to_string(WTERMSIG(status)) +
                   " after: " + outcome;
        if (WEXITSTATUS(status) != 0)
            return "child exited with " + std::to_string(WEXITSTATUS(status)) +
                   " after: " + outcome;
        return outcome;
    };
}

bool isSkip(const std::string& outcome) {
    // rfind from position 0 can only match at the start, so this is a prefix test on "skip: ".
    return outcome.rfind("skip: ", 0) == 0;
}

}  // namespace testsupport
