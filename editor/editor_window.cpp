#include "editor/editor_window.h"

#include <commdlg.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/message_boxes.h"
#include "app/modal_dialog_scope.h"
#include "editor/annotation_rendering.h"
#include "editor/editor_geometry.h"
#include "editor/editor_keys.h"
#include "editor/editor_painting.h"
#include "editor/editor_save_as.h"
#include "editor/editor_view.h"
#include "editor/editor_zoom.h"
#include "editor/mark_editing.h"
#include "editor/mark_geometry.h"
#include "editor/mark_hit_test.h"
#include "editor/text_in_place.h"
#include "output/clipboard_action.h"
#include "output/review_window.h"
#include "output/save_job.h"
#include "pin/pin_window.h"
#include "ui/controls.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

template <size_t N>
std::vector<std::wstring> ChoiceLabels(const std::array<AnnotationChoice, N>& choices) {
    std::vector<std::wstring> labels;
    for (const AnnotationChoice& choice : choices) labels.emplace_back(choice.label);
    return labels;
}

constexpr int kCustomColorIndex = static_cast<int>(kAnnotationColors.size());  // after the fixed colours
constexpr UINT WM_EDITOR_CUSTOM_COLOR = WM_APP + 21;
// Every key, in two lines: the tools, then what acts on the picture and the outputs.
constexpr const wchar_t* kHint =
    L"快捷键：R 矩形 A 箭头 T 文字 M 马赛克 B 遮挡 O 椭圆 L 直线 D 画笔 H 荧光笔 N 序号 V 选择 C 裁剪 U 模糊\n"
    L"Del 删除 · 方向键 微移 · Enter 保存 · Ctrl+S 另存为 · Ctrl+C 复制 · Esc 关闭 · Ctrl+滚轮 缩放 · 空格+拖动 平移";

std::vector<std::wstring> ColorLabels() {
    std::vector<std::wstring> labels = ChoiceLabels(kAnnotationColors);
    labels.emplace_back(L"自定义…");
    return labels;
}

void CreateEditorControls(App& app, HWND window) {
    struct Chooser {
        int id;
        int x;
        int width;
        std::vector<std::wstring> items;
        int selected;
    };
    const Chooser choosers[] = {
        {EditorToolId, 10, 110, ChoiceLabels(kAnnotationTools), 0},
        {EditorColorId, 128, 120, ColorLabels(), 0},
        {EditorWidthId, 256, 80, ChoiceLabels(kAnnotationWidths), kDefaultWidthIndex},
        {EditorFontSizeId, 344, 100, ChoiceLabels(kAnnotationFontSizes), kDefaultFontSizeIndex},
    };
    static constexpr const wchar_t* kButtons[] = {L"撤销", L"重做", L"保存", L"另存为",
                                                  L"复制", L"贴图", L"重选", L"关闭"};
    bool created = true;
    for (const Chooser& chooser : choosers) {
        created = CreateCombo(app, window, chooser.id, chooser.x, 8, chooser.width, chooser.items, chooser.selected) &&
                  created;
    }
    for (int i = 0; i < 8; ++i) {
        created = CreateControl(app, window, L"BUTTON", kButtons[i], WS_TABSTOP, EditorUndoId + i, 10 + 76 * i, 44,
                                70, 28) &&
                  created;
    }
    created = CreateLabel(app, window, kHint, 10, kEditorHintTop, kEditorHintWidth, kEditorHintHeight) && created;
    created = CreateControl(app, window, L"STATIC", L"100 %", SS_LEFT, EditorZoomId, 620, 50, 80, 22) && created;
    if (!created) throw std::runtime_error("editor controls");
}

int Selection(HWND window, int id) {
    return static_cast<int>(SendDlgItemMessageW(window, id, CB_GETCURSEL, 0, 0));
}

// A chooser's choice is final when it is confirmed, or changed with the
// list closed (by keys); not while the open list is browsed.
bool ChoiceIsFinal(HWND window, int id, int notification) {
    const bool dropped = SendDlgItemMessageW(window, id, CB_GETDROPPEDSTATE, 0, 0) != 0;
    return notification == CBN_SELENDOK || (notification == CBN_SELCHANGE && !dropped);
}

RECT ImageRectOf(const App& app, HWND window) { return EditorShownRect(app, window); }

