// The tool's entry on Windows: the arguments from UTF-16 to UTF-8, the standard
// streams in binary mode (text mode turns "\n" into "\r\n" and stops reading at
// Ctrl-Z), and on a console UTF-16 through WriteConsoleW, which shows every
// character whatever the console's code page.
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/tool.h"

namespace {

// An unpaired surrogate becomes U+FFFD, as WideCharToMultiByte does.
std::string utf8Of(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

// UTF-8 in, UTF-16 to the console; a character cut by a flush waits for the
// rest of its bytes.
class ConsoleBuffer final : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}
    ~ConsoleBuffer() override { writeComplete(); }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            pending_ += traits_type::to_char_type(c);
        return pending_.size() >= kChunk && !writeComplete() ? traits_type::eof()
                                                             : traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        pending_.append(bytes, static_cast<std::size_t>(count));
        return pending_.size() >= kChunk && !writeComplete() ? 0 : count;
    }
    int sync() override { return writeComplete() ? 0 : -1; }

  private:
    static constexpr std::size_t kChunk = 4096;

    // The length of `pending_` without a last character whose bytes are not
    // all there yet.
    std::size_t completeLength() const {
        std::size_t end = pending_.size();
        std::size_t continuation = 0;
        while (continuation < 3 && continuation < end &&
               (static_cast<unsigned char>(pending_[end - 1 - continuation]) & 0xC0) == 0x80)
            ++continuation;
        if (continuation == end)
            return end;
        const auto lead = static_cast<unsigned char>(pending_[end - 1 - continuation]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return length > continuation + 1 ? end - continuation - 1 : end;
    }

    bool writeComplete() {
        const std::size_t end = completeLength();
        if (end == 0)
            return true;
        const int units =
            ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(end), nullptr, 0);
        std::wstring text(static_cast<std::size_t>(units), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(end), text.data(),
                              units);
        pending_.erase(0, end);
        for (std::size_t done = 0; done < text.size();) {
            DWORD written = 0;
            if (!::WriteConsoleW(console_, text.data() + done,
                                 static_cast<DWORD>(text.size() - done), &written, nullptr) ||
                written == 0)
                return false;
            done += written;
        }
        return true;
    }

    HANDLE console_;
    std::string pending_;
};

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(utf8Of(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);

    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);  // only for what bypasses the buffers below; may fail
    std::ios::sync_with_stdio(false);

    const HANDLE outHandle = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE errHandle = ::GetStdHandle(STD_ERROR_HANDLE);
    ConsoleBuffer outConsole(outHandle);
    ConsoleBuffer errConsole(errHandle);
    std::ostream consoleOut(&outConsole);
    std::ostream consoleErr(&errConsole);
    std::ostream& out = isConsole(outHandle) ? consoleOut : std::cout;
    std::ostream& err = isConsole(errHandle) ? consoleErr : std::cerr;

    const int status = cli::runTool(argc, pointers.data(), {std::cin, out, err});
    out.flush();
    err.flush();
    return out ? status : 1;
}
