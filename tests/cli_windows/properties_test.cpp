// What Windows shows of both programs (Properties: version, icon, manifest)
// and what the tool leaves of the console it ran in.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Takes the running test executable's path, keeps it up to and including the last backslash, and
// appends `relative`.
std::wstring besideTests(const wchar_t* relative) {
    wchar_t self[MAX_PATH];
    // The returned length excludes the terminating null, so the wstring holds exactly the path.
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + relative;
}

// Reads one string from the version resource's U.S. English, Unicode block. When it is missing, a
// parenthesised marker is returned in its place, so a failed EXPECT_EQ shows why.
std::wstring versionString(const std::wstring& program, const wchar_t* name) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0)
        return L"(no version resource)";
    std::vector<char> data(size);
    if (!::GetFileVersionInfoW(program.c_str(), 0, size, data.data()))
        return L"(unreadable version resource)";
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    // A value found with zero length counts as missing.
    if (!::VerQueryValueW(data.data(), key.c_str(), &value, &length) || length == 0)
        return L"(no " + std::wstring(name) + L")";
    return static_cast<const wchar_t*>(value);
}

// Resource type 24 is RT_MANIFEST, and ID 1 is the manifest of an executable. Without one the
// result is empty, and every find in the test fails with the manifest printed.
std::string manifestOf(HMODULE module) {
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr)
        return {};
    HGLOBAL loaded = ::LoadResource(module, found);
    return std::string(static_cast<const char*>(::LockResource(loaded)),
                       ::SizeofResource(module, found));
}

struct Program {
    const wchar_t* path;
    const wchar_t* description;
    std::vector<std::string> manifestHolds;
};

TEST(ProgramProperties, BothProgramsCarryVersionIconAndManifestOfTheProjectsVersion) {
    // The macro is a string literal joined to the L prefix. The manifest carries the same version
    // with ".0" added.
    const std::wstring version = L"" DUSKMARROW_VERSION;
    const std::string manifestVersion = "version=\"" DUSKMARROW_VERSION ".0\"";
    const std::vector<Program> programs = {
        {TOOL_FROM_TESTS,
         L"Duskmarrow character tool",
         {manifestVersion, "<activeCodePage", ">UTF-8</activeCodePage>", "<longPathAware",
          "asInvoker"}},
        {EDITOR_FROM_TESTS,
         L"Duskmarrow character editor",
         {manifestVersion, "Microsoft.Windows.Common-Controls", "PerMonitorV2"}},
    };
    for (const Program& program : programs) {
        const std::wstring path = besideTests(program.path);
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        EXPECT_EQ(versionString(path, L"ProductVersion"), version);
        EXPECT_EQ(versionString(path, L"FileVersion"), version);
        EXPECT_EQ(versionString(path, L"FileDescription"), program.description);
        // Loading as a data file gives access to the resources without running any of the
        // program's code.
        HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << ::GetLastError();
        // Resource type 14 is RT_GROUP_ICON.
        EXPECT_NE(::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr)
            << "no icon";
        const std::string manifest = manifestOf(module);
        for (const std::string& part : program.manifestHolds)
            EXPECT_NE(manifest.find(part), std::string::npos) << part << " in\n" << manifest;
        ::FreeLibrary(module);
    }
}

// Another program's text shows in the console's code page after the tool has
// run there, whatever the tool wrote in between.
TEST(ToolInAConsole, LeavesTheConsolesCodePageAsItFoundIt) {
    ::FreeConsole();
    // After FreeConsole, AllocConsole gives the test a console of its own whose code page it
    // controls.
    ASSERT_TRUE(::AllocConsole()) << ::GetLastError();
    // The test sets code page 850 so it can tell whether the tool left the console's code page as
    // it found it.
    ASSERT_TRUE(::SetConsoleOutputCP(850));
    ASSERT_EQ(::GetConsoleOutputCP(), 850u);
    const std::wstring tool = besideTests(TOOL_FROM_TESTS);
    // Each argument string starts with a space because it follows the quoted program path. The two
    // runs cover a normal exit and an error exit.
    for (const wchar_t* arguments : {L" --version", L" show no-such-file.chr"}) {
        std::wstring line = L"\"" + tool + L"\"" + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // Without a flag for a new console, the tool attaches to this test's console, so its code
        // page changes would show here.
        ASSERT_TRUE(::CreateProcessW(tool.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                     nullptr, &startup, &process))
            << ::GetLastError();
        // The wait is limited to 30 seconds, so a hanging tool fails the test instead of blocking
        // it.
        EXPECT_EQ(::WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
        EXPECT_EQ(::GetConsoleOutputCP(), 850u) << "after the tool ran with" << arguments;
    }
    ::FreeConsole();
}

}  // namespace