// A client rectangle of window in screen pixels.
PixelRect ScreenRectOf(HWND window, RECT r) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return PixelRect{r.left, r.top, r.right, r.bottom};
}

// The shown copy is made again for every new picture anyway; letting it go
// before a render keeps its pixels from counting against the render.
void ReleaseViewForRender(EditorState& editor) { editor.view.Reset(); }

POINT MappedPoint(const App& app, HWND window, LPARAM lParam) {
    const Image& picture = *app.editor.document->current;
    return ClientToImage(ImageRectOf(app, window), picture.width, picture.height, MessagePoint(lParam));
}

COLORREF ChosenColor(const EditorState& editor, HWND window) {
    const int selection = Selection(window, EditorColorId);
    if (selection == kCustomColorIndex && editor.customColorChosen) return editor.customColor;
    const int fixed = selection >= 0 && selection < kCustomColorIndex ? selection : editor.colorIndex;
    return ChoiceValue(kAnnotationColors, fixed);
}

bool IsStroke(int32_t tool) { return tool == ToolPen || tool == ToolHighlighter; }

// A selection of a mark the history no longer shows (undone, deleted) ends.
void DropStaleSelection(EditorState& editor) {
    if (editor.selected && !FindMark(MarksInEffect(*editor.document), editor.selected)) editor.selected = 0;
}

// The select tool's press: the topmost mark under the pointer is selected
// and starts moving with it; a press on no mark clears the selection.
void PressToSelect(App& app, HWND window, POINT point) {
    EditorState& editor = app.editor;
    const Image& picture = *editor.document->current;
    const RECT shown = ImageRectOf(app, window);
    const std::vector<PlacedMark> marks = MarksInEffect(*editor.document);
    const int32_t tolerance = PictureTolerance(4, picture.width, shown.right - shown.left);
    editor.selected = HitTestMark(marks, point, tolerance, picture.width, picture.height);
    RepaintEditor(window);
    const PlacedMark* mark = FindMark(marks, editor.selected);
    if (!mark) return;
    // The picture under the mark is drawn once, here; the moves only place the mark.
    ReleaseViewForRender(editor);
    editor.withoutMoving = RenderWithoutMark(*editor.document, mark->id);
    editor.moveMark = mark->mark;
    editor.moveFrom = point;
    editor.moveOffset = {0, 0};
    SetFocus(window);
    SetCapture(window);
    editor.moving = GetCapture() == window;
    if (!editor.moving) editor.withoutMoving.reset();
}

void CancelMove(App& app, HWND window) {
    EditorState& editor = app.editor;
    const bool held = editor.moving;
    editor.moving = false;
    editor.withoutMoving.reset();
    ReleaseEditorCapture(window, held);
    RepaintEditor(window);
}

void OnLeftButtonDown(App& app, HWND window, LPARAM lParam) {
    EditorState& editor = app.editor;
    if (!editor.document || !InsideImageRect(ImageRectOf(app, window), MessagePoint(lParam)) ||
        !InsideImageRect(EditorPictureArea(app, window), MessagePoint(lParam))) {
        return;
    }
    // Whatever the press places, the editor's keys act next.
    SetFocus(window);
    const POINT point = MappedPoint(app, window, lParam);
    const int tool = ChosenEditorTool(window);
    if (tool == ToolSelect) {
        if (PressSelectedHandle(app, window, point)) return;
        PressToSelect(app, window, point);
        return;
    }
    if (editor.selected) {
        editor.selected = 0;
        RepaintEditor(window);
    }
    if (tool == ToolCrop) {
        PressCrop(app, window, point);
        return;
    }
    Annotation& pending = editor.pending;
    pending = Annotation();
    pending.x0 = pending.x1 = point.x;
    pending.y0 = pending.y1 = point.y;
    pending.tool = tool;
    pending.color = ChosenColor(editor, window);
    pending.width = static_cast<int32_t>(ChoiceValue(kAnnotationWidths, Selection(window, EditorWidthId)));
    pending.fontSize = static_cast<int32_t>(ChoiceValue(kAnnotationFontSizes, Selection(window, EditorFontSizeId)));

    if (pending.tool == ToolText) {
        OpenTextInPlace(app, window, pending, 0);
        return;
    }
    if (pending.tool == ToolStep) {
        ReleaseViewForRender(editor);
        AddAnnotation(*editor.document, pending);
        RepaintEditor(window);
        return;
    }
    if (IsStroke(pending.tool)) pending.points.push_back(point);
    SetCapture(window);
    editor.dragging = GetCapture() == window;
}

