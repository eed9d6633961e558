// The package's README.txt teaches keys; here every key it lists is pressed
// against the code's own key tables, so that the text cannot drift from
// what the program does. The README's action words are mapped to the
// actions they promise (a table per place), and each key must lead there.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tray_texts.h"
#include "config/config.h"
#include "editor/editor_keys.h"
#include "overlay/overlay_keys.h"
#include "pin/pin_keys.h"

namespace {

// Which table a row came from. The same words can promise different actions in different tables:
// "save" is in both the overlay's and the editor's.
enum class Place { Hotkeys, Overlay, Editor, Pin };

// One table line, split but not yet interpreted: both texts are kept as the README writes them,
// and the tests look them up later.
struct KeyRow {
    Place place;
    bool chinese;
    std::wstring keys;
    std::wstring action;
};

// Converts in two calls, the first only to learn the length. Because the byte count is passed, no
// terminator is included and the string gets exactly n characters. Empty input returns early,
// since the API treats a length of zero as an error.
std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty()) return L"";
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

std::wstring ReadReadme() {
    const char* path = std::getenv("FW_README_TXT");
    // An unset variable and a file that cannot be opened both end as an empty string, which SetUp
    // turns into a failure.
    if (!path) return L"";
    // Binary mode keeps the carriage returns; KeyRows removes them line by line.
    std::ifstream file(path, std::ios::binary);
    return FromUtf8(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    // The length is compared first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Key tables follow a line ending in one of these headers; their rows are
// indented by two spaces, the key and its action apart by two or more.
std::vector<KeyRow> KeyRows(const std::wstring& readme) {
    // Both languages share a Place. Matching only the end of a line lets other words stand before
    // the header.
    const std::pair<const wchar_t*, Place> headers[] = {
        {L"默认热键：", Place::Hotkeys},         {L"Default hotkeys:", Place::Hotkeys},
        {L"框选时的按键：", Place::Overlay},     {L"Keys while selecting:", Place::Overlay},
        {L"标注窗口的按键：", Place::Editor},    {L"Keys in the editor:", Place::Editor},
        {L"贴图的按键：", Place::Pin},           {L"Keys on a pin:", Place::Pin},
    };
    std::vector<KeyRow> rows;
    std::wistringstream lines(readme);
    std::wstring line;
    // The Chinese part comes first. A line that is exactly "English" switches over, and nothing
    // switches back.
    bool chinese = true;
    bool inTable = false;
    Place place = Place::Hotkeys;
    while (std::getline(lines, line)) {
        // With the return left on, neither "English" nor a header would match, and each action
        // would end in a character that the tables below do not have.
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (line == L"English") chinese = false;
        // Exactly two spaces of indent make a row; a deeper indent does not. The length test comes
        // before line[2] is read.
        if (inTable && line.rfind(L"  ", 0) == 0 && line.size() > 2 && line[2] != L' ') {
            // In "  Ctrl+S  save as" the gap is found at 8 and the action at 10, which gives
            // "Ctrl+S" and "save as". Single spaces inside either text do not split it. Without a
            // gap both searches give npos, so the line is no row.
            const size_t gap = line.find(L"  ", 2);
            const size_t action = line.find_first_not_of(L' ', gap);
            if (gap != std::wstring::npos && action != std::wstring::npos) {
                rows.push_back({place, chinese, line.substr(2, gap - 2), line.substr(action)});
                continue;
            }
        }
        // Any line that is not a row closes the table, an empty one too, so rows must follow their
        // header directly. The same line is then tried as a header, which lets one table follow
        // another at once.
        inTable = false;
        for (const auto& [header, where] : headers) {
            if (EndsWith(line, header)) {
                inTable = true;
                place = where;
            }
        }
    }
    return rows;
}

// One README key text as the key functions take it: virtual-key codes with the modifiers apart. It
// stays not known when the key's name is not recognised, so that a test fails on it instead of
// passing over it.
struct Press {
    std::vector<WPARAM> keys;  // arrows stand for all four
    bool ctrl = false;
    bool shift = false;
    bool known = false;
};

// Takes its own copy because the prefixes are cut off as they are read. Modifiers may come in
// either order: "Ctrl+Shift+C" sets both flags and leaves "C" to be looked up.
Press ParseKeys(std::wstring text) {
    Press press;
    for (;;) {
        if (text.rfind(L"Ctrl+", 0) == 0) {
            press.ctrl = true;
            text.erase(0, 5);
        } else if (text.rfind(L"Shift+", 0) == 0) {
            press.shift = true;
            text.erase(0, 6);
        } else {
            break;
        }
    }
    // Names map to virtual keys, not characters: "=" and "-" are the keys VK_OEM_PLUS and
    // VK_OEM_MINUS, and digits have the code of their character. A new key name in the README
    // needs an entry here.
    static const std::map<std::wstring, std::vector<WPARAM>> kNames = {
        {L"Enter", {VK_RETURN}}, {L"Esc", {VK_ESCAPE}},   {L"Space", {VK_SPACE}},
        {L"Tab", {VK_TAB}},      {L"Delete", {VK_DELETE}}, {L"F1", {VK_F1}},
        {L"F2", {VK_F2}},        {L"F3", {VK_F3}},         {L"F4", {VK_F4}},
        {L"方向键", {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}},
        {L"Arrows", {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}},
        {L"=", {VK_OEM_PLUS}},   {L"-", {VK_OEM_MINUS}},   {L"0", {'0'}},
        {L"1", {'1'}},
    };
    // Virtual-key codes of letters equal their capital ASCII letters, so no table is needed. A
    // small letter is not accepted and leaves the press unknown.
    if (text.size() == 1 && text[0] >= L'A' && text[0] <= L'Z') {
        press.keys = {static_cast<WPARAM>(text[0])};
    } else if (const auto found = kNames.find(text); found != kNames.end()) {
        press.keys = found->second;
    }
    press.known = !press.keys.empty();
    return press;
}

using OA = fw::OverlayKeyAction;
using EA = fw::EditorKeyAction;

// What each action text promises, in the code's terms.
const std::map<std::wstring, OA>& OverlayActions() {
    // The whole action text must match, brackets included, so rewording the README means changing
    // the key here as well. It is one static map returned by reference, because the tests compare
    // find() from one call with end() from another, which is valid only within the same map.
    static const std::map<std::wstring, OA> kActions = {
        {L"保存", OA::Confirm},
        {L"save", OA::Confirm},
        {L"另存为", OA::SaveAs},
        {L"save as", OA::SaveAs},
        {L"复制选区图片", OA::Copy},
        {L"copy the selection", OA::Copy},
        {L"复制光标处颜色（#RRGGBB）", OA::CopyColourHex},
        {L"copy the colour under the pointer (#RRGGBB)", OA::CopyColourHex},
        {L"复制光标处颜色（RGB(r,g,b)）", OA::CopyColourRgb},
        {L"copy the colour under the pointer (RGB(r,g,b))", OA::CopyColourRgb},
        {L"选取光标下的窗口", OA::PickWindow},
        {L"pick the window under the pointer", OA::PickWindow},
        {L"边缘吸附开 / 关", OA::ToggleSnap},
        {L"snapping on / off", OA::ToggleSnap},
        {L"输入坐标", OA::Coordinates},
        {L"type coordinates", OA::Coordinates},
        {L"标注", OA::Annotate},
        {L"annotate", OA::Annotate},
        {L"贴图", OA::Pin},
        {L"pin", OA::Pin},
        {L"滚动截图", OA::Scroll},
        {L"scrolling capture", OA::Scroll},
        {L"录制 GIF", OA::Record},
        {L"record a GIF", OA::Record},
        {L"选择下一个控制点", OA::NextHandle},
        {L"select the next handle", OA::NextHandle},
        {L"选择上一个控制点", OA::PreviousHandle},
        {L"select the previous handle", OA::PreviousHandle},
        {L"移动选区（或控制点）1 像素", OA::Nudge},
        {L"move the selection (or the handle) by 1 pixel", OA::Nudge},
        {L"移动 10 像素", OA::NudgeFar},
        {L"move by 10 pixels", OA::NudgeFar},
        {L"显示 / 隐藏键位面板", OA::KeyPanel},
        {L"show / hide the key panel", OA::KeyPanel},
        {L"取消", OA::Escape},
        {L"cancel", OA::Escape},
    };
    return kActions;
}

// The tool is -1 for actions that choose none. The test compares it for these rows too, so
// EditorKeyFor has to report -1 there.
struct EditorPromise {
    EA action;
    int tool = -1;
};

const std::map<std::wstring, EditorPromise>& EditorActions() {
    // Tools in the chooser's order.
    static const std::map<std::wstring, EditorPromise> kActions = {
        {L"矩形", {EA::Tool, 0}},          {L"rectangle", {EA::Tool, 0}},
        {L"箭头", {EA::Tool, 1}},          {L"arrow", {EA::Tool, 1}},
        {L"文字", {EA::Tool, 2}},          {L"text", {EA::Tool, 2}},
        {L"马赛克", {EA::Tool, 3}},        {L"mosaic", {EA::Tool, 3}},
        {L"实色遮挡", {EA::Tool, 4}},      {L"solid cover", {EA::Tool, 4}},
        {L"椭圆", {EA::Tool, 5}},          {L"ellipse", {EA::Tool, 5}},
        {L"直线", {EA::Tool, 6}},          {L"line", {EA::Tool, 6}},
        {L"画笔", {EA::Tool, 7}},          {L"pen", {EA::Tool, 7}},
        {L"荧光笔", {EA::Tool, 8}},        {L"highlighter", {EA::Tool, 8}},
        {L"序号", {EA::Tool, 9}},          {L"numbered marker", {EA::Tool, 9}},
        {L"选择", {EA::Tool, 10}},         {L"select", {EA::Tool, 10}},
        {L"裁剪", {EA::Tool, 11}},         {L"crop", {EA::Tool, 11}},
        {L"模糊", {EA::Tool, 12}},         {L"blur", {EA::Tool, 12}},
        {L"放大（Ctrl+滚轮同样，以指针处为中心）", {EA::ZoomIn}},
        {L"zoom in (Ctrl+wheel too, around the pointer)", {EA::ZoomIn}},
        {L"缩小", {EA::ZoomOut}},          {L"zoom out", {EA::ZoomOut}},
        {L"适合窗口", {EA::ZoomFit}},      {L"fit the window", {EA::ZoomFit}},
        {L"100 %", {EA::Zoom100}},
        {L"删除选中的标注", {EA::Delete}}, {L"delete the selected mark", {EA::Delete}},
        {L"撤销", {EA::Undo}},             {L"undo", {EA::Undo}},
        {L"重做", {EA::Redo}},             {L"redo", {EA::Redo}},
        {L"保存", {EA::Save}},             {L"save", {EA::Save}},
        {L"另存为", {EA::SaveAs}},         {L"save as", {EA::SaveAs}},
        {L"复制", {EA::Copy}},             {L"copy", {EA::Copy}},
        {L"关闭（有改动时先询问）", {EA::Cancel}},
        {L"close (asks first when there are changes)", {EA::Cancel}},
    };
    return kActions;
}

// Pins have just these two actions to document; the test counts them, so a third needs entries
// here and a new count there.
const std::map<std::wstring, fw::PinKeyAction>& PinActions() {
    static const std::map<std::wstring, fw::PinKeyAction> kActions = {
        {L"复制原像素图片", fw::PinKeyAction::Copy},
        {L"copy the original pixels", fw::PinKeyAction::Copy},
        {L"关闭此贴图", fw::PinKeyAction::Close},
        {L"close this pin", fw::PinKeyAction::Close},
    };
    return kActions;
}

// Hotkey slots as the settings name them.
const std::map<std::wstring, int>& HotkeySlots() {
    // Only slots with a default binding need a name here. If another slot is given a default, the
    // pin and hotkey test fails until the README has a row for it and this map its action text.
    static const std::map<std::wstring, int> kSlots = {
        {L"区域截图", 0}, {L"region capture", 0},      {L"固定区域快截", 1},
        {L"fixed-region capture", 1}, {L"截全屏", 2}, {L"full-screen capture", 2},
    };
    return kSlots;
}

class PackageReadme : public testing::Test {
protected:
    // Runs anew for each test, as googletest builds a fresh fixture every time. A failed ASSERT
    // here keeps the test body from running, so the loops over rows cannot pass merely because
    // there was no text.
    void SetUp() override {
        readme_ = ReadReadme();
        ASSERT_FALSE(readme_.empty()) << "FW_README_TXT names the package's README.txt";
        rows_ = KeyRows(readme_);
    }
    // Filters by table and language, so that each language has to be complete by itself and a key
    // missing from one is not hidden by the other.
    std::vector<KeyRow> Rows(Place place, bool chinese) const {
        std::vector<KeyRow> out;
        for (const KeyRow& row : rows_) {
            if (row.place == place && row.chinese == chinese) out.push_back(row);
        }
        return out;
    }
    std::wstring readme_;
    std::vector<KeyRow> rows_;
};

// Turns wide text into UTF-8 for failure messages. The length -1 makes the API count the
// terminator, hence n - 1 characters for the string; the second call writes n bytes, the last
// being the zero that lands on the string's own terminator.
std::string Narrow(const std::wstring& text) {
    std::string out;
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

TEST_F(PackageReadme, OverlayKeysDoWhatTheTextSays) {
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        std::set<OA> documented;
        for (const KeyRow& row : Rows(Place::Overlay, chinese)) {
            SCOPED_TRACE(Narrow(row.keys + L"  " + row.action));
            const Press press = ParseKeys(row.keys);
            // ASSERT rather than EXPECT: an unknown key has no codes to press, and the lookup
            // below must not be used when it finds nothing.
            ASSERT_TRUE(press.known) << "a key the test does not know";
            const auto promise = OverlayActions().find(row.action);
            ASSERT_NE(promise, OverlayActions().end()) << "an action the test does not know";
            // An arrow row stands for four keys, and each of them must lead to the promised
            // action.
            for (const WPARAM key : press.keys) {
                EXPECT_EQ(fw::OverlayKeyActionFor(key, press.ctrl, press.shift), promise->second);
            }
            documented.insert(promise->second);
        }
        // And nothing the overlay does by key is left out.
        for (int a = static_cast<int>(OA::Escape); a <= static_cast<int>(OA::KeyPanel); ++a) {
            // The loop covers the values from Escape to KeyPanel, so an action is checked here
            // only if it is declared between these two.
            EXPECT_TRUE(documented.count(static_cast<OA>(a))) << "overlay action " << a << " is not documented";
        }
    }
    // "?" is the panel's other key, as the key panel itself says.
    EXPECT_EQ(fw::OverlayCharActionFor(L'?'), OA::KeyPanel);
}

TEST_F(PackageReadme, EditorKeysDoWhatTheTextSays) {
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        std::set<int> tools;
        std::set<EA> actions;
        for (const KeyRow& row : Rows(Place::Editor, chinese)) {
            SCOPED_TRACE(Narrow(row.keys + L"  " + row.action));
            const Press press = ParseKeys(row.keys);
            ASSERT_TRUE(press.known);
            // The call below always passes false for Shift, so a row with Shift would be checked
            // as a different key. It is refused instead.
            ASSERT_FALSE(press.shift);
            const auto promise = EditorActions().find(row.action);
            ASSERT_NE(promise, EditorActions().end()) << "an action the test does not know";
            // Only the first key is pressed, which is enough while each editor row names a single
            // key. The press being known ensures that there is one.
            const fw::EditorKey got = fw::EditorKeyFor(press.keys[0], press.ctrl, false);
            EXPECT_EQ(got.action, promise->second.action);
            EXPECT_EQ(got.tool, promise->second.tool);
            // Other actions carry -1 as their tool, which would add a false entry to the count.
            if (got.action == EA::Tool) tools.insert(got.tool);
            actions.insert(got.action);
        }
        // The set holds distinct tools, 0 to 12, so two rows for the same tool cannot make up for
        // a missing one.
        EXPECT_EQ(tools.size(), 13u) << "every tool has its letter listed";
        // Tool is left out of this list because the count above already covers it.
        for (const EA a : {EA::Cancel, EA::Undo, EA::Redo, EA::Save, EA::SaveAs, EA::Copy, EA::Delete, EA::ZoomIn,
                           EA::ZoomOut, EA::ZoomFit, EA::Zoom100}) {
            EXPECT_TRUE(actions.count(a)) << "editor action " << static_cast<int>(a) << " is not documented";
        }
    }
}

TEST_F(PackageReadme, PinKeysAndDefaultHotkeysAreTheCodes) {
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        std::set<fw::PinKeyAction> pinActions;
        for (const KeyRow& row : Rows(Place::Pin, chinese)) {
            SCOPED_TRACE(Narrow(row.keys + L"  " + row.action));
            const Press press = ParseKeys(row.keys);
            ASSERT_TRUE(press.known);
            const auto promise = PinActions().find(row.action);
            ASSERT_NE(promise, PinActions().end());
            // Shift is not part of a pin's keys, so only Ctrl is passed on.
            EXPECT_EQ(fw::PinKeyActionFor(press.keys[0], press.ctrl), promise->second);
            pinActions.insert(promise->second);
        }
        EXPECT_EQ(pinActions.size(), 2u);

        std::set<int> slots;
        for (const KeyRow& row : Rows(Place::Hotkeys, chinese)) {
            SCOPED_TRACE(Narrow(row.keys + L"  " + row.action));
            const auto slot = HotkeySlots().find(row.action);
            ASSERT_NE(slot, HotkeySlots().end());
            // Here the README's text is compared with the label the program itself makes for the
            // default, so the spelling and order of the modifiers must agree too, not just the
            // key.
            EXPECT_EQ(row.keys, fw::CompactHotkeyLabel(fw::DefaultHotkey(slot->second)));
            slots.insert(slot->second);
        }
        // Every slot that has a default binding is listed.
        for (int slot = 0; slot < fw::kHotkeyCount; ++slot) {
            // Works both ways: a slot with a default must have a row, and a slot without one,
            // whose key is 0, must have none.
            EXPECT_EQ(slots.count(slot) == 1, fw::DefaultHotkey(slot).key != 0) << "slot " << slot;
        }
    }
}

TEST_F(PackageReadme, ListsEveryCaptureKindInBothLanguages) {
    for (const wchar_t* kind : {L"区域截图", L"截全屏", L"当前窗口截图", L"固定区域快截", L"上次区域快截",
                                L"延时截图", L"滚动截图", L"Region", L"Full screen", L"Current window",
                                L"Fixed region", L"Last region", L"Delayed", L"Scrolling"}) {
        // The line break and two spaces tie the name to the start of an indented line, so a
        // mention within a sentence does not count. Only the beginning is compared; whatever
        // follows the name is free.
        EXPECT_NE(readme_.find(std::wstring(L"\n  ") + kind), std::wstring::npos) << Narrow(kind);
    }
    for (const wchar_t* topic : {L"使用方法", L"How to use", L"开机启动", L"Start at logon", L"卸载", L"Removing it",
                                 L"文件保存在哪里", L"Where files go"}) {
        // Topics may stand anywhere in the text. This only notices a section that has gone, not
        // what it says.
        EXPECT_NE(readme_.find(topic), std::wstring::npos) << Narrow(topic);
    }
}

}  // namespace
