// "*" and "?" in FILE arguments, expanded by the tool itself as a Windows
// console program does (cmd passes them on), unless they are quoted.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "character_file_builder.h"
#include "temp_dir.h"

namespace {

struct ToolRun {
    DWORD status = 0;
    std::string out;
};

std::wstring toolPath() {
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + TOOL_FROM_TESTS;
}

// Runs the tool with `arguments` as the rest of its command line, in
// `folder`; standard output and error into one pipe.
ToolRun runTool(const std::wstring& arguments, const std::wstring& folder) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    EXPECT_TRUE(::CreatePipe(&read, &write, &inherit, 0));
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write;
    startup.hStdError = write;
    const std::wstring tool = toolPath();
    std::wstring line = L"\"" + tool + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(tool.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, folder.c_str(), &startup, &process);
    ::CloseHandle(write);
    ToolRun run;
    EXPECT_TRUE(started) << ::GetLastError();
    if (!started) {
        ::CloseHandle(read);
        return run;
    }
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
        run.out.append(buffer, got);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::GetExitCodeProcess(process.hProcess, &run.status);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    ::CloseHandle(read);
    return run;
}

TEST(Wildcards, UnquotedStarAndQuestionMarkNameTheFilesTheyMatch) {
    testsupport::TempDir folder;
    std::filesystem::create_directory(folder.path() / "saves");
    testsupport::CharacterFileBuilder().name("Bee").writeTo(folder.file("saves/b.chr"));
    testsupport::CharacterFileBuilder().name("Ant").writeTo(folder.file("saves/a.chr"));
    testsupport::CharacterFileBuilder().name("Cat").writeTo(folder.file("saves/cc.chr"));
    const std::wstring in = folder.path().wstring();
    struct Case {
        std::wstring arguments;
        std::string out;
        DWORD status;
    };
    // The start of show --json's line, up to the name.
    const auto shown = [](const std::string& file, const std::string& name) {
        return R"({"format":"duskmarrow-character/1","file":")" + file + R"(","name":")" + name +
               "\"|";
    };
    const std::vector<Case> cases = {
        {L"show --json saves\\*.chr",
         shown("saves\\\\a.chr", "Ant") + shown("saves\\\\b.chr", "Bee") +
             shown("saves\\\\cc.chr", "Cat"),
         0},
        {L"show --json saves/?.chr", shown("saves/a.chr", "Ant") + shown("saves/b.chr", "Bee"), 0},
        // Quoted, or matching nothing: the name as written, which no file has.
        {L"show --json \"saves\\*.chr\"",
         "duskmarrow-character: saves\\*.chr: Ung\xC3\xBCltiger Dateiname.|", 1},
        {L"show --json saves\\none*.chr",
         "duskmarrow-character: saves\\none*.chr: Ung\xC3\xBCltiger Dateiname.|", 1},
        // Only the last part of a path is a pattern.
        {L"show --json sav?s\\a.chr",
         "duskmarrow-character: sav?s\\a.chr: Ung\xC3\xBCltiger Dateiname.|", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.arguments.begin(), k.arguments.end()));
        const ToolRun run = runTool(k.arguments, in);
        // Each line cut after the name: the rest is the same for all.
        std::string lines;
        for (std::size_t at = 0; at < run.out.size();) {
            std::size_t end = run.out.find('\n', at);
            if (end == std::string::npos)
                end = run.out.size();
            std::string line = run.out.substr(at, end - at);
            const std::size_t name = line.find("\"name\":\"");
            if (name != std::string::npos)
                line = line.substr(0, line.find('"', name + 8) + 1);
            lines += line + "|";
            at = end + 1;
        }
        EXPECT_EQ(lines, k.out);
        EXPECT_EQ(run.status, k.status);
    }
}

}  // namespace