// The pending mark's end follows the pointer: strokes gather points, and a
// line held with Shift turns to the nearest 45 degrees.
void FollowPointer(Annotation& pending, POINT point) {
    if (IsStroke(pending.tool)) {
        AppendStrokePoint(pending.points, point);
        point = pending.points.back();
    } else if (pending.tool == ToolLine && (GetKeyState(VK_SHIFT) & 0x8000)) {
        point = SnapLineEnd({pending.x0, pending.y0}, point);
    }
    pending.x1 = point.x;
    pending.y1 = point.y;
}

void FollowMove(App& app, POINT point) {
    EditorState& editor = app.editor;
    const Image& picture = *editor.document->current;
    const POINT offset = ClampMarkMove(editor.moveMark, AnnotationBounds(editor.moveMark), point.x - editor.moveFrom.x,
                                       point.y - editor.moveFrom.y, picture.width, picture.height);
    editor.moveOffset = offset;
}

void OnMouseMove(App& app, HWND window, LPARAM lParam) {
    EditorState& editor = app.editor;
    if (MarkEditingBusy(editor)) {
        FollowMarkEditing(app, window, MappedPoint(app, window, lParam));
        return;
    }
    if (editor.moving) {
        FollowMove(app, MappedPoint(app, window, lParam));
        RepaintEditor(window);
        return;
    }
    if (!editor.dragging) return;
    FollowPointer(editor.pending, MappedPoint(app, window, lParam));
    RepaintEditor(window);
}

void OnLeftButtonUp(App& app, HWND window, LPARAM lParam) {
    EditorState& editor = app.editor;
    if (MarkEditingBusy(editor)) {
        FinishMarkEditing(app, window, MappedPoint(app, window, lParam));
        return;
    }
    if (editor.moving) {
        FollowMove(app, MappedPoint(app, window, lParam));
        const POINT offset = editor.moveOffset;
        editor.moving = false;
        editor.withoutMoving.reset();
        ReleaseCapture();
        if (offset.x != 0 || offset.y != 0) {
            ReleaseViewForRender(editor);
            MoveMark(*editor.document, editor.selected, offset.x, offset.y);
        }
        RepaintEditor(window);
        return;
    }
    if (!editor.dragging) return;
    FollowPointer(editor.pending, MappedPoint(app, window, lParam));
    editor.dragging = false;
    ReleaseCapture();
    if (!GestureMakesMark(editor.pending)) {
        RepaintEditor(window);
        return;
    }
    Annotation finished = editor.pending;
    finished.text.clear();
    ReleaseViewForRender(editor);
    AddAnnotation(*editor.document, finished);
    RepaintEditor(window);
}

// A double-click inside the crop box applies it.
bool OnCropDoubleClick(App& app, HWND window, LPARAM lParam) {
    if (!app.editor.document || ChosenEditorTool(window) != ToolCrop ||
        !InsideImageRect(ImageRectOf(app, window), MessagePoint(lParam))) {
        return false;
    }
    return CropDoubleClick(app, window, MappedPoint(app, window, lParam));
}

void CancelDrag(App& app, HWND window) {
    app.editor.dragging = false;
    ReleaseCapture();
    RepaintEditor(window);
}

// False when the user keeps the annotations.
bool Discard(App& app) {
    if (IsModified(*app.editor.document, app.resultImage)) {
        HWND window = app.editor.window;
        if (!AskYesNo(L"放弃当前标注？", window)) return false;
        // The question pumps messages: the task may have ended meanwhile.
        if (!app.editor.window) return false;
    }
    CloseEditor(app);
    EndTask(app);
    return true;
}

