#include "editor/editor_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/message_boxes.h"
#include "editor/annotation_rendering.h"
#include "editor/editor_geometry.h"
#include "editor/editor_painting.h"
#include "output/clipboard_action.h"
#include "output/review_window.h"
#include "output/save_as_dialog.h"
#include "output/save_job.h"
#include "pin/pin_window.h"
#include "ui/controls.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

constexpr int kMaxTextLength = 4096;

template <size_t N>
std::vector<std::wstring> ChoiceLabels(const std::array<AnnotationChoice, N>& choices) {
    std::vector<std::wstring> labels;
    for (const AnnotationChoice& choice : choices) labels.emplace_back(choice.label);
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
        {EditorColorId, 128, 90, ChoiceLabels(kAnnotationColors), 0},
        {EditorWidthId, 226, 80, ChoiceLabels(kAnnotationWidths), kDefaultWidthIndex},
        {EditorFontSizeId, 314, 100, ChoiceLabels(kAnnotationFontSizes), kDefaultFontSizeIndex},
    };
    static constexpr const wchar_t* kButtons[] = {L"撤销", L"重做", L"保存", L"另存为",
                                                  L"复制", L"贴图", L"重选", L"关闭"};
    bool created = true;
    for (const Chooser& chooser : choosers) {
        created = CreateCombo(app, window, chooser.id, chooser.x, 8, chooser.width, chooser.items, chooser.selected) &&
                  created;
    }
    HWND text = CreateControl(app, window, L"EDIT", L"文字内容", WS_TABSTOP | ES_AUTOHSCROLL, EditorTextId, 422, 8,
                              190, 25);
    if (text) SendMessageW(text, EM_LIMITTEXT, kMaxTextLength, 0);
    created = text && created;
    for (int i = 0; i < 8; ++i) {
        created = CreateControl(app, window, L"BUTTON", kButtons[i], WS_TABSTOP, EditorUndoId + i, 10 + 76 * i, 44,
                                70, 28) &&
                  created;
    }
    created = CreateLabel(app, window, L"先选择工具，再在图像上拖动；文字单击放置。实色遮挡完全不透明。", 10, 80, 620,
                          22) &&
              created;
    if (!created) throw std::runtime_error("editor controls");
}

int Selection(HWND window, int id) {
    return static_cast<int>(SendDlgItemMessageW(window, id, CB_GETCURSEL, 0, 0));
}

// The DPI the controls are laid out for; the picture's margins follow it.
int LayoutDpi(const App& app, HWND window) {
    const auto found = app.scales.find(window);
    return found == app.scales.end() ? app.systemDpi : found->second.dpi;
}

RECT ImageRectOf(const App& app, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const Image& picture = *app.editor.document->current;
    return EditorImageRect(client, picture.width, picture.height, LayoutDpi(app, window));
}

// The shown copy is made again for every new picture anyway; letting it go
// before a render keeps its pixels from counting against the render.
void ReleaseViewForRender(EditorState& editor) { editor.view.Reset(); }

POINT MappedPoint(const App& app, HWND window, LPARAM lParam) {
    const Image& picture = *app.editor.document->current;
    return ClientToImage(ImageRectOf(app, window), picture.width, picture.height, MessagePoint(lParam));
}

void Repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void OnLeftButtonDown(App& app, HWND window, LPARAM lParam) {
    EditorState& editor = app.editor;
    if (!editor.document || !InsideImageRect(ImageRectOf(app, window), MessagePoint(lParam))) return;
    const POINT point = MappedPoint(app, window, lParam);
    Annotation& pending = editor.pending;
    pending = Annotation();
    pending.x0 = pending.x1 = point.x;
    pending.y0 = pending.y1 = point.y;
    pending.tool = static_cast<int32_t>(ChoiceValue(kAnnotationTools, Selection(window, EditorToolId)));
    pending.color = ChoiceValue(kAnnotationColors, Selection(window, EditorColorId));
    pending.width = static_cast<int32_t>(ChoiceValue(kAnnotationWidths, Selection(window, EditorWidthId)));
    pending.fontSize = static_cast<int32_t>(ChoiceValue(kAnnotationFontSizes, Selection(window, EditorFontSizeId)));

    if (pending.tool == ToolText) {
        Annotation text = pending;
        text.text = GetControlText(window, EditorTextId);
        if (text.text.empty()) return;
        ReleaseViewForRender(editor);
        AddAnnotation(*editor.document, text);
        Repaint(window);
        return;
    }
    SetFocus(window);
    SetCapture(window);
    editor.dragging = GetCapture() == window;
}

void OnMouseMove(App& app, HWND window, LPARAM lParam) {
    if (!app.editor.dragging) return;
    const POINT point = MappedPoint(app, window, lParam);
    app.editor.pending.x1 = point.x;
    app.editor.pending.y1 = point.y;
    Repaint(window);
}

