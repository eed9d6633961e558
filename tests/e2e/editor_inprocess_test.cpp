// The editor driven in this process, where the application's state can be
// read: the opening failure, the guard's message, the pin button with and
// without room for a pin, and the task's end closing the editor.
#include <gtest/gtest.h>
#include <windows.h>


#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/window_classes.h"
#include "capture/pixel_budget.h"
#include "editor/editor_geometry.h"
#include "editor/editor_window.h"
#include "editor/editor_zoom.h"
#include "editor/text_in_place.h"
#include "output/review_layout.h"
#include "output/review_window.h"
#include "pin/pin_window.h"
#include "ui/coordinate_window.h"
#include "ui/window_scale.h"
#include "editor_driving.h"
#include "in_process_host.h"
#include "message_box_watcher.h"
#include "test_support.h"

namespace {

fw::Annotation SolidDot() {
    fw::Annotation a;
    a.tool = fw::ToolSolid;
    a.x1 = a.y1 = 1;
    return a;
}

class EditorInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(app_.host, nullptr);
        capture_ = fw::CreateImage(64, 48);
        app_.resultImage = capture_;
        app_.taskState = fw::TaskState::Result;
        app_.pins.hiddenForCapture = true;
    }
    void TearDown() override {
        fw::EndTask(app_);
        fw::CloseAllPins(app_);
    }

    // The editor open on the capture with one committed mark; drawn_ is the
    // picture with it.
    void OpenWithOneMark() {
        fw::OpenEditor(app_, capture_);
        ASSERT_NE(app_.editor.window, nullptr);
        fw::AddAnnotation(*app_.editor.document, SolidDot());
        drawn_ = app_.editor.document->current;
    }

    fw::App app_;
    fwtest::InProcessHost host_{app_, L"Fernwick editor test"};
    fw::ImagePtr capture_;
    fw::ImagePtr drawn_;
};

