/*
 * Drives the editor window of another process through real input: picture pixels become screen
 * points by way of the program's own geometry functions, and the mouse and keyboard helpers act on
 * those points. State is read back with window messages and system queries, since the editor's
 * objects live in the other process. The constructor looks up the window and keeps its handle and
 * the picture size, on which the other methods rest. The search for a message box stands apart and
 * goes by process and text alone.
 */
#include "editor_driving.h"

#include "editor/editor_geometry.h"
#include "editor/text_in_place.h"
#include "input.h"
#include "test_support.h"

namespace fwtest {
namespace {

struct ChildTextSearch {
    const std::wstring* text;
    bool found;
};

// Returning FALSE ends the enumeration, so the search stops at the first match. The comparison is
// of the whole text, and the buffer holds at most 511 characters, so a longer text cannot match.
BOOL CALLBACK MatchChildText(HWND child, LPARAM data) {
    auto* s = reinterpret_cast<ChildTextSearch*>(data);
    wchar_t shown[512] = {};
    GetWindowTextW(child, shown, 512);
    s->found = s->found || *s->text == shown;
    return !s->found;
}

// The message text sits in a static control whose id differs between systems.
bool HasChildText(HWND box, const std::wstring& text) {
    ChildTextSearch search = {&text, false};
    EnumChildWindows(box, MatchChildText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The DPI the editor is laid out for, read back from where its last button
// lies: 关闭 is placed at design x 542.
int LayoutDpi(HWND editor) {
    RECT button = {};
    GetWindowRect(GetDlgItem(editor, 417), &button);
    MapWindowPoints(nullptr, editor, reinterpret_cast<POINT*>(&button), 2);
    // A button found at client x 813 gives 813 * 96 / 542 = 144 DPI. A left edge at or below 0
    // falls back to 96.
    return button.left > 0 ? MulDiv(button.left, 96, 542) : 96;
}

}  // namespace

EditorWindowView::EditorWindowView(DWORD pid, int imageWidth, int imageHeight, int timeoutMs)
    : window_(FindTopWindow(L"FernwickEditor", nullptr, pid, timeoutMs)), imageWidth_(imageWidth),
      imageHeight_(imageHeight) {
    // The window is usable once it is in front and has painted.
    if (window_) WaitFor([&] { return GetForegroundWindow() == window_ && !GetUpdateRect(window_, nullptr, FALSE); });
}

RECT EditorWindowView::ImageRectOnScreen() const {
    RECT client = {};
    GetClientRect(window_, &client);
    RECT rect = fw::EditorImageRect(client, imageWidth_, imageHeight_, LayoutDpi(window_));
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT EditorWindowView::ScreenPointOf(int x, int y) const {
    RECT client = {};
    GetClientRect(window_, &client);
    const RECT rect = fw::EditorImageRect(client, imageWidth_, imageHeight_, LayoutDpi(window_));
    POINT best = fw::ImageToClient(rect, imageWidth_, imageHeight_, {x, y});
    // Scaled mapping rounds: look around for the client pixel that maps back exactly.
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const POINT candidate = {best.x + dx, best.y + dy};
            const POINT mapped = fw::ClientToImage(rect, imageWidth_, imageHeight_, candidate);
            if (mapped.x == x && mapped.y == y) {
                best = candidate;
                // Both loops run only to 3, so setting the counters to 4 leaves them together. If
                // no candidate maps back to (x, y), the first estimate stays in use.
                dy = dx = 4;
            }
        }
    }
    ClientToScreen(window_, &best);
    return best;
}

void EditorWindowView::DragScreen(POINT from, POINT to) const {
    Drag(from.x, from.y, to.x, to.y);
}

void EditorWindowView::DragImage(int x0, int y0, int x1, int y1) const {
    DragScreen(ScreenPointOf(x0, y0), ScreenPointOf(x1, y1));
}

bool EditorWindowView::Choose(int id, int index) const {
    HWND combo = GetDlgItem(window_, id);
    Click(id);
    if (!WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; })) return false;
    // The arrow keys move relative to the present entry: from 1 to 4 the first loop sends three
    // Downs and the second does not run. If the entry is already right, only Return is sent, which
    // closes the list.
    const int current = Selection(id);
    for (int i = current; i < index; ++i) PressKeys({VK_DOWN});
    for (int i = index; i < current; ++i) PressKeys({VK_UP});
    PressKeys({VK_RETURN});
    // The selection already moves while the list is open, so the closed list has to be checked as
    // well before other input follows.
    return WaitFor([&] { return Selection(id) == index && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; });
}

int EditorWindowView::Selection(int id) const {
    return static_cast<int>(SendDlgItemMessageW(window_, id, CB_GETCURSEL, 0, 0));
}

void EditorWindowView::Click(int id) const {
    RECT rect = {};
    GetWindowRect(GetDlgItem(window_, id), &rect);
    MoveMouse((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    LeftDown();
    LeftUp();
}

HWND EditorWindowView::Focus() const {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    // GetFocus would see only the calling thread's own focus; this asks for that of the editor's
    // thread. The call fails unless cbSize is set, and the null handle is then returned.
    GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
    return info.hwndFocus;
}

HWND EditorWindowView::TextInPlace() const { return GetDlgItem(window_, fw::kTextInPlaceId); }

std::wstring EditorWindowView::TextInPlaceText() const {
    wchar_t text[1024] = {};
    SendMessageW(TextInPlace(), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

HWND FindMessageBox(DWORD pid, const std::wstring& text, int timeoutMs) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            // Passing the previous box as the starting point walks through the top-level dialogs
            // one by one. A box whose text is not there yet gets another look at the next poll.
            for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box;
                 box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(box, &owner);
                if (owner != pid || !IsWindowVisible(box)) continue;
                if (HasChildText(box, text)) {
                    found = box;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

}  // namespace fwtest
