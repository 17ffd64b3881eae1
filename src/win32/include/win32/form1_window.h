// Form1 on the system's controls: the window, every control in its place at
// the screen's DPI, the dialogs as the system has them, files handed over on
// the command line or dropped, and the behaviour (TForm1) on top.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/Unit1.h"

namespace win32 {

class Button;
class ComboBox;
class Control;
class ListView;
class PageControl;
class Panel;
class Picture;
class ReadOnlyEdit;
class SpinEdit;

// The child windows' ids: how an automation client or a test finds a control
// whose window has no text of its own.
enum ControlId : int {
    kButton2 = 101,
    kUpdate1,
    kPageControl1,
    kTabSheet1,
    kTabSheet2,
    kTabSheet3,
    kPanel1,
    kImage1,
    kLabel1,
    kLabel2,
    kBevel1,
    kGroupBox1,
    kButton1,
    kLabel5,
    kEdit2,
    kLabel6,
    kComboBox2,
    kLabel7,
    kComboBox3,
    kLabel3,
    kComboBox4,
    kPageControl2,
    kTabSheet4,
    kTabSheet5,
    kListView1,
    kSpinEdit1,
    kButton3,
    kListView2,
    kSpinEdit2,
    kButton4,
    kListBox1,
    kImage2,
};

inline constexpr wchar_t kForm1Class[] = L"TForm1";
inline constexpr wchar_t kForm1Caption[] = L"Duskmarrow - Editor v1.5 (beta)";

class Form1Window final : public editor::TWindow {
  public:
    // Creates the window hidden, sized for the DPI of the screen it is on and
    // centred there. `programPath` captions the error box.
    explicit Form1Window(const std::string& programPath);
    ~Form1Window() override;
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    HWND hwnd() const { return hwnd_; }
    editor::TForm1& form() { return *form_; }
    // The descendant window with this id, or null.
    HWND control(ControlId id) const;
    UINT dpi() const { return dpi_; }
    // The numeric fields and report lists, for what their windows do not tell:
    // the field's bound, a row without any value.
    SpinEdit& spinEdit(ControlId id);
    const ListView& listView(ControlId id) const;

    void show(int showCommand);
    void close() override;
    // Tab, Shift+Tab and the dialog manager's other keys for a message of the loop.
    bool isDialogMessage(MSG& message);
    // Called once the window is gone (the program's loop ends then).
    void setOnDestroyed(std::function<void()> destroyed) { onDestroyed_ = std::move(destroyed); }

  private:
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void createFonts();
    void layOut();
    void applyFonts();
    void sizeWindow(bool centre);
    void activated(bool active);
    void dropped(HDROP drop);
    void showFailure(const std::exception& error);

    HWND hwnd_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    POINT frameSize_{};  // the window's size, frame included
    std::string errorCaption_;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    HWND focus_ = nullptr;
    std::function<void()> onDestroyed_;

    // Windows without behaviour of their own, placed at 96 DPI.
    struct PlainWindow {
        HWND hwnd;
        int left, top, width, height;
        bool growsToText = false;  // a label, as wide as its text where that is wider
    };
    std::vector<PlainWindow> plainWindows_;
    std::vector<std::pair<Control*, std::array<int, 4>>> placed_;

    std::unique_ptr<PageControl> PageControl1_;
    std::unique_ptr<Button> Button2_;
    std::unique_ptr<Button> Update1_;
    std::unique_ptr<Panel> Panel1_;
    std::unique_ptr<Picture> Image1_;
    std::unique_ptr<Button> Button1_;
    std::unique_ptr<ReadOnlyEdit> Edit2_;
    std::unique_ptr<ComboBox> ComboBox2_;
    std::unique_ptr<ComboBox> ComboBox3_;
    std::unique_ptr<ComboBox> ComboBox4_;
    std::unique_ptr<PageControl> PageControl2_;
    std::unique_ptr<ListView> ListView1_;
    std::unique_ptr<SpinEdit> SpinEdit1_;
    std::unique_ptr<Button> Button3_;
    std::unique_ptr<ListView> ListView2_;
    std::unique_ptr<SpinEdit> SpinEdit2_;
    std::unique_ptr<Button> Button4_;
    std::unique_ptr<Picture> Image2_;
    std::unique_ptr<editor::TForm1> form_;  // last: it goes first
};

}  // namespace win32
