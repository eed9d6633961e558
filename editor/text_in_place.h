#pragma once
// Text typed straight onto the editor's picture. With 文字 a click opens a
// borderless edit control at the click point, in the mark's colour and
// font at the shown size, whose background is the picture under it: the
// letters appear where the mark will be drawn. Enter starts a new line;
// Ctrl+Enter, a click outside the text or a move of the keyboard focus to
// another control commits it as one mark; Esc abandons it. With 选择 a
// double-click on a text mark types it again in place, and the commit
// changes its text as one history entry. Zooming, scrolling or resizing
// the window while it is open keep it on its picture pixel.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "app/unique_handle.h"
#include "capture/dib_surface.h"
#include "capture/image.h"
#include "editor/annotation.h"

namespace fw {

struct App;
struct EditorState;

struct TextInPlace {
    HWND edit = nullptr;      // null while no text is being typed
    Annotation mark;          // where and how the text will be drawn; its text is taken at the commit
    uint32_t editedMark = 0;  // the text mark typed again, 0 for a new one
    ImagePtr under;           // the picture without the mark typed again, shown meanwhile
    UniqueGdiObject font;     // the mark's font at the shown size
    int32_t fontHeight = 0;   // its LOGFONT height
    std::unique_ptr<DibSurface> backdrop;  // the picture area as shown, behind the typed letters
    UniqueGdiObject brush;                 // a pattern brush of it
    POINT at = {};            // client point of the mark's corner, where the edit control sits
    RECT placedArea = {};     // the picture area and shown picture the control was placed for
    RECT placedShown = {};
};

// The edit control's id among the editor's controls.
constexpr int kTextInPlaceId = 430;

// The LOGFONT height of a text mark's font shown at shownWidth pixels for
// pictureWidth: the mark's character height scaled, at least one pixel.
int32_t ShownTextFontHeight(int32_t fontSize, int32_t shownWidth, int32_t pictureWidth);
// The edit control's client box at `at` for text covering `block`: one
// line height more in both directions, so that the next character or line
// never scrolls it before it grows.
RECT TextInPlaceRect(POINT at, SIZE block, int32_t lineHeight);

// Opens the editor for a new mark (editedMark 0) or for typing a text mark
// again; `mark` gives place, colour, size and, for a mark typed again, its text.
void OpenTextInPlace(App& app, HWND window, const Annotation& mark, uint32_t editedMark);
// Commits what was typed: a new mark, a changed text (an emptied one
// deletes its mark), or nothing for empty text.
void CommitTextInPlace(App& app);
// Closes it leaving the document as it was.
void AbandonTextInPlace(App& app);
// Lets the control and its resources go without committing (the editor closes).
void DropTextInPlace(EditorState& editor);

// The editor window's messages that concern the text: the control's colours
// and notifications, presses that commit it, the double-click that types a
// mark again. True when the message needs nothing more (result holds its result).
bool HandleTextInPlaceMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Keeps the control on its picture pixel after the view changed.
void FollowViewWithTextInPlace(App& app, HWND window);
// Esc and Ctrl+Enter in the control, before the dialog navigation and the
// control see them; true when the key was taken.
bool RouteTextInPlaceKey(App& app, const MSG& msg);

}  // namespace fw