// The first choice of the highlighter in an editor turns the untouched red
// into yellow, the colour people expect of it; any colour chosen stands.
void OnToolChosen(App& app, HWND window) {
    EditorState& editor = app.editor;
    CropToolChanged(app, window, ChosenEditorTool(window));
    if (ChosenEditorTool(window) != ToolHighlighter || editor.highlighterChosen) return;
    editor.highlighterChosen = true;
    if (editor.colorChosen) return;
    editor.colorIndex = kHighlighterColorIndex;
    SendDlgItemMessageW(window, EditorColorId, CB_SETCURSEL, kHighlighterColorIndex, 0);
}

void ChooseToolByKey(App& app, HWND window, int tool) {
    SendDlgItemMessageW(window, EditorToolId, CB_SETCURSEL, static_cast<WPARAM>(tool), 0);
    OnToolChosen(app, window);
    if (tool != ToolSelect && app.editor.selected) {
        app.editor.selected = 0;
        RepaintEditor(window);
    }
}

void DeleteSelected(App& app, HWND window) {
    EditorState& editor = app.editor;
    if (editor.moving || editor.dragging || MarkEditingBusy(editor)) return;
    DropStaleSelection(editor);
    if (!editor.selected) return;
    ReleaseViewForRender(editor);
    DeleteMark(*editor.document, editor.selected);
    editor.selected = 0;
    RepaintEditor(window);
}

// Esc undoes what is under way first: a move, a drag, a handle drag or the
// crop box, a selection; then it closes.
void OnEscape(App& app, HWND window) {
    EditorState& editor = app.editor;
    if (editor.moving) {
        CancelMove(app, window);
    } else if (editor.dragging) {
        CancelDrag(app, window);
    } else if (CancelMarkEditing(app, window)) {
        return;
    } else if (editor.selected) {
        editor.selected = 0;
        RepaintEditor(window);
    } else {
        EditorCommand(app, EditorCloseId);
    }
}

// True when the key has a meaning in the editor.
bool OnKeyDown(App& app, HWND window, WPARAM key) {
    if (NudgeSelectedMark(app, window, key)) return true;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const EditorKey meaning = EditorKeyFor(key, ctrl, false);
    switch (meaning.action) {
        case EditorKeyAction::Cancel: OnEscape(app, window); return true;
        case EditorKeyAction::Undo: EditorCommand(app, EditorUndoId); return true;
        case EditorKeyAction::Redo: EditorCommand(app, EditorRedoId); return true;
        case EditorKeyAction::Save:
            // A crop box waiting to be applied takes Enter first.
            if (!ApplyShownCrop(app, window)) EditorCommand(app, EditorSaveId);
            return true;
        case EditorKeyAction::SaveAs: EditorCommand(app, EditorSaveAsId); return true;
        case EditorKeyAction::Copy: EditorCommand(app, EditorCopyId); return true;
        case EditorKeyAction::Delete: DeleteSelected(app, window); return true;
        case EditorKeyAction::Tool: ChooseToolByKey(app, window, meaning.tool); return true;
        case EditorKeyAction::ZoomIn: StepEditorZoom(app, window, 1); return true;
        case EditorKeyAction::ZoomOut: StepEditorZoom(app, window, -1); return true;
        case EditorKeyAction::ZoomFit: ZoomEditorTo(app, window, kZoomFit, {0, 0}); return true;
        case EditorKeyAction::Zoom100: {
            const RECT area = EditorPictureArea(app, window);
            ZoomEditorTo(app, window, kZoom100, {(area.left + area.right) / 2, (area.top + area.bottom) / 2});
            return true;
        }
        case EditorKeyAction::None: return false;
    }
    return false;
}

