// The "Backups" dialog on the system's controls: built from its description,
// modal over the main window, at the main window's font and DPI, with the
// behaviour (TBackupsForm) on top.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include "editor/backups_form.h"
#include "win32/handles.h"
#include "win32/window.h"

namespace win32 {

class BuiltForm;
class ReportList;

// What TForm1's BackupsDialog is on Windows: shows the dialog over `owner`
// and returns once it is closed (by a button, Escape, its frame's close box or
// a restore).
void showBackupsDialog(HWND owner, editor::BackupsSession session);

// TForm1's MessageBox on Windows: the system's question box (the question icon,
// "Yes" and "No", "No" the default) and its notice (the information icon,
// "OK"), over `owner` or the dialog open over it. Its FolderShower is
// showFolder (folder_view.h).
editor::MessageBox messageBoxOf(HWND owner);

inline constexpr wchar_t kBackupsFormClass[] = L"TBackupsForm";

// The dialog itself. It is shown as it is made, the owner disabled until it
// closes; showBackupsDialog runs the loop that waits for that.
class BackupsDialog final : public editor::TDialog, public MessageHandler {
  public:
    BackupsDialog(HWND owner, editor::BackupsSession session);
    ~BackupsDialog() override;
    BackupsDialog(const BackupsDialog&) = delete;
    BackupsDialog& operator=(const BackupsDialog&) = delete;

    HWND hwnd() const { return hwnd_; }
    UINT dpi() const { return dpi_; }
    // The window of the control `name` (as the description names it), or null.
    HWND control(std::string_view name) const;
    const ReportList& list() const;
    bool isOpen() const { return open_; }
    // Runs the thread's messages through the dialog until it is closed. A
    // WM_QUIT met meanwhile ends the wait and is posted again for the outer loop.
    void runModal();

    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    void close() override;

    LRESULT handleMessage(const Message& message) override;
    bool failed(const std::exception& error) override;

  private:
    LRESULT onCommand(const Message& message);
    LRESULT onDpiChanged(const Message& message);
    // Fonts, places and size at dpi_, centred over the owner when asked.
    void applyDpi(bool centre);
    WPARAM defaultButton() const;

    HWND owner_;
    HWND hwnd_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    bool open_ = false;
    HWND focus_ = nullptr;  // the control that had the focus when the dialog was left
    std::string errorCaption_;
    FontHandle font_;
    FontHandle boldFont_;
    FontHandle listFont_;  // the list's cells with an arrow, where the window's font has none
    std::unique_ptr<BuiltForm> controls_;
    std::unique_ptr<editor::TBackupsForm> form_;  // last: it goes first
};

}  // namespace win32
