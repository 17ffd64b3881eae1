// The tool's entry on POSIX systems: the signals it must survive, standard
// descriptors that cannot be mistaken for a file it opens, and standard output
// through a buffer that remembers why a write failed.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "cli/tool.h"

namespace {

// A closed standard descriptor would be the number of the next file opened,
// and the report would be written into the character. It is held by
// /dev/null opened the wrong way round, so that using it fails as it would have.
bool reserve(int fd, int wrongWay) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
        return false;
    const int null = ::open("/dev/null", wrongWay | O_CLOEXEC);
    if (null != fd && null != -1) {
        ::dup2(null, fd);
        ::close(null);
    }
    return true;
}

class OutputBuffer final : public std::streambuf {
  public:
    explicit OutputBuffer(bool closed) : error_(closed ? EBADF : 0) {
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    int error() const { return error_; }

  protected:
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

  private:
    bool drain() {
        const char* at = pbase();
        while (error_ == 0 && at < pptr()) {
            const ssize_t put = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(pptr() - at));
            if (put > 0)
                at += put;
            else if (put == 0)
                error_ = EIO;
            else if (errno != EINTR)
                error_ = errno;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return error_ == 0;
    }

    char buffer_[65536];
    int error_;
};

}  // namespace

int main(int argc, char* argv[]) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the save (112), never kills it
    std::signal(SIGIO, SIG_IGN);    // a broken lease is seen by the save; its signal must not kill
    std::signal(SIGPIPE, SIG_IGN);  // a reader gone is reported (or, for a read, ends it quietly)
    reserve(STDIN_FILENO, O_WRONLY);
    const bool outClosed = reserve(STDOUT_FILENO, O_RDONLY);
    reserve(STDERR_FILENO, O_RDONLY);
    std::ios::sync_with_stdio(false);
    OutputBuffer buffer(outClosed);
    std::ostream out(&buffer);
    const cli::OutputFailure failure = [&] {
        return cli::OutputProblem{buffer.error() == EPIPE, buffer.error() == EBADF
                                                               ? "it is closed"
                                                               : std::strerror(buffer.error())};
    };
    return cli::runTool(argc, argv, {std::cin, out, std::cerr, failure});
}
