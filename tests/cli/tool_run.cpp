/*
 * Runs the tool in a forked child with standard input, output and error each on its own pipe, then
 * returns what it printed and how it ended. runTool makes the three pipes and forks. The child
 * moves the pipe ends onto descriptors 0 to 2, changes folder, calls the inChild hook and execs
 * the program. The parent closes the child's ends, calls whileRunning, lets exchange write the
 * input and drain both outputs until they close, and only then waits for the child.
 */
#include "tool_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace clitest {

namespace {

// Both ends start at -1, which poll ignores and which marks an end as closed.
struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe makePipe() {
    int fds[2];
    // With O_CLOEXEC the child's original pipe descriptors close at exec, and only the dup2 copies
    // on 0 to 2 survive. A stray write end left open in the tool would keep the parent's reads
    // from ever seeing end of file.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    return {fds[0], fds[1]};
}

[[noreturn]] void startInChild(const ToolStart& start, const Pipe& in, const Pipe& out,
                               const Pipe& err) {
    ::dup2(in.read, 0);
    ::dup2(out.write, 1);
    ::dup2(err.write, 2);
    // A failed chdir exits with 127, the same status as a failed execv, so the test sees status
    // 127 rather than a run in the wrong folder.
    if (!start.folder.empty() && ::chdir(start.folder.c_str()) != 0)
        ::_exit(127);
    if (start.inChild)
        start.inChild();
    // execv takes non-const char pointers, so argv points into local copies of the program path
    // and arguments. The program path is argv[0], and the list ends with nullptr.
    std::vector<char*> argv;
    std::string program = start.program;
    argv.push_back(program.data());
    std::vector<std::string> arguments = start.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// Feeds the input and drains both outputs at once, so no pipe fills up.
void exchange(const std::string& input, int in, int out, int err, ToolRun& run) {
    std::size_t written = 0;
    // Slots 0 and 1 are the two outputs, and the loop at the end appends by that index: 0 to out,
    // 1 to err. Slot 2 is the input.
    std::array<pollfd, 3> fds{{{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}}};
    // With no input the write end closes at once, so the tool reads end of file immediately
    // instead of blocking.
    if (input.empty()) {
        ::close(in);
        fds[2].fd = -1;
    }
    // The loop ends only when both outputs have closed. The input may close earlier, and its slot
    // is then skipped because its fd is -1.
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            throw std::runtime_error("poll failed");
        if (fds[2].fd >= 0 && fds[2].revents) {
            const ssize_t n = ::write(in, input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // Because SIGPIPE is ignored, a tool that stops reading makes write fail here rather
            // than killing the test. Feeding then stops and the outputs are still drained.
            if (n < 0 || written == input.size()) {
                ::close(in);
                fds[2].fd = -1;
            }
        }
        for (std::size_t i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            // A read of 0 is end of file and a negative result an error. Either one closes that
            // output and drops it from the poll set.
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
            } else {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
}

}  // namespace

ToolRun runTool(const ToolStart& start) {
    const Pipe in = makePipe();
    const Pipe out = makePipe();
    const Pipe err = makePipe();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0)
        startInChild(start, in, out, err);
    ::close(in.read);
    ::close(out.write);
    ::close(err.write);
    // A program that ends before reading all its input must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (start.whileRunning)
        start.whileRunning(pid);
    ToolRun run;
    exchange(start.input, in.write, out.read, err.read, run);
    int status = 0;
    // waitpid is retried while a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // When a signal ended the child, status keeps its default of -1 and signal holds the signal
    // number.
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

}  // namespace clitest