std::wstring CustomColorLabel(COLORREF color) {
    wchar_t text[32];
    std::swprintf(text, 32, L"自定义 #%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

// The colour chooser's last entry opens the system colour dialog once the
// choice is final (not while the list is browsed).
void OnColorChosen(App& app, HWND window, int notification) {
    EditorState& editor = app.editor;
    const int selection = Selection(window, EditorColorId);
    if (!ChoiceIsFinal(window, EditorColorId, notification) || selection < 0) return;
    editor.colorChosen = true;
    if (selection != kCustomColorIndex) {
        editor.colorIndex = selection;
        RestyleSelectedMark(app, window, MarkStyle::Color, ChosenColor(editor, window));
        return;
    }
    if (!editor.colorDialogQueued) {
        editor.colorDialogQueued = true;
        PostMessageW(window, WM_EDITOR_CUSTOM_COLOR, 0, 0);
    }
}

void AskCustomColor(App& app, HWND window) {
    EditorState& editor = app.editor;
    editor.colorDialogQueued = false;
    if (Selection(window, EditorColorId) != kCustomColorIndex || app.saveDialogOpen) return;
    CHOOSECOLORW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window;
    dialog.rgbResult = ChosenColor(editor, window);
    if (!editor.customColorChosen && editor.colorIndex < kCustomColorIndex) {
        dialog.rgbResult = ChoiceValue(kAnnotationColors, editor.colorIndex);
    }
    dialog.lpCustColors = editor.dialogColors.data();
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    BOOL chosen = FALSE;
    {
        ModalDialogScope open(app);
        chosen = ChooseColorW(&dialog);
    }
    if (app.editor.window != window) return;  // gone meanwhile
    if (!chosen) {
        SendDlgItemMessageW(window, EditorColorId, CB_SETCURSEL, static_cast<WPARAM>(editor.colorIndex), 0);
        return;
    }
    editor.customColor = dialog.rgbResult & 0xFFFFFFu;
    editor.customColorChosen = true;
    editor.colorIndex = kCustomColorIndex;
    const std::wstring label = CustomColorLabel(editor.customColor);
    SendDlgItemMessageW(window, EditorColorId, CB_DELETESTRING, kCustomColorIndex, 0);
    SendDlgItemMessageW(window, EditorColorId, CB_INSERTSTRING, kCustomColorIndex,
                        reinterpret_cast<LPARAM>(label.c_str()));
    SendDlgItemMessageW(window, EditorColorId, CB_SETCURSEL, kCustomColorIndex, 0);
    RestyleSelectedMark(app, window, MarkStyle::Color, editor.customColor);
}

bool IsEditorButton(int id) { return id >= EditorUndoId && id <= EditorCloseId; }

// A press on one of our buttons with the mouse; its click hands the focus back.
void OnParentNotify(App& app, HWND window, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != WM_LBUTTONDOWN) return;
    const POINT point = MessagePoint(lParam);
    HWND child = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    app.editor.pressedButton = child && child != window && IsEditorButton(GetDlgCtrlID(child)) ? child : nullptr;
}

void OnButton(App& app, HWND window, int id, HWND button) {
    const bool byMouse = button && button == app.editor.pressedButton;
    app.editor.pressedButton = nullptr;
    EditorCommand(app, id);
    // After a click every key is the editor's again (Enter saves); a button
    // reached with Tab keeps the focus, so that it presses again.
    if (byMouse && app.editor.window == window && GetFocus() == button) SetFocus(window);
}

void OnCommand(App& app, HWND window, int id, int notification, HWND control) {
    if (id == EditorColorId) {
        OnColorChosen(app, window, notification);
        return;
    }
    if (id == EditorWidthId || id == EditorFontSizeId) {
        if (!ChoiceIsFinal(window, id, notification)) return;
        const int selection = Selection(window, id);
        if (selection < 0) return;
        if (id == EditorWidthId) {
            RestyleSelectedMark(app, window, MarkStyle::Width, ChoiceValue(kAnnotationWidths, selection));
        } else {
            RestyleSelectedMark(app, window, MarkStyle::FontSize, ChoiceValue(kAnnotationFontSizes, selection));
        }
        return;
    }
    if (id == EditorToolId) {
        if (ChoiceIsFinal(window, EditorToolId, notification)) OnToolChosen(app, window);
        return;
    }
    if (id == IDOK) {
        // Dialog navigation turns Enter on a focused button into this: the
        // button is pressed, as in a dialog.
        HWND focus = GetFocus();
        const int focused = focus && IsChild(window, focus) ? GetDlgCtrlID(focus) : 0;
        if (IsEditorButton(focused)) OnButton(app, window, focused, nullptr);
        return;
    }
    if (id == IDCANCEL) {
        // Dialog navigation turns Esc in a control into this.
        OnEscape(app, window);
        return;
    }
    if (IsEditorButton(id)) OnButton(app, window, id, control);
}

// True when the message needs no default processing.
bool HandleEditorMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleEditorViewMessage(app, window, message, wParam, lParam)) return true;
    switch (message) {
        case WM_COMMAND:
            OnCommand(app, window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return true;
        case WM_PARENTNOTIFY: OnParentNotify(app, window, wParam, lParam); return false;
        case WM_EDITOR_CUSTOM_COLOR: AskCustomColor(app, window); return true;
        case WM_CLOSE: EditorCommand(app, EditorCloseId); return true;
        case WM_SIZE: InvalidateRect(window, nullptr, TRUE); return true;
        case WM_KEYDOWN: return OnKeyDown(app, window, wParam);
        case WM_ERASEBKGND: return true;  // painting covers the whole client area
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            PaintEditor(app.editor, dc, client, LayoutDpi(app, window));
            EndPaint(window, &paint);
            return true;
        }
        case WM_SETCURSOR:
            return LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == window &&
                   SetEditingCursor(app, window, ChosenEditorTool(window));
        case WM_LBUTTONDOWN: OnLeftButtonDown(app, window, lParam); return true;
        case WM_LBUTTONDBLCLK:
            // The second press of a double-click presses again, unless it applies a crop.
            if (!OnCropDoubleClick(app, window, lParam)) OnLeftButtonDown(app, window, lParam);
            return true;
        case WM_MOUSEMOVE: OnMouseMove(app, window, lParam); return true;
        case WM_LBUTTONUP: OnLeftButtonUp(app, window, lParam); return true;
        case WM_CAPTURECHANGED:
            // Losing the mouse puts a moving mark back where it was.
            app.editor.dragging = false;
            if (app.editor.moving) CancelMove(app, window);
            DropMarkEditingDrag(app, window);
            RepaintEditor(window);
            return true;
        case WM_DESTROY:
            // Destroyed with its owner rather than through CloseEditor.
            app.editor.window = nullptr;
            DropTextInPlace(app.editor);
            app.editor.document.reset();
            app.editor.dragging = false;
            app.editor.moving = false;
            app.editor.withoutMoving.reset();
            ResetMarkEditing(app.editor.editing);
            app.editor.view.Reset();
            return false;
        default: return false;
    }
}