void OnLeftButtonUp(App& app, HWND window, LPARAM lParam) {
    EditorState& editor = app.editor;
    if (!editor.dragging) return;
    const POINT point = MappedPoint(app, window, lParam);
    editor.pending.x1 = point.x;
    editor.pending.y1 = point.y;
    editor.dragging = false;
    ReleaseCapture();
    if (editor.pending.x1 == editor.pending.x0 && editor.pending.y1 == editor.pending.y0) return;
    Annotation finished = editor.pending;
    finished.text.clear();
    ReleaseViewForRender(editor);
    AddAnnotation(*editor.document, finished);
    Repaint(window);
}

void CancelDrag(App& app, HWND window) {
    app.editor.dragging = false;
    ReleaseCapture();
    Repaint(window);
}

// The annotated picture becomes the task's result and the editor goes.
void OutputResult(App& app) {
    app.resultImage = app.editor.document->current;
    CloseEditor(app);
    ShowPinsAfterCapture(app);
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

void OnKeyDown(App& app, HWND window, WPARAM key) {
    if (key == VK_ESCAPE) {
        if (app.editor.dragging) {
            CancelDrag(app, window);
        } else {
            EditorCommand(app, EditorCloseId);
        }
        return;
    }
    if ((GetKeyState(VK_CONTROL) & 0x8000) == 0) return;
    if (key == 'Z') EditorCommand(app, EditorUndoId);
    if (key == 'Y') EditorCommand(app, EditorRedoId);
}

void OnCommand(App& app, HWND window, int id) {
    if (id == IDCANCEL) {
        // Dialog navigation turns Esc in a control into this: in the text
        // box it only leaves the box.
        HWND focus = GetFocus();
        if (focus && focus == GetDlgItem(window, EditorTextId)) {
            SetFocus(window);
        } else {
            EditorCommand(app, EditorCloseId);
        }
        return;
    }
    if (id >= EditorUndoId && id <= EditorCloseId) EditorCommand(app, id);
}

// True when the message needs no default processing.
bool HandleEditorMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: OnCommand(app, window, LOWORD(wParam)); return true;
        case WM_CLOSE: EditorCommand(app, EditorCloseId); return true;
        case WM_SIZE: InvalidateRect(window, nullptr, TRUE); return true;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE || wParam == 'Z' || wParam == 'Y') {
                OnKeyDown(app, window, wParam);
                return true;
            }
            return false;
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
        case WM_LBUTTONDOWN: OnLeftButtonDown(app, window, lParam); return true;
        case WM_MOUSEMOVE: OnMouseMove(app, window, lParam); return true;
        case WM_LBUTTONUP: OnLeftButtonUp(app, window, lParam); return true;
        case WM_CAPTURECHANGED:
            app.editor.dragging = false;
            Repaint(window);
            return true;
        case WM_DESTROY:
            // Destroyed with its owner rather than through CloseEditor.
            app.editor.window = nullptr;
            app.editor.document.reset();
            app.editor.dragging = false;
            app.editor.view.Reset();
            return false;
        default: return false;
    }
}

}  // namespace

void OpenEditor(App& app, const ImagePtr& image) {
    try {
        CloseEditor(app);
        auto document = std::make_unique<AnnotationDocument>(OpenDocument(image));
        RECT work = {0, 0, 800, 600};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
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
        CreateEditorControls(app, window);
        // The controls were made for the system DPI; the monitor may have another.
        const int dpi = WindowDpi(app, window);
        if (dpi != LayoutDpi(app, window)) {
            const RECT scaled = EditorWindowRect(work, dpi);
            ApplyWindowDpi(app, window, dpi, &scaled);
        }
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

void CloseEditor(App& app) {
    HWND window = app.editor.window;
    app.editor.window = nullptr;
    app.editor.dragging = false;
    if (window) DestroyWindow(window);
    app.editor.document.reset();
    app.editor.view.Reset();
    ReleaseRenderSurface();
}

void BringEditorToFront(App& app) {
    HWND window = app.editor.window;
    if (!window) return;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void EditorCommand(App& app, int id) {
    EditorState& editor = app.editor;
    if (!editor.window || !editor.document) return;
    switch (id) {
        case EditorUndoId:
            ReleaseViewForRender(editor);
            Undo(*editor.document);
            Repaint(editor.window);
            break;
        case EditorRedoId:
            ReleaseViewForRender(editor);
            Redo(*editor.document);
            Repaint(editor.window);
            break;
        case EditorSaveId:
            OutputResult(app);
            OutputBySaveMode(app);
            break;
        case EditorSaveAsId:
            OutputResult(app);
            ShowSaveAsDialog(app);
            break;
        case EditorCopyId:
            OutputResult(app);
            StartClipboardAction(app, ClipboardImage, true, L"");
            break;
        case EditorPinId: {
            // A pin that cannot be made leaves the editor and its history.
            const ImagePtr picture = editor.document->current;
            if (!CreatePin(app, picture) || !editor.document) break;
            OutputResult(app);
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
        if (HandleEditorMessage(*app, window, message, wParam, lParam)) return 0;
    } catch (...) {
        // Every change is all-or-nothing: picture, history and choosers stand.
        ShowInfo(L"标注操作未完成；可能超出像素或操作预算，原图和历史已保留。", IsWindow(window) ? window : nullptr);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace fw
