#pragma once
// The editor opened in the real program on a known pattern: a region of it
// selected in the overlay, then E. The pattern is hidden once it is
// captured, since the editor opens over it in the middle of the screen.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "editor/editor_window.h"
#include "editor_driving.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "settings_driving.h"
#include "wic_png_reader.h"

namespace fwtest {

inline constexpr RECT kEditorPattern = {1000, 150, 1600, 550};
inline constexpr RECT kEditorRegion = {1050, 200, 1450, 450};

inline bool InsideRect(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

class EditorSession : public ::testing::Test {
protected:
    static constexpr int kWidth = kEditorRegion.right - kEditorRegion.left;
    static constexpr int kHeight = kEditorRegion.bottom - kEditorRegion.top;

    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override {
        editor_.reset();
        app_.Stop();
        CoUninitialize();
    }

    void OpenEditor(const fw::Config& config = fw::Config()) {
        ASSERT_TRUE(app_.StartWith(config));
        PostMessageW(app_.host(), WM_COMMAND, 1000, 0);
        ASSERT_TRUE(WaitForOverlayInput(app_.id()));
        DragOnOverlay(kEditorRegion.left, kEditorRegion.top, kEditorRegion.right, kEditorRegion.bottom);
        PressKeys({'E'});
        editor_ = std::make_unique<EditorWindowView>(app_.id(), kWidth, kHeight);
        ASSERT_TRUE(editor_->Exists());
        // The (topmost) pattern would lie over the editor.
        ShowWindow(pattern_.hwnd(), SW_HIDE);
        WaitFor([&] { return !GetUpdateRect(editor_->window(), nullptr, FALSE); });
    }

    // Presses a tool's key; whether the tool chooser then shows that tool.
    bool ChooseToolByKey(WORD key, int tool) {
        PressKeys({key});
        return WaitFor([&] { return editor_->Selection(fw::EditorToolId) == tool; });
    }
    // The zoom as the editor shows it, e.g. "100 %".
    std::wstring ShownZoom() const { return ControlText(editor_->window(), fw::EditorZoomId); }

    uint32_t CaptureAt(int x, int y) const {
        return pattern_.ExpectedAt(kEditorRegion.left + x, kEditorRegion.top + y);
    }

    // The one file the output wrote, decoded.
    DecodedPng WaitForTheShot() {
        const std::vector<std::wstring> shots = app_.WaitForShots(1);
        if (shots.size() != 1) return {};
        return ReadPngWithWic(app_.ShotsFolder() + L"\\" + shots[0]);
    }
    DecodedPng SaveAndDecode() {
        editor_->Click(fw::EditorSaveId);
        return WaitForTheShot();
    }
    DecodedPng SaveByEnter() {
        PressKeys({VK_RETURN});
        return WaitForTheShot();
    }

    // Pixels of a png that is the capture from (originX, originY) on that
    // are not the capture outside the boxes, nor colour inside them.
    size_t Mismatches(const DecodedPng& png, std::initializer_list<RECT> boxes, uint32_t colour, int originX = 0,
                      int originY = 0) const {
        if (png.width == 0 || png.height == 0) return size_t(-1);  // nothing decoded: never a match
        size_t wrong = 0;
        for (int y = 0; y < int(png.height); ++y) {
            for (int x = 0; x < int(png.width); ++x) {
                bool inside = false;
                for (const RECT& box : boxes) inside = inside || InsideRect(box, x, y);
                wrong += PixelOf(png, x, y) != (inside ? colour : CaptureAt(originX + x, originY + y));
            }
        }
        return wrong;
    }
    size_t Mismatches(const DecodedPng& png, const RECT& box, uint32_t colour, int originX = 0,
                      int originY = 0) const {
        return Mismatches(png, {box}, colour, originX, originY);
    }

    const PatternWindow pattern_{kEditorPattern.left, kEditorPattern.top, kEditorPattern.right - kEditorPattern.left,
                                 kEditorPattern.bottom - kEditorPattern.top};
    FernwickInstance app_;
    std::unique_ptr<EditorWindowView> editor_;
};

}  // namespace fwtest
