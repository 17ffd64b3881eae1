// The floor of the headless tool's show: what any program must do to show a
// file, with nothing of the tool's own. Opens each file as the tool's read does
// (for reading only, non-blocking, then fstat for a regular file), reads it, and
// writes its bytes as hex through a lookup table, in one buffered write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    std::array<std::array<char, 2>, 256> hex{};
    const char digits[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b)
        hex[static_cast<std::size_t>(b)] = {digits[b >> 4], digits[b & 15]};
    std::string out;
    std::vector<unsigned char> bytes;
    for (int i = 1; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
            return 1;
        bytes.resize(static_cast<std::size_t>(status.st_size));
        const ssize_t got = ::read(fd, bytes.data(), bytes.size());
        ::close(fd);
        if (got < 0)
            return 1;
        for (ssize_t k = 0; k < got; ++k)
            out.append(hex[bytes[static_cast<std::size_t>(k)]].data(), 2);
        out += '\n';
    }
    return ::write(1, out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 1;
}
