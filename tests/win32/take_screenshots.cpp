// Writes a picture of each page of the Win32 window in its starting state, and
// one of its "Backups" dialog over a character saved three times, into the
// folder given, as 24-bit BMP files (scripts/screenshots-windows makes the
// README's PNG files of them): win32_screenshots FOLDER.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "charfile/backup.h"
#include "charfile/restore.h"
#include "editor/backup_rows.h"
#include "saved_history.h"
#include "scratch_data_home.h"
#include "temp_dir.h"
#include "user_input.h"
#include "win32/backups_dialog.h"
#include "win32/form1_window.h"

namespace {

// Copies the whole window, frame included (through GetWindowDC), into a 24-bit DIB section and
// writes it to a BMP file: the file header, the info header, then the pixels. The positive height
// makes the rows bottom-up, which is the order a BMP stores them in. Returns whether the stream is
// still good after the writes.
bool saveBitmap(HWND window, const std::wstring& path) {
    RECT frame;
    ::GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HDC source = ::GetWindowDC(window);
    HDC memory = ::CreateCompatibleDC(source);
    BITMAPINFO info{};
    // A biSizeImage of 0 is allowed for uncompressed BI_RGB bitmaps.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    ::GdiFlush();
    // Each row is padded to a multiple of 4 bytes. For example, a width of 101 gives 303 bytes of
    // pixels; 303 + 3 = 306, and masking that down gives 304.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD size = stride * static_cast<DWORD>(height);
    const DWORD headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    // The pixels start directly after the two headers, because a 24-bit image has no colour table.
    BITMAPFILEHEADER file{0x4D42, headers + size, 0, 0, headers};
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), size);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, source);
    return static_cast<bool>(out);
}

// The dialog as the README shows it on both systems: three saves, the middle
// backup damaged since, the newest picked.
bool shootBackups(HWND owner, const std::wstring& folder) {
    // Both scratch locations stay alive until the picture has been written, and are dropped when
    // this function returns.
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir files;
    const std::string path = testsupport::writeThreeSaves(files.file("history.chr"));
    const auto backups = charfile::ListBackups(path);
    // Exactly three backups are needed, so that backups[1] is the middle one.
    if (backups.size() != 3)
        return false;
    // Cutting the middle backup down to 100 bytes is the damage that the picture shows.
    std::filesystem::resize_file(
        std::filesystem::path(charfile::backupFolderFor(path)) / backups[1].name, 100);
    editor::BackupsSession session;
    session.path = path;
    session.history = editor::readBackupHistory(path);
    win32::BackupsDialog dialog(owner, std::move(session));
    // Row 0 is the one clicked, which is the newest backup in this picture.
    win32test::clickRow(dialog.control("BackupList"), 0);
    ::RedrawWindow(dialog.hwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The 300 ms of pumping lets the repaint finish before the capture.
    win32test::pump(dialog.hwnd(), std::chrono::milliseconds(300));
    return saveBitmap(dialog.hwnd(), folder + L"\\windows-backups.bmp");
}

}  // namespace

// Uses wide arguments so the folder path arrives unchanged. Exit code 2 means bad usage, 1 means
// at least one picture failed, and 0 means all were written.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_screenshots FOLDER\n");
        return 2;
    }
    // The control classes the window uses are registered before the window is created.
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    win32::Form1Window window("duskmarrow-editor.exe");
    window.show(SW_SHOWNORMAL);
    ::SetForegroundWindow(window.hwnd());
    const std::wstring folder = argv[1];
    // Redraws the window and every child, frame included, right away, then pumps so that any
    // queued painting lands before the capture.
    auto shot = [&](const wchar_t* name) {
        ::RedrawWindow(window.hwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        win32test::pump(window.hwnd(), std::chrono::milliseconds(300));
        return saveBitmap(window.hwnd(), folder + L"\\" + name);
    };
    bool saved = shot(L"windows-general.bmp");
    win32test::clickTab(window.control("PageControl1"), 1);
    // The shot is taken before `saved` is tested, so one failed picture does not skip the ones
    // after it.
    saved = shot(L"windows-settings-charakter.bmp") && saved;
    win32test::clickTab(window.control("PageControl2"), 1);
    saved = shot(L"windows-settings-skills.bmp") && saved;
    win32test::clickTab(window.control("PageControl1"), 2);
    saved = shot(L"windows-info.bmp") && saved;
    // The Backups dialog comes last and is owned by the main window.
    saved = shootBackups(window.hwnd(), folder) && saved;
    return saved ? 0 : 1;
}
