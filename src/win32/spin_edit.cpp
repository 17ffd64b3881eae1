/*
 * An edit box with an up-and-down button drawn as a child window inside its right edge. field_
 * holds the value and its rules, and the edit window only shows what field_ hands to show. Keys
 * and characters typed in the edit are judged by editor::fieldKeyAction. Presses on the button go
 * to repeat_, which steps field_ and times its repeats with a WindowTimer on the button's own
 * window. The edit and the button both send their messages to this one handler, and handleMessage
 * tells them apart by window.
 */
#include "win32/spin_edit.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <stdexcept>

#include "win32/handles.h"
#include "win32/simple_controls.h"
#include "win32/text.h"

namespace win32 {
namespace {

constexpr WindowClass kSpinButtonClass{L"DuskmarrowSpinButton"};
// The button's width in units before DPI scaling.
constexpr int kButtonWidth = 15;
// The only timer id; each button window has its own timer of this id.
constexpr UINT_PTR kRepeatTimer = 1;

editor::FieldKey fieldKeyOf(WPARAM key) {
    switch (key) {
        case VK_UP:
            return editor::FieldKey::Up;
        case VK_DOWN:
            return editor::FieldKey::Down;
        default:
            return editor::FieldKey::Other;
    }
}

// The null pen fills the triangle without an outline.
void fillTriangle(HDC dc, POINT a, POINT b, POINT c, int colour) {
    const POINT corners[] = {a, b, c};
    Selection brush(dc, ::GetSysColorBrush(colour));
    Selection pen(dc, ::GetStockObject(NULL_PEN));
    ::Polygon(dc, corners, 3);
}

}  // namespace

// The repeat's clock: a timer of the button's own window.
class WindowTimer final : public editor::RepeatTimer {
  public:
    explicit WindowTimer(HWND hwnd) : hwnd_(hwnd) {}
    ~WindowTimer() override { stop(); }

    // Any pending fire is replaced, and SetTimer with the same id restarts the count.
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override {
        fire_ = std::move(fire);
        ::SetTimer(hwnd_, kRepeatTimer, static_cast<UINT>(delay.count()), nullptr);
    }
    void stop() override {
        ::KillTimer(hwnd_, kRepeatTimer);
        fire_ = nullptr;
    }
    // The timer is killed first, so each start fires at most once. fire_ is moved out before the
    // call, so the callback may call start again for the next repeat without overwriting itself
    // while it runs.
    void fired() {
        ::KillTimer(hwnd_, kRepeatTimer);
        if (auto fire = std::move(fire_))
            fire();
    }