// The work area of the monitor the capture was taken on, where the user
// was looking; the primary one when the capture has no place.
RECT CaptureWorkArea(const App& app) {
    const PixelRect& taken = app.resultRect;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!taken.Empty()) {
        const RECT rect = {taken.left, taken.top, taken.right, taken.bottom};
        if (GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY), &info)) return info.rcWork;
    }
    RECT work = {0, 0, 800, 600};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

void OpenEditor(App& app, const ImagePtr& image) {
    try {
        CloseEditor(app);
        auto document = std::make_unique<AnnotationDocument>(OpenDocument(image));
        const RECT work = CaptureWorkArea(app);
        const RECT frame = EditorWindowRect(work, app.systemDpi);
        // Owned by the hidden host, the window would have no taskbar button:
        // a minimised editor could then only be found by the refused capture.
        // Clipping the children keeps the picture's repaints off the controls.
        HWND window = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, kEditorClass, kEditorTitle,
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, frame.left, frame.top,
                                      frame.right - frame.left, frame.bottom - frame.top, app.host, nullptr,
                                      app.instance, nullptr);
        if (!window) throw std::runtime_error("editor window");
        app.editor.window = window;
        app.editor.document = std::move(document);
        app.editor.dragging = false;
        app.editor.pending = Annotation();
        app.editor.selected = 0;
        app.editor.moving = false;
        app.editor.withoutMoving.reset();
        app.editor.colorIndex = 0;
        app.editor.customColorChosen = false;
        app.editor.colorDialogQueued = false;
        app.editor.colorChosen = false;
        app.editor.highlighterChosen = false;
        app.editor.pressedButton = nullptr;
        app.editor.viewport = EditorView();
        app.editor.panning = false;
        ResetMarkEditing(app.editor.editing);
        CreateEditorControls(app, window);
        // The controls were made for the system DPI; the monitor may have another.
        const int dpi = WindowDpi(app, window);
        if (dpi != LayoutDpi(app, window)) {
            const RECT scaled = EditorWindowRect(work, dpi);
            ApplyWindowDpi(app, window, dpi, &scaled);
        }
        ShowEditorZoom(app, window);
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
    } catch (const std::exception&) {
        CloseEditor(app);
        ShowPinsAfterCapture(app);
        SetReviewStatus(app, L"无法建立标注图像，原图仍保留。");
        ShowReviewWindow(app);
    }
}

