#include "editor/text_in_place.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "editor/annotation_document.h"
#include "editor/annotation_rendering.h"
#include "editor/editor_geometry.h"
#include "editor/editor_painting.h"
#include "editor/editor_window.h"
#include "editor/editor_zoom.h"
#include "editor/mark_hit_test.h"
#include "editor/text_lines.h"
#include "ui/controls.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

// Posted when the control has lost the keyboard focus: by then it is known
// where the focus went.
constexpr UINT WM_TEXT_IN_PLACE_LEFT = WM_APP + 31;
// Sent by the message loop for Esc (wParam 0) and Ctrl+Enter (1), so that
// the commit runs inside the editor's guard.
constexpr UINT WM_TEXT_IN_PLACE_KEY = WM_APP + 32;
constexpr int kMaxTextLength = 4096;

// Every line the control holds, the last empty ones too: the cursor may stand there.
std::wstring ControlLines(HWND edit) {
    std::wstring text = GetWindowTextString(edit);
    text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
    return text;
}

UniqueGdiObject CreateShownFont(int32_t height) {
    return UniqueGdiObject(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
}

LONG Wrapped(LONG value, LONG size) { return size > 0 ? ((value % size) + size) % size : 0; }

// The control grows with its text; a paste that scrolled it before it grew
// is scrolled back, so that the first character stays on the mark's corner.
void FitToText(TextInPlace& text) {
    HWND edit = text.edit;
    HDC dc = GetDC(edit);
    if (!dc) return;
    SIZE block = {0, 0};
    int32_t lineHeight = 0;
    {
        ScopedSelect selected(dc, text.font.get());
        block = TextBlockSize(dc, ControlLines(edit));
        lineHeight = TextLineHeight(dc);
    }
    ReleaseDC(edit, dc);
    const RECT box = TextInPlaceRect({0, 0}, block, lineHeight);
    RECT now = {};
    GetClientRect(edit, &now);
    if (now.right != box.right || now.bottom != box.bottom) {
        SetWindowPos(edit, nullptr, 0, 0, box.right, box.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0) != 0) SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
    if (GetWindowTextLengthW(edit) > 0) {
        const LRESULT first = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
        if (first != -1 && static_cast<int16_t>(LOWORD(first)) != 0) SendMessageW(edit, WM_HSCROLL, SB_LEFT, 0);
    }
}

// What the picture area shows, once: the control paints it behind the letters.
void MakeBackdrop(App& app, HWND window, const RECT& area) {
    TextInPlace& text = app.editor.textInPlace;
    text.brush.reset();
    text.backdrop.reset();
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    auto surface = std::make_unique<DibSurface>();
    try {
        surface->create(width, height);
    } catch (const std::exception&) {
        return;  // without room the control shows the window's colour behind the letters
    }
    const int saved = SaveDC(surface->dc());
    SetViewportOrgEx(surface->dc(), -area.left, -area.top, nullptr);
    RECT client = {};
    GetClientRect(window, &client);
    PaintEditor(app.editor, surface->dc(), client, LayoutDpi(app, window));
    RestoreDC(surface->dc(), saved);
    GdiFlush();
    text.brush.reset(CreatePatternBrush(surface->bitmap()));
    if (text.brush) text.backdrop = std::move(surface);
}

// Puts the control on the mark's corner at the present view, with the font
// at the shown size, clipped to the visible picture.
void Place(App& app, HWND window) {
    EditorState& editor = app.editor;
    TextInPlace& text = editor.textInPlace;
    const Image& picture = *editor.document->current;
    const RECT area = EditorPictureArea(app, window);
    const RECT shown = EditorShownRect(app, window);
    text.placedArea = area;
    text.placedShown = shown;
    const int32_t height = ShownTextFontHeight(text.mark.fontSize, shown.right - shown.left, picture.width);
    if (height != text.fontHeight || !text.font) {
        UniqueGdiObject font = CreateShownFont(height);
        if (font) {
            SendMessageW(text.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
            text.font = std::move(font);  // the old one is let go once the control no longer uses it
            text.fontHeight = height;
        }
    }
    // The font change may have set margins of its own: the text starts on the corner.
    SendMessageW(text.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    text.at = ImageToClient(shown, picture.width, picture.height, {text.mark.x0, text.mark.y0});
    SetWindowPos(text.edit, HWND_TOP, text.at.x, text.at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    RECT visible = {};
    if (!IntersectRect(&visible, &area, &shown)) visible = {0, 0, 0, 0};
    OffsetRect(&visible, -text.at.x, -text.at.y);
    SetWindowRgn(text.edit, CreateRectRgnIndirect(&visible), TRUE);  // the system owns the region
    MakeBackdrop(app, window, area);
    FitToText(text);
    InvalidateRect(text.edit, nullptr, TRUE);
}

struct Finished {
    Annotation mark;
    uint32_t editedMark = 0;
};

// Takes the typed text and closes the control; the keys go back to the editor.
Finished CloseControl(App& app) {
    EditorState& editor = app.editor;
    TextInPlace closing = std::move(editor.textInPlace);
    editor.textInPlace = TextInPlace();
    Finished finished{closing.mark, closing.editedMark};
    finished.mark.text = TextFromEditControl(GetWindowTextString(closing.edit));
    const bool hadFocus = GetFocus() == closing.edit;
    DestroyWindow(closing.edit);
    if (hadFocus && editor.window) SetFocus(editor.window);
    if (editor.window) RepaintEditor(editor.window);
    return finished;  // the font and the backdrop go with `closing`, after the control
}

// With 选择, a double-click on a text mark types it again.
bool OpenMarkUnder(App& app, HWND window, POINT client) {
    EditorState& editor = app.editor;
    if (!editor.document || ChosenEditorTool(window) != ToolSelect) return false;
    const RECT shown = EditorShownRect(app, window);
    if (!InsideImageRect(shown, client) || !InsideImageRect(EditorPictureArea(app, window), client)) return false;
    const Image& picture = *editor.document->current;
    const POINT point = ClientToImage(shown, picture.width, picture.height, client);
    const std::vector<PlacedMark> marks = MarksInEffect(*editor.document);
    const int32_t tolerance = PictureTolerance(4, picture.width, shown.right - shown.left);
    const uint32_t id = HitTestMark(marks, point, tolerance, picture.width, picture.height);
    const PlacedMark* mark = FindMark(marks, id);
    if (!mark || mark->mark.tool != ToolText) return false;
    const Annotation typedAgain = mark->mark;
    OpenTextInPlace(app, window, typedAgain, id);
    return true;
}

}  // namespace

int32_t ShownTextFontHeight(int32_t fontSize, int32_t shownWidth, int32_t pictureWidth) {
    const int32_t height = AnnotationFontHeight(fontSize);
    if (shownWidth <= 0 || pictureWidth <= 0) return height;
    return std::min(-1, MulDiv(height, shownWidth, pictureWidth));
}

RECT TextInPlaceRect(POINT at, SIZE block, int32_t lineHeight) {
    const LONG room = std::max<int32_t>(lineHeight, 1);
    return {at.x, at.y, at.x + block.cx + room, at.y + block.cy + room};
}

void OpenTextInPlace(App& app, HWND window, const Annotation& mark, uint32_t editedMark) {
    EditorState& editor = app.editor;
    if (!editor.document) return;
    DropTextInPlace(editor);
    TextInPlace& text = editor.textInPlace;
    text.mark = mark;
    text.editedMark = editedMark;
    if (editedMark) {
        // The mark leaves the picture while its text is typed again, and
        // its selection frame with it.
        editor.view.Reset();
        text.under = RenderWithoutMark(*editor.document, editedMark);
        editor.selected = 0;
    }
    HWND edit = CreateWindowExW(0, L"EDIT", L"",
                                WS_CHILD | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 0, 0, 1, 1,
                                window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextInPlaceId)), app.instance,
                                nullptr);
    if (!edit) {
        editor.textInPlace = TextInPlace();
        RepaintEditor(window);
        throw std::runtime_error("text in place");
    }
    text.edit = edit;
    SendMessageW(edit, EM_LIMITTEXT, kMaxTextLength, 0);
    if (editedMark) SetWindowTextW(edit, TextForEditControl(mark.text).c_str());
    RepaintEditor(window);
    Place(app, window);
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    const LRESULT end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void CommitTextInPlace(App& app) {
    EditorState& editor = app.editor;
    if (!editor.textInPlace.edit) return;
    const Finished finished = CloseControl(app);
    if (!editor.document) return;
    AnnotationDocument& document = *editor.document;
    // The shown copy is made again for the new picture anyway.
    editor.view.Reset();
    if (finished.editedMark) {
        if (TextShowsNothing(finished.mark.text)) {
            DeleteMark(document, finished.editedMark);
        } else {
            ChangeMark(document, finished.editedMark, finished.mark);
        }
        editor.selected = FindMark(MarksInEffect(document), finished.editedMark) ? finished.editedMark : 0;
    } else if (!TextShowsNothing(finished.mark.text)) {
        AddAnnotation(document, finished.mark);
    }
    if (editor.window) RepaintEditor(editor.window);
}

void AbandonTextInPlace(App& app) {
    EditorState& editor = app.editor;
    if (!editor.textInPlace.edit) return;
    const Finished finished = CloseControl(app);
    // A mark typed again stays as it was, and selected.
    if (finished.editedMark && editor.document && FindMark(MarksInEffect(*editor.document), finished.editedMark)) {
        editor.selected = finished.editedMark;
    }
}

void DropTextInPlace(EditorState& editor) {
    TextInPlace closing = std::move(editor.textInPlace);
    editor.textInPlace = TextInPlace();
    if (closing.edit && IsWindow(closing.edit)) DestroyWindow(closing.edit);
}

bool HandleTextInPlaceMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    EditorState& editor = app.editor;
    TextInPlace& text = editor.textInPlace;
    *result = 0;
    switch (message) {
        case WM_CTLCOLOREDIT: {
            if (!text.edit || reinterpret_cast<HWND>(lParam) != text.edit) return false;
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, text.mark.color);
            SetBkMode(dc, TRANSPARENT);
            if (text.brush && text.backdrop) {
                // Backdrop pixel 0, 0 is the picture area's corner.
                SetBrushOrgEx(dc, Wrapped(text.placedArea.left - text.at.x, text.backdrop->width()),
                              Wrapped(text.placedArea.top - text.at.y, text.backdrop->height()), nullptr);
                *result = reinterpret_cast<LRESULT>(text.brush.get());
            } else {
                *result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            return true;
        }
        case WM_COMMAND:
            if (!text.edit || reinterpret_cast<HWND>(lParam) != text.edit) return false;
            if (HIWORD(wParam) == EN_UPDATE) FitToText(text);
            if (HIWORD(wParam) == EN_KILLFOCUS) PostMessageW(window, WM_TEXT_IN_PLACE_LEFT, 0, 0);
            return true;
        case WM_TEXT_IN_PLACE_LEFT: {
            // Focus taken by another control of the editor ends the typing;
            // another program's window or a dialog only interrupts it.
            HWND focus = GetFocus();
            if (text.edit && focus != text.edit && focus && (focus == window || IsChild(window, focus))) {
                CommitTextInPlace(app);
            }
            return true;
        }
        case WM_TEXT_IN_PLACE_KEY:
            if (wParam) {
                CommitTextInPlace(app);
            } else {
                AbandonTextInPlace(app);
            }
            return true;
        case WM_ACTIVATE:
            // Back in front, the keys go on into the text.
            if (!text.edit || LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam)) return false;
            SetFocus(text.edit);
            return true;
        case WM_LBUTTONDOWN:
            // A press outside the text commits it, then acts as usual.
            CommitTextInPlace(app);
            return false;
        case WM_LBUTTONDBLCLK:
            CommitTextInPlace(app);
            return OpenMarkUnder(app, window, MessagePoint(lParam));
        default: return false;
    }
}

void FollowViewWithTextInPlace(App& app, HWND window) {
    EditorState& editor = app.editor;
    TextInPlace& text = editor.textInPlace;
    if (!text.edit || !editor.document || window != editor.window) return;
    const RECT area = EditorPictureArea(app, window);
    const RECT shown = EditorShownRect(app, window);
    if (EqualRect(&area, &text.placedArea) && EqualRect(&shown, &text.placedShown)) return;
    Place(app, window);
}

bool RouteTextInPlaceKey(App& app, const MSG& msg) {
    const TextInPlace& text = app.editor.textInPlace;
    if (!text.edit || msg.hwnd != text.edit || msg.message != WM_KEYDOWN) return false;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (msg.wParam == VK_ESCAPE) {
        SendMessageW(app.editor.window, WM_TEXT_IN_PLACE_KEY, 0, 0);
        return true;
    }
    if (msg.wParam == VK_RETURN && ctrl) {
        SendMessageW(app.editor.window, WM_TEXT_IN_PLACE_KEY, 1, 0);
        return true;
    }
    return false;
}

}  // namespace fw