// A press of the left button (or a double-click) on picture pixel (x, y).
void PressOnPicture(fw::App& app, int x, int y, UINT message = WM_LBUTTONDOWN) {
    const HWND editor = app.editor.window;
    const fw::Image& picture = *app.editor.document->current;
    const RECT shown = fw::EditorShownRect(app, editor);
    // The middle of the pixel's shown square, which maps back to it at any zoom.
    const POINT corner = fw::ImageToClient(shown, picture.width, picture.height, {x, y});
    const POINT next = fw::ImageToClient(shown, picture.width, picture.height, {x + 1, y + 1});
    const POINT at = {(corner.x + next.x) / 2, (corner.y + next.y) / 2};
    SendMessageW(editor, message, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    if (GetCapture() == editor) SendMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void ChooseTool(HWND editor, int tool) { SendDlgItemMessageW(editor, fw::EditorToolId, CB_SETCURSEL, tool, 0); }

std::vector<fw::PlacedMark> Marks(const fw::App& app) { return fw::MarksInEffect(*app.editor.document); }

void ExpectOneBoxOwnedBy(const fwtest::MessageBoxWatcher& boxes, const std::wstring& text, HWND owner) {
    const auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(seen[0].owner, owner);
}

TEST_F(EditorInProcess, OpensOnTheResultWithThePinsStillHiddenAndTheTaskEndClosesIt) {
    fw::OpenEditor(app_, capture_);
    ASSERT_NE(app_.editor.window, nullptr);
    ASSERT_TRUE(app_.editor.document);
    EXPECT_EQ(app_.editor.document->current, capture_);
    EXPECT_TRUE(app_.pins.hiddenForCapture);
    EXPECT_EQ(SendDlgItemMessageW(app_.editor.window, fw::EditorWidthId, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessageW(app_.editor.window, fw::EditorFontSizeId, CB_GETCURSEL, 0, 0), 1);

    const HWND window = app_.editor.window;
    fw::EndTask(app_);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(app_.editor.window, nullptr);
    EXPECT_FALSE(app_.editor.document);
    EXPECT_FALSE(app_.pins.hiddenForCapture);
    EXPECT_EQ(app_.taskState, fw::TaskState::Idle);
}

TEST_F(EditorInProcess, WhenTheWindowCannotBeMadeTheCaptureGoesToTheReviewWindow) {
    ASSERT_TRUE(UnregisterClassW(fw::kEditorClass, app_.instance));
    fw::OpenEditor(app_, capture_);
    fw::RegisterWindowClasses(app_.instance);
    EXPECT_EQ(app_.editor.window, nullptr);
    EXPECT_FALSE(app_.editor.document);
    EXPECT_NE(app_.review, nullptr);
    EXPECT_EQ(app_.reviewStatus, L"无法建立标注图像，原图仍保留。");
    EXPECT_EQ(app_.resultImage, capture_);
    EXPECT_FALSE(app_.pins.hiddenForCapture);
}

TEST_F(EditorInProcess, PinHandsTheAnnotatedPictureToANewPinAndEndsTheTask) {
    ASSERT_NO_FATAL_FAILURE(OpenWithOneMark());
    // Where the editor shows its picture on the screen.
    const HWND editor = app_.editor.window;
    RECT client = {};
    GetClientRect(editor, &client);
    const auto scale = app_.scales.find(editor);
    const int dpi = scale == app_.scales.end() ? app_.systemDpi : scale->second.dpi;
    const fw::Image& shown = *app_.editor.document->current;
    RECT picture = fw::EditorImageRect(client, shown.width, shown.height, dpi);
    MapWindowPoints(editor, nullptr, reinterpret_cast<POINT*>(&picture), 2);

    SendMessageW(app_.editor.window, WM_COMMAND, fw::EditorPinId, 0);
    EXPECT_EQ(app_.editor.window, nullptr);
    ASSERT_EQ(app_.pins.list.size(), 1u);
    EXPECT_EQ(app_.pins.list[0]->image, drawn_);
    // The pin opens over it at its shown size: moved down at most, when its
    // caption would otherwise leave the work area.
    RECT pinClient = {};
    GetClientRect(app_.pins.list[0]->window, &pinClient);
    POINT origin = {0, 0};
    ClientToScreen(app_.pins.list[0]->window, &origin);
    EXPECT_EQ(pinClient.right, picture.right - picture.left);
    EXPECT_EQ(pinClient.bottom, picture.bottom - picture.top);
    EXPECT_EQ(origin.x, picture.left);
    EXPECT_GE(origin.y, picture.top);
    EXPECT_TRUE(IsWindowVisible(app_.pins.list[0]->window));
    EXPECT_FALSE(app_.pins.hiddenForCapture);
    EXPECT_EQ(app_.taskState, fw::TaskState::Idle);
}

TEST_F(EditorInProcess, PinAtTheLimitShowsThePinMessageAndKeepsTheEditorAndItsHistory) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fw::CreatePin(app_, fw::CreateImage(8, 8)));
    ASSERT_NO_FATAL_FAILURE(OpenWithOneMark());

    const HWND editor = app_.editor.window;
    {
        const fwtest::MessageBoxWatcher boxes;
        SendMessageW(editor, WM_COMMAND, fw::EditorPinId, 0);
        ExpectOneBoxOwnedBy(boxes, L"最多保留 3 张贴图且合计不超过 64 MiB，请关闭旧贴图后重试。", editor);
    }
    ASSERT_NE(app_.editor.window, nullptr);
    EXPECT_EQ(app_.editor.document->current, drawn_);
    EXPECT_EQ(app_.editor.document->activeCount, 1u);
    EXPECT_EQ(app_.resultImage, capture_);
    EXPECT_EQ(app_.taskState, fw::TaskState::Result);
    EXPECT_EQ(app_.pins.list.size(), 3u);
}

TEST_F(EditorInProcess, AFailedUndoShowsTheOneMessageAndKeepsPictureAndHistory) {
    ASSERT_NO_FATAL_FAILURE(OpenWithOneMark());
    // Undoing the only mark shows the capture without drawing anything, so
    // a second mark makes the undo draw; drawn_ held here makes it need a
    // new picture, for which the budget has no room.
    fw::AddAnnotation(*app_.editor.document, SolidDot());
    drawn_ = app_.editor.document->current;

    const HWND editor = app_.editor.window;
    {
        const fwtest::MessageBoxWatcher boxes;
        fw::BudgetReservation full;
        full.reserve(fw::kPixelBudgetLimit - fw::PixelBudget::Outstanding());
        SendMessageW(editor, WM_COMMAND, fw::EditorUndoId, 0);
        ExpectOneBoxOwnedBy(boxes, L"标注操作未完成；可能超出像素或操作预算，原图和历史已保留。", editor);
    }
    ASSERT_NE(app_.editor.window, nullptr);
    EXPECT_EQ(app_.editor.document->current, drawn_);
    EXPECT_EQ(app_.editor.document->activeCount, 2u);
}

TEST_F(EditorInProcess, CloseWithNothingDrawnEndsTheTaskWithoutAQuestion) {
    fw::OpenEditor(app_, capture_);
    ASSERT_NE(app_.editor.window, nullptr);
    SendMessageW(app_.editor.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(app_.editor.window, nullptr);
    EXPECT_EQ(app_.taskState, fw::TaskState::Idle);
    EXPECT_FALSE(app_.resultImage);
}

TEST_F(EditorInProcess, HasATaskbarButtonAndARefusedCaptureBringsItBackInFront) {
    fw::OpenEditor(app_, capture_);
    const HWND editor = app_.editor.window;
    ASSERT_NE(editor, nullptr);
    // Owned by the hidden host, only this style gives it a taskbar button.
    EXPECT_NE(GetWindowLongPtrW(editor, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    ShowWindow(editor, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(editor));

    fw::DispatchCommand(app_, fw::CommandRegion, nullptr);
    EXPECT_EQ(app_.taskState, fw::TaskState::Result);
    EXPECT_EQ(app_.editor.window, editor);
    EXPECT_FALSE(IsIconic(editor));
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == editor; }));
}

// The editor's scaled copy of the picture must never be what makes a render
// fail: with the budget full except for that copy, undo, redo and a new
// mark drawn with the mouse all succeed.
TEST_F(EditorInProcess, TheShownCopyNeverMakesARenderFail) {
    struct Step {
        const char* name;
        void (*act)(HWND editor, const RECT& picture);
        uint32_t activeAfter;
    };
    const Step steps[] = {
        {"undo", [](HWND editor, const RECT&) { SendMessageW(editor, WM_COMMAND, fw::EditorUndoId, 0); }, 0},
        {"redo", [](HWND editor, const RECT&) { SendMessageW(editor, WM_COMMAND, fw::EditorRedoId, 0); }, 1},
        {"a box drawn with the mouse",
         [](HWND editor, const RECT& picture) {
             SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(picture.left + 5, picture.top + 5));
             SendMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(picture.left + 60, picture.top + 40));
             SendMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(picture.left + 60, picture.top + 40));
         },
         2},
    };
    ASSERT_NO_FATAL_FAILURE(OpenWithOneMark());
    const HWND editor = app_.editor.window;
    ShowWindow(editor, SW_MAXIMIZE);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The copy at the shown size, made by a paint.
        app_.editor.view.Reset();
        const uint32_t withoutCopy = fw::PixelBudget::Outstanding();
        InvalidateRect(editor, nullptr, FALSE);
        UpdateWindow(editor);
        ASSERT_GT(fw::PixelBudget::Outstanding(), withoutCopy);

        RECT client = {};
        GetClientRect(editor, &client);
        const fw::Image& shown = *app_.editor.document->current;
        const RECT picture =
            fw::EditorImageRect(client, shown.width, shown.height, app_.scales.at(editor).dpi);
        const fwtest::MessageBoxWatcher boxes;
        {
            fw::BudgetReservation full;
            full.reserve(fw::kPixelBudgetLimit - fw::PixelBudget::Outstanding());
            step.act(editor, picture);
        }
        EXPECT_TRUE(boxes.Seen().empty());
        ASSERT_NE(app_.editor.window, nullptr);
        EXPECT_EQ(app_.editor.document->activeCount, step.activeAfter);
    }
}

