// The tool's entry on Windows: the arguments from UTF-16 to UTF-8, "*" and "?"
// expanded as a console program does for itself (cmd leaves them), the
// standard streams in binary mode (text mode turns "\n" into "\r\n" and stops
// reading at Ctrl-Z), and on a console UTF-16 through WriteConsoleW, which shows
// every character whatever the console's code page.
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool.h"
#include "fileio/win32_path.h"

namespace {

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
        const std::wstring text = fileio::widen(std::string_view(pending_.data(), end));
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

struct Word {
    std::wstring text;
    bool quoted = false;
};

// The command line split as the C runtime splits it, with what it forgets:
// whether a word was quoted. A quoted "*" is meant as it stands.
std::vector<Word> wordsOf(const wchar_t* line) {
    std::vector<Word> words;
    const wchar_t* at = line;
    Word first;  // the program: up to the closing quote or a blank, no escapes
    const bool quotedProgram = *at == L'"';
    for (at += quotedProgram; *at && (quotedProgram ? *at != L'"' : *at != L' ' && *at != L'\t');
         ++at)
        first.text += *at;
    at += quotedProgram && *at;
    words.push_back(first);
    for (;;) {
        while (*at == L' ' || *at == L'\t') ++at;
        if (!*at)
            return words;
        Word word;
        bool inQuotes = false;
        while (*at && (inQuotes || (*at != L' ' && *at != L'\t'))) {
            std::size_t slashes = 0;
            while (*at == L'\\') ++slashes, ++at;
            if (*at != L'"') {
                word.text.append(slashes, L'\\');
                if (*at && (inQuotes || (*at != L' ' && *at != L'\t')))
                    word.text += *at++;
                continue;
            }
            word.text.append(slashes / 2, L'\\');
            if (slashes % 2) {
                word.text += *at++;
            } else if (inQuotes && at[1] == L'"') {
                word.text += L'"';
                at += 2;
            } else {
                inQuotes = !inQuotes;
                word.quoted = true;
                ++at;
            }
        }
        words.push_back(word);
    }
}

// The names `pattern` matches in its folder, sorted, each after the folder
// part as written; none: the pattern itself, as the runtime leaves it.
std::vector<std::wstring> expanded(const std::wstring& pattern) {
    const std::size_t folderEnd = pattern.find_last_of(L"\\/:");
    const std::wstring folder =
        folderEnd == std::wstring::npos ? std::wstring() : pattern.substr(0, folderEnd + 1);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(folder + name);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                      static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    });
    if (names.empty())
        names.push_back(pattern);
    return names;
}

// The runtime's arguments, with each unquoted one that holds "*" or "?" in
// its last part replaced by the names it matches. Where the split above does
// not give the runtime's own words, the runtime's are taken as they are.
std::vector<std::string> argumentsOf(int argc, wchar_t* argv[]) {
    const std::vector<Word> words = wordsOf(::GetCommandLineW());
    const bool known =
        static_cast<int>(words.size()) == argc &&
        std::equal(words.begin() + 1, words.end(), argv + 1,
                   [](const Word& word, const wchar_t* argument) { return word.text == argument; });
    std::vector<std::string> arguments{fileio::narrow(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        const std::size_t wildcard = argument.find_first_of(L"*?");
        const bool expand = known && !words[static_cast<std::size_t>(i)].quoted &&
                            wildcard != std::wstring::npos &&
                            argument.find_first_of(L"\\/:", wildcard) == std::wstring::npos;
        if (!expand) {
            arguments.push_back(fileio::narrow(argv[i]));
            continue;
        }
        for (const std::wstring& name : expanded(argument))
            arguments.push_back(fileio::narrow(name));
    }
    return arguments;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const std::vector<std::string> arguments = argumentsOf(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);

    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // The console keeps the code page it had: text for it goes out as UTF-16
    // (ConsoleBuffer), so the tool never needs to change what other programs see.
    std::ios::sync_with_stdio(false);

    const HANDLE outHandle = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE errHandle = ::GetStdHandle(STD_ERROR_HANDLE);
    ConsoleBuffer outConsole(outHandle);
    ConsoleBuffer errConsole(errHandle);
    std::ostream consoleOut(&outConsole);
    std::ostream consoleErr(&errConsole);
    std::ostream& out = isConsole(outHandle) ? consoleOut : std::cout;
    std::ostream& err = isConsole(errHandle) ? consoleErr : std::cerr;

    const int status =
        cli::runTool(static_cast<int>(arguments.size()), pointers.data(), {std::cin, out, err});
    err.flush();
    return status;
}