void RepaintEditor(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void ReleaseEditorCapture(HWND window, bool held) {
    if (held && GetCapture() == window) ReleaseCapture();
}

int ChosenEditorTool(HWND window) {
    return static_cast<int>(ChoiceValue(kAnnotationTools, Selection(window, EditorToolId)));
}

void CloseEditor(App& app) {
    HWND window = app.editor.window;
    app.editor.window = nullptr;
    DropTextInPlace(app.editor);
    app.editor.dragging = false;
    app.editor.moving = false;
    app.editor.selected = 0;
    app.editor.withoutMoving.reset();
    ResetMarkEditing(app.editor.editing);
    if (window) DestroyWindow(window);
    app.editor.document.reset();
    app.editor.view.Reset();
    ReleaseRenderSurface();
}

void OutputEditorResult(App& app) {
    app.resultImage = app.editor.document->current;
    CloseEditor(app);
    ShowPinsAfterCapture(app);
}

void BringEditorToFront(App& app) {
    HWND window = app.editor.window;
    if (!window) return;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    // An open colour dialog, when there is one, is what needs an answer.
    SetForegroundWindow(GetLastActivePopup(window));
}

void EditorCommand(App& app, int id) {
    EditorState& editor = app.editor;
    if (!editor.window || !editor.document) return;
    // Text being typed is part of what the command acts on.
    CommitTextInPlace(app);
    if (!editor.window || !editor.document) return;
    switch (id) {
        // While the button is held for a drag or a move, the history stays
        // as the gesture found it: its release commits against that.
        case EditorUndoId:
            if (editor.dragging || editor.moving || MarkEditingBusy(editor)) break;
            ReleaseViewForRender(editor);
            Undo(*editor.document);
            DropStaleSelection(editor);
            ShowEditorZoom(app, editor.window);  // an undone crop changes the picture's size
            RepaintEditor(editor.window);
            break;
        case EditorRedoId:
            if (editor.dragging || editor.moving || MarkEditingBusy(editor)) break;
            ReleaseViewForRender(editor);
            Redo(*editor.document);
            DropStaleSelection(editor);
            ShowEditorZoom(app, editor.window);
            RepaintEditor(editor.window);
            break;
        case EditorSaveId:
            if (app.taskConfig.SaveMode == SaveModeAskPath) {
                EditorSaveAs(app);
                break;
            }
            OutputEditorResult(app);
            OutputBySaveMode(app);
            break;
        case EditorSaveAsId: EditorSaveAs(app); break;
        case EditorCopyId:
            OutputEditorResult(app);
            StartClipboardAction(app, ClipboardImage, true, L"");
            break;
        case EditorPinId: {
            // A pin that cannot be made leaves the editor and its history.
            const ImagePtr picture = editor.document->current;
            if (!CreatePin(app, picture, ScreenRectOf(editor.window, ImageRectOf(app, editor.window))) ||
                !editor.document) {
                break;
            }
            OutputEditorResult(app);
            EndTask(app);
            break;
        }
        case EditorReselectId:
            if (Discard(app)) DispatchCommand(app, CommandRegion, nullptr);
            break;
        case EditorCloseId: Discard(app); break;
        default: break;
    }
}

LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    if (!app) return DefWindowProcW(window, message, wParam, lParam);
    if (HandleScaleMessages(*app, window, message, wParam, lParam)) return 0;
    // Messages of a window still being built, or already let go, need nothing of ours.
    if (window != app->editor.window) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_CTLCOLORSTATIC) return WindowColouredLabel(wParam);
    try {
        LRESULT result = 0;
        if (HandleTextInPlaceMessage(*app, window, message, wParam, lParam, &result)) return result;
        const bool handled = HandleEditorMessage(*app, window, message, wParam, lParam);
        FollowViewWithTextInPlace(*app, window);
        if (handled) return 0;
    } catch (...) {
        // Every change is all-or-nothing: picture, history and choosers stand.
        ShowInfo(L"标注操作未完成；可能超出像素或操作预算，原图和历史已保留。", IsWindow(window) ? window : nullptr);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace fw