// A label's background, as the control paints it for its window.
COLORREF LabelBackground(HWND control) {
    RECT client = {};
    GetClientRect(control, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    // The far end of the label is past its text.
    const COLORREF colour = GetPixel(dc, client.right - 2, client.bottom - 2);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colour;
}

HWND FirstStatic(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (lstrcmpiW(name, L"Static") == 0) return child;
    }
    return nullptr;
}

TEST_F(EditorInProcess, LabelsTakeTheirWindowsBackground) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    fw::OpenEditor(app_, capture_);
    ASSERT_NE(app_.editor.window, nullptr);
    fw::ShowReviewWindow(app_);
    ASSERT_NE(app_.review, nullptr);
    EXPECT_EQ(LabelBackground(FirstStatic(app_.editor.window)), window) << "editor hint";
    EXPECT_EQ(LabelBackground(GetDlgItem(app_.review, fw::ReviewStatusId)), window) << "review status";

    fw::EndTask(app_);  // the coordinate window opens for the fixed region only with no task
    fw::OpenCoordinateDialog(app_, true);
    ASSERT_NE(app_.coordinates.window, nullptr);
    EXPECT_EQ(LabelBackground(FirstStatic(app_.coordinates.window)), window) << "coordinate label";
    fw::CloseCoordinateDialog(app_);
}