  private:
    HWND hwnd_;
    std::function<void()> fire_;
};

// field_ reports every new text through show and every change of value as OnChange.
SpinEdit::SpinEdit(HWND parent, int id, int maxLength, long long maxValue)
    : field_([this](const std::string& text) { show(text); }, [this] { editor::raise(OnChange); }),
      beep_([] { ::MessageBeep(MB_OK); }) {
    attach(createChild(WS_EX_CLIENTEDGE, WC_EDITW, L"0",
                       WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | ES_AUTOHSCROLL, parent, id));
    ::SendMessageW(hwnd(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
    field_.setMaxValue(maxValue);
    // The button is a child of the edit, so it moves with it and is clipped to it; its handler is
    // this object too.
    button_ = createWindow(kSpinButtonClass, *this, 0, L"", WS_CHILD | WS_VISIBLE, hwnd(), 0);
    auto timer = std::make_unique<WindowTimer>(button_);
    // repeat_ owns the timer; this plain pointer only forwards WM_TIMER to it.
    timer_ = timer.get();
    // Each repeat steps the field by the delta repeat_ gives.
    repeat_.emplace(std::move(timer), [this](int delta) { field_.step(delta); });
    subclass(hwnd(), *this);
    // The field starts disabled until its owner enables it.
    setEnabled(false);
}

bool SpinEdit::enabled() const {
    return field_.enabled();
}

void SpinEdit::setEnabled(bool enabled) {
    field_.setEnabled(enabled);
    // Disabling releases a held button, so its repeats stop.
    if (!enabled)
        repeat_->release();
    ::EnableWindow(hwnd(), enabled);
    ::EnableWindow(button_, enabled);
    ::InvalidateRect(button_, nullptr, TRUE);
}

std::string SpinEdit::text() const {
    return field_.text();
}

void SpinEdit::setText(const std::string& text) {
    field_.setText(text);
}

long long SpinEdit::maxValue() const {
    return field_.maxValue();
}

void SpinEdit::setMaxValue(long long maxValue) {
    field_.setMaxValue(maxValue);
}

void SpinEdit::show(const std::string& text) {
    // showing_ marks the EN_CHANGE that this write causes, so that command does not feed the
    // field's own text back as an edit.
    showing_ = true;
    ::SetWindowTextW(hwnd(), widen(text).c_str());
    showing_ = false;
}

void SpinEdit::command(WORD code) {
    if (code == EN_CHANGE && !showing_)
        field_.edited(windowText(hwnd()));
}

void SpinEdit::place(const Place& place, UINT dpi) {
    Control::place(place, dpi);
    RECT client;
    ::GetClientRect(hwnd(), &client);
    // The button fills the rightmost width of the client area at full height. The right margin
    // keeps the text from running under it.
    const int width = scaled(kButtonWidth, dpi);
    ::SetWindowPos(button_, nullptr, client.right - width, 0, width, client.bottom,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(hwnd(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, width));
}

LRESULT SpinEdit::keyDown(WPARAM key, LPARAM) {
    // Up and Down may step the field. A result of 0 means handled, so editMessage keeps the key
    // from the edit; 1 passes it on.
    switch (editor::fieldKeyAction(fieldKeyOf(key))) {
        case editor::FieldKeyAction::StepUp:
            field_.step(1);
            return 0;
        case editor::FieldKeyAction::StepDown:
            field_.step(-1);
            return 0;
        default:
            return 1;
    }
}

// Returns whether the edit may take the character.
bool SpinEdit::typed(wchar_t character) {
    editor::FieldKeyAction action;
    // Enter, Escape, other control characters and printable text are each asked of fieldKeyAction;
    // only printable text carries its character, as UTF-8.
    if (character == L'\r')
        action = editor::fieldKeyAction(editor::FieldKey::Enter);
    else if (character == 0x1b)
        action = editor::fieldKeyAction(editor::FieldKey::Escape);
    else if (character < 0x20 || character == 0x7f)
        action = editor::fieldKeyAction(editor::FieldKey::Other);
    else
        action = editor::fieldKeyAction(editor::FieldKey::Text,
                                        narrow(std::wstring_view(&character, 1)));
    // Only a refusal beeps. Only Pass lets the edit take the character, so any other action
    // swallows it silently.
    if (action == editor::FieldKeyAction::Refuse)
        beep_();
    return action == editor::FieldKeyAction::Pass;
}

LRESULT SpinEdit::handleMessage(const Message& message) {
    return message.hwnd == hwnd() ? editMessage(message) : buttonMessage(message);
}

LRESULT SpinEdit::editMessage(const Message& message) {
    switch (message.id) {
        case WM_KEYDOWN:
            if (!keyDown(message.wParam, message.lParam))
                return 0;
            break;
        case WM_CHAR:
            if (!typed(static_cast<wchar_t>(message.wParam)))
                return 0;
            break;
        case WM_KILLFOCUS: {
            // The edit finishes losing focus before the field reacts.
            const LRESULT result = message.passOn();
            HWND to = reinterpret_cast<HWND>(message.wParam);
            // The field hears of it only when focus moves to another window under the same
            // top-level window, not when it goes to another program or to nothing.
            if (to && ::GetAncestor(to, GA_ROOT) == ::GetAncestor(message.hwnd, GA_ROOT))
                field_.focusLost();
            return result;
        }
        default:
            break;
    }
    return message.passOn();
}

void SpinEdit::pressButton(LPARAM point) {
    RECT client;
    ::GetClientRect(button_, &client);
    const auto half =
        editor::spinHalfAt(GET_X_LPARAM(point), GET_Y_LPARAM(point), client.right, client.bottom);
    if (half == editor::SpinHalf::None)
        return;
    ::SetCapture(button_);
    repeat_->press(half);
    ::InvalidateRect(button_, nullptr, TRUE);
}

void SpinEdit::paintButton(HDC dc) const {
    RECT client;
    ::GetClientRect(button_, &client);
    const int w = client.right;
    const int h = client.bottom;
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    const auto pressed = repeat_->pressed();
    const bool on = ::IsWindowEnabled(button_);
    // The two halves meet on the diagonal from the lower left to the upper right.
    if (pressed == editor::SpinHalf::Up)
        fillTriangle(dc, {0, 0}, {w, 0}, {0, h}, COLOR_BTNSHADOW);
    if (pressed == editor::SpinHalf::Down)
        fillTriangle(dc, {w, 0}, {w, h}, {0, h}, COLOR_BTNSHADOW);
    {
        // The line from the lower left to the upper right splits the halves. LineTo leaves out its
        // end point, so the line ends one row beyond the top.
        const PenHandle shadow(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
        Selection pen(dc, shadow.get());
        ::MoveToEx(dc, 0, h - 1, nullptr);
        ::LineTo(dc, w, -1);
    }
    HBRUSH arrowColour = ::GetSysColorBrush(on ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (const auto half : {editor::SpinHalf::Up, editor::SpinHalf::Down}) {
        const auto arrow = editor::spinArrowOf(half, w, h, pressed == half);
        for (int row = 0; row < arrow.rows; ++row) {
            // Each row is one pixel wider on each side than the one before, stepping away from the
            // tip by direction. Three rows give widths 1, 3 and 5.
            const int y = arrow.tipY + row * arrow.direction;
            const RECT line{arrow.tipX - row, y, arrow.tipX + row + 1, y + 1};
            ::FillRect(dc, &line, arrowColour);
        }
    }
    ::DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
}

LRESULT SpinEdit::buttonMessage(const Message& message) {
    switch (message.id) {
        case WM_LBUTTONDOWN:
        // A quick second press arrives as a double click and is pressed like the first.
        case WM_LBUTTONDBLCLK:
            pressButton(message.lParam);
            return 0;
        case WM_LBUTTONUP:
            // Only the button's own capture is released; WM_CAPTURECHANGED then stops the repeat.
            if (::GetCapture() == message.hwnd)
                ::ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            // This also covers capture taken away by any other window, so a press cannot go on
            // repeating without it.
            repeat_->release();
            ::InvalidateRect(message.hwnd, nullptr, TRUE);
            return 0;
        case WM_TIMER:
            if (message.wParam == kRepeatTimer)
                timer_->fired();
            return 0;
        case WM_PAINT: {
            PaintDc dc(message.hwnd);
            paintButton(dc);
            return 0;
        }
        default:
            return message.passOn();
    }
}

}  // namespace win32
