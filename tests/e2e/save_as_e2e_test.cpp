// The save dialog of the real program: the proposed name, the PNG-only rule,
// the replace question and cancelling, each ending in the review window's
// status line with the image kept until a file is written.
#include <gtest/gtest.h>
#include <windows.h>

#include "com_test.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "review_driving.h"
#include "save_dialog_driving.h"
#include "test_support.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;

// Id of the review window's button that reopens the save dialog; the steps below also check that
// it is enabled, as each later step has to click it.
constexpr int kSaveAs = 1021;

class SaveAsE2E : public fwtest::ComTest {};

// One program instance runs through all the steps, so their order matters: the capture opens the
// first dialog, three choices write nothing and leave the review window open, the fourth replaces
// the file and closes it, and two new captures then try the typed names.
TEST_F(SaveAsE2E, EveryChoiceEndsInAStatusOrAFileWithExactlyTheChosenName) {
    FernwickInstance app;
    fw::Config config;
    config.SaveMode = fw::SaveModeAskPath;
    // This pattern makes the proposed name computable: a primary screen of 1920 by 1080 gives
    // fullscreen_1920x1080.png.
    config.Pattern = L"{mode}_{w}x{h}";
    ASSERT_TRUE(app.StartWith(config));
    const std::wstring existing = app.ShotsFolder() + L"\\exists.png";
    // Bytes that no PNG decoder accepts serve twice: unchanged they prove that the file was kept,
    // and a decoded width later proves that it was replaced.
    fwtest::WriteFileBytes(existing, "not a png");

    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    HWND dialog = fwtest::WaitForSaveDialog(app.id());
    ASSERT_NE(dialog, nullptr);
    const fwtest::ReviewWindowView review(app.id());
    ASSERT_TRUE(review.Exists()) << "the review window owns the dialog";
    EXPECT_EQ(fwtest::FileNameIn(dialog), L"fullscreen_" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                                              std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L".png");

    struct Step {
        const char* what;
        const wchar_t* name;  // null: cancel the dialog
        int replaceAnswer;    // 0: no question expected
        const wchar_t* status;
    };
    // The first entry uses the dialog that the capture has already opened. Zero can stand for "no
    // question" because IDNO and IDYES are both nonzero.
    const Step steps[] = {
        {"cancelled", nullptr, 0, L"已取消选路径；当前结果仍保留，可另存为、复制或关闭。"},
        {"not a PNG name", L"wrong.jpg", 0, L"只支持 PNG，请使用 .png 扩展名后重新选择。"},
        {"existing file kept", L"exists.png", IDNO, L"已取消覆盖；原文件和当前结果均保留。"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // False only in the first round; the loop clears the handle at its end, so later rounds
        // must reopen the dialog from the review window.
        if (!dialog) {
            review.Click(kSaveAs);
            dialog = fwtest::WaitForSaveDialog(app.id());
            ASSERT_NE(dialog, nullptr);
        }
        if (step.name) {
            fwtest::ChooseFileName(dialog, step.name);
        } else {
            fwtest::CancelDialog(dialog);
        }
        if (step.replaceAnswer) {
            ASSERT_TRUE(fwtest::AnswerMessageBox(app.id(), L"Fernwick · 确认覆盖", step.replaceAnswer));
        }
        EXPECT_TRUE(review.WaitForStatus(step.status));
        EXPECT_TRUE(review.Enabled(kSaveAs));
        dialog = nullptr;
    }
    // Checked after all the steps: the refused name left no file, and the declined replacement
    // changed no byte.
    EXPECT_FALSE(fwtest::FileExists(app.ShotsFolder() + L"\\wrong.jpg"));
    EXPECT_EQ(fwtest::ReadFileBytes(existing), "not a png");

    // Replacing, at last: the very name, never a numbered one.
    review.Click(kSaveAs);
    dialog = fwtest::WaitForSaveDialog(app.id());
    ASSERT_NE(dialog, nullptr);
    fwtest::ChooseFileName(dialog, L"exists.png");
    ASSERT_TRUE(fwtest::AnswerMessageBox(app.id(), L"Fernwick · 确认覆盖", IDYES));
    // The saving happens in another process, so the file is read only once the review window has
    // gone.
    ASSERT_TRUE(fwtest::WaitFor([&] { return !review.Exists(); })) << "the task ends with the saved file";
    EXPECT_EQ(fwtest::ReadPngWithWic(existing).width, UINT(GetSystemMetrics(SM_CXSCREEN)));
    // The whole list is compared, so a numbered copy beside the replaced file would fail here.
    EXPECT_EQ(fwtest::ListFiles(app.ShotsFolder(), L"*.png"), std::vector<std::wstring>{L"exists.png"});

    // A name typed without an extension gets ".png"; the case of ".PNG" does not matter.
    for (const wchar_t* typed : {L"typed", L"UPPER.PNG"}) {
        // The previous save ended its task, so each name needs a capture of its own.
        PostMessageW(app.host(), WM_COMMAND, 1002, 0);
        dialog = fwtest::WaitForSaveDialog(app.id());
        ASSERT_NE(dialog, nullptr);
        fwtest::ChooseFileName(dialog, typed);
        // A timeout of 0 makes each lookup a single look, and WaitFor does the repeating.
        ASSERT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickReview", nullptr, app.id(), 0); }));
    }
    EXPECT_TRUE(fwtest::FileExists(app.ShotsFolder() + L"\\typed.png"));
    EXPECT_TRUE(fwtest::FileExists(app.ShotsFolder() + L"\\UPPER.PNG"));
}

TEST_F(SaveAsE2E, CtrlSOnTheOverlaySavesTheSelectionUnderTheChosenName) {
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));  // automatic saving: Ctrl+S still asks
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));
    // The end point is exclusive: 221 - 100 = 121 pixels wide and 187 - 120 = 67 high, the size
    // the saved picture must have.
    fwtest::DragOnOverlay(100, 120, 221, 187);
    fwtest::PressKeys({VK_CONTROL, 'S'});
    HWND dialog = fwtest::WaitForSaveDialog(app.id());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0), nullptr) << "the overlay is closed";
    fwtest::ChooseFileName(dialog, L"picked.png");
    const auto names = app.WaitForShots(1);
    // Exactly the chosen name must be there; a file named by the default pattern would fail the
    // comparison.
    ASSERT_EQ(names, std::vector<std::wstring>{L"picked.png"});
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\picked.png");
    EXPECT_EQ(png.width, 121u);
    EXPECT_EQ(png.height, 67u);
}

}  // namespace