std::wstring ComboItem(HWND editor, int id, int index) {
    wchar_t text[64] = {};
    SendDlgItemMessageW(editor, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(EditorInProcess, ChoosersOfferTheNewerToolsAndAColourOfOnesOwn) {
    fw::OpenEditor(app_, capture_);
    const HWND editor = app_.editor.window;
    ASSERT_NE(editor, nullptr);
    const wchar_t* tools[] = {L"矩形", L"箭头", L"文字", L"马赛克", L"实色遮挡", L"椭圆",
                              L"直线", L"画笔", L"荧光笔", L"序号", L"选择", L"裁剪", L"模糊"};
    ASSERT_EQ(SendDlgItemMessageW(editor, fw::EditorToolId, CB_GETCOUNT, 0, 0), 13);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(ComboItem(editor, fw::EditorToolId, i), tools[i]);
    ASSERT_EQ(SendDlgItemMessageW(editor, fw::EditorColorId, CB_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(ComboItem(editor, fw::EditorColorId, 5), L"黄色");
    EXPECT_EQ(ComboItem(editor, fw::EditorColorId, 6), L"自定义…");

    // The wider colour chooser pushes the rest of its row 30 units right.
    const struct {
        int id;
        int x, width;
    } row[] = {{fw::EditorToolId, 10, 110},     {fw::EditorColorId, 128, 120}, {fw::EditorWidthId, 256, 80},
               {fw::EditorFontSizeId, 344, 100}};
    for (const auto& control : row) {
        RECT r = {};
        GetWindowRect(GetDlgItem(editor, control.id), &r);
        MapWindowPoints(nullptr, editor, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, fw::ScaleForWindow(app_, editor, control.x)) << control.id;
        EXPECT_EQ(r.right - r.left, fw::ScaleForWindow(app_, editor, control.width)) << control.id;
    }
}

// The hint names every key; at 96, 144 and 192 DPI it fits its label and
// the label fits the window.
TEST_F(EditorInProcess, TheHintFitsAtEveryDpi) {
    fw::OpenEditor(app_, capture_);
    const HWND editor = app_.editor.window;
    ASSERT_NE(editor, nullptr);
    const HWND hint = FirstStatic(editor);
    ASSERT_NE(hint, nullptr);
    wchar_t text[256] = {};
    GetWindowTextW(hint, text, 256);
    const std::wstring lines[] = {
        L"快捷键：R 矩形 A 箭头 T 文字 M 马赛克 B 遮挡 O 椭圆 L 直线 D 画笔 H 荧光笔 N 序号 V 选择 C 裁剪 U 模糊",
        L"Del 删除 · 方向键 微移 · Enter 保存 · Ctrl+S 另存为 · Ctrl+C 复制 · Esc 关闭 · Ctrl+滚轮 缩放 · 空格+拖动 平移"};
    EXPECT_EQ(std::wstring(text), lines[0] + L"\n" + lines[1]);
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        RECT suggested = fw::EditorWindowRect(work, dpi);
        SendMessageW(editor, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT label = {};
        GetClientRect(hint, &label);
        HDC dc = GetDC(hint);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hint, WM_GETFONT, 0, 0)));
        // Each line on its own line, none wrapped: the label as wide as the
        // widest, as tall as both.
        RECT drawn = label;
        DrawTextW(dc, text, -1, &drawn, DT_CALCRECT | DT_NOPREFIX);
        SIZE extent[2] = {};
        for (int i = 0; i < 2; ++i) {
            GetTextExtentPoint32W(dc, lines[i].c_str(), static_cast<int>(lines[i].size()), &extent[i]);
        }
        SelectObject(dc, old);
        ReleaseDC(hint, dc);
        EXPECT_LE(extent[0].cx, label.right);
        EXPECT_LE(extent[1].cx, label.right);
        EXPECT_LE(drawn.bottom - drawn.top, label.bottom);
        EXPECT_GE(drawn.bottom - drawn.top, extent[0].cy + extent[1].cy);
        RECT client = {};
        GetClientRect(editor, &client);
        MapWindowPoints(hint, editor, reinterpret_cast<POINT*>(&label), 2);
        EXPECT_LE(label.right, client.right);
        // The picture starts below the hint.
        EXPECT_GE(fw::EditorImageArea(client, dpi).top, label.bottom);
    }
}

// Typed text becomes one mark with "\n" between its lines at the pressed
// pixel; empty text adds nothing; typed again, the text changes in one
// history entry that one undo takes back.
TEST_F(EditorInProcess, TextTypedInPlaceCommitsOneMarkAndTypedAgainChangesItInOneStep) {
    fw::OpenEditor(app_, capture_);
    const HWND editor = app_.editor.window;
    ASSERT_NE(editor, nullptr);
    ChooseTool(editor, fw::ToolText);
    SendDlgItemMessageW(editor, fw::EditorColorId, CB_SETCURSEL, 1, 0);  // 蓝色
    PressOnPicture(app_, 5, 6);
    HWND edit = GetDlgItem(editor, fw::kTextInPlaceId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 4096);
    SetWindowTextW(edit, L"ab\r\ncd\r\n\r\n");
    // A press elsewhere with another tool commits it; that click draws nothing.
    ChooseTool(editor, fw::ToolRectangle);
    PressOnPicture(app_, 40, 30);
    EXPECT_EQ(GetDlgItem(editor, fw::kTextInPlaceId), nullptr);
    EXPECT_EQ(GetFocus(), editor);
    std::vector<fw::PlacedMark> marks = Marks(app_);
    ASSERT_EQ(marks.size(), 1u);
    const fw::Annotation& typed = marks[0].mark;
    EXPECT_EQ(typed.tool, fw::ToolText);
    EXPECT_EQ(typed.text, L"ab\ncd");
    EXPECT_EQ(typed.x0, 5);
    EXPECT_EQ(typed.y0, 6);
    EXPECT_EQ(typed.x1, 5);
    EXPECT_EQ(typed.y1, 6);
    EXPECT_EQ(typed.color, RGB(30, 100, 240));
    EXPECT_EQ(typed.fontSize, 22);
    const uint32_t entries = app_.editor.document->activeCount;

    // Empty, or only blanks: nothing.
    for (const wchar_t* blank : {L"", L" \r\n\t"}) {
        ChooseTool(editor, fw::ToolText);
        PressOnPicture(app_, 30, 20);
        edit = GetDlgItem(editor, fw::kTextInPlaceId);
        ASSERT_NE(edit, nullptr);
        SetWindowTextW(edit, blank);
        SendMessageW(editor, WM_COMMAND, fw::EditorRedoId, 0);  // a command commits it first
        EXPECT_EQ(GetDlgItem(editor, fw::kTextInPlaceId), nullptr);
        EXPECT_EQ(app_.editor.document->activeCount, entries);
    }

    // Typed again with 选择: the mark leaves the shown picture meanwhile.
    ChooseTool(editor, fw::ToolSelect);
    PressOnPicture(app_, 7, 10, WM_LBUTTONDBLCLK);
    edit = GetDlgItem(editor, fw::kTextInPlaceId);
    ASSERT_NE(edit, nullptr);
    wchar_t shown[64] = {};
    GetWindowTextW(edit, shown, 64);
    EXPECT_STREQ(shown, L"ab\r\ncd");
    ASSERT_TRUE(app_.editor.textInPlace.under);
    EXPECT_EQ(app_.editor.textInPlace.under->pixels, capture_->pixels);
    SetWindowTextW(edit, L"xyz");
    SendMessageW(editor, WM_COMMAND, fw::EditorUndoId, 0);  // commits the change, then undoes it
    marks = Marks(app_);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].mark.text, L"ab\ncd");
    EXPECT_EQ(app_.editor.document->activeCount, entries);
    SendMessageW(editor, WM_COMMAND, fw::EditorRedoId, 0);
    marks = Marks(app_);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].mark.text, L"xyz");
    EXPECT_EQ(marks[0].mark.x0, 5);
    EXPECT_EQ(app_.editor.selected, marks[0].id);

    // Emptied when typed again, the mark goes (one entry, undone in one step).
    PressOnPicture(app_, 7, 10, WM_LBUTTONDBLCLK);
    ASSERT_NE(GetDlgItem(editor, fw::kTextInPlaceId), nullptr);
    SetWindowTextW(GetDlgItem(editor, fw::kTextInPlaceId), L"");
    PressOnPicture(app_, 50, 40);
    EXPECT_TRUE(Marks(app_).empty());
    SendMessageW(editor, WM_COMMAND, fw::EditorUndoId, 0);
    ASSERT_EQ(Marks(app_).size(), 1u);
    EXPECT_EQ(Marks(app_)[0].mark.text, L"xyz");
}

}  // namespace
