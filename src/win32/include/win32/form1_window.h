// Form1 on the system's controls: the window, every control in its place at
// the screen's DPI, the dialogs as the system has them, files handed over on
// the command line or dropped, and the behaviour (TForm1) on top.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Unit1.h"
#include "win32/handles.h"
#include "win32/window.h"

namespace win32 {

class BackupsMenu;
class BuiltForm;
class ListView;
class SpinEdit;

// The id of the child window of Form1's control `name` (as its description
// names it): how an automation client or a test finds a control whose window
// has no text of its own. std::out_of_range for a name the form does not have.
int controlId(std::string_view name);

inline constexpr wchar_t kForm1Class[] = L"TForm1";

class Form1Window final : public editor::TWindow, public MessageHandler {
  public:
    // Creates the window hidden, sized for the DPI of the screen it is on and
    // centred there. `programPath` captions the error box.
    explicit Form1Window(const std::string& programPath);
    ~Form1Window() override;
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    HWND hwnd() const { return hwnd_; }
    editor::TForm1& form() { return *form_; }
    // The window of the control `name` (a page's too), or null.
    HWND control(std::string_view name) const;
    UINT dpi() const { return dpi_; }
    // The numeric fields and report lists, for what their windows do not tell:
    // the field's bound, a row without any value.
    SpinEdit& spinEdit(std::string_view name);
    const ListView& listView(std::string_view name) const;

    void show(int showCommand);
    void close() override;
    // Tab, Shift+Tab and the dialog manager's other keys for a message of the loop.
    bool isDialogMessage(MSG& message);
    // The context menu, whose items stand in the system menu too.
    const BackupsMenu& backupsMenu() const { return *menu_; }
    // Called once the window is gone (the program's loop ends then).
    void setOnDestroyed(std::function<void()> destroyed) { onDestroyed_ = std::move(destroyed); }

    LRESULT handleMessage(const Message& message) override;
    // Shows what left a handler of the window or of a control in the error box.
    bool failed(const std::exception& error) override;

  private:
    LRESULT onSysCommand(const Message& message);
    LRESULT onGetMinMaxInfo(const Message& message);
    LRESULT onDpiChanged(const Message& message);
    LRESULT onNcDestroy(const Message& message);
    void createFonts();
    void layOut();
    void applyFonts();
    void sizeWindow(bool centre);
    void activated(bool active);
    void dropped(HDROP drop);

    HWND hwnd_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    POINT frameSize_{};  // the window's size, frame included
    std::string errorCaption_;
    FontHandle font_;
    FontHandle boldFont_;
    HWND focus_ = nullptr;
    std::function<void()> onDestroyed_;

    std::unique_ptr<BuiltForm> controls_;   // made from the form's description
    std::unique_ptr<BackupsMenu> menu_;     // PopupMenu1 and the system menu's items
    std::unique_ptr<editor::TForm1> form_;  // last: it goes first
};

}  // namespace win32
