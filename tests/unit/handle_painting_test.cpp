// What the editor paints for a selected mark's handles and a waiting crop
// box, painted off the screen: handles keep one screen size at every zoom
// and grow with the DPI; the crop box dims what it cuts away and leaves
// what it keeps. With FW_SCREENSHOT_DIR set the paintings are saved to look at.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "annotation_fixtures.h"
#include "capture/dib_surface.h"
#include "editor/annotation_document.h"
#include "editor/editor_geometry.h"
#include "editor/editor_painting.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/handle_painting.h"
#include "output/png_encoder.h"

namespace {

constexpr RECT kClient = {0, 0, 600, 400};
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kOutline = 0xFF0078D7u;  // the selection's blue
constexpr uint32_t kBlack = 0xFF000000u;

uint32_t PixelOf(const fw::DibSurface& surface, POINT p) {
    const uint8_t* px = surface.bits() + size_t(p.y) * surface.stride() + size_t(p.x) * 4;
    return 0xFF000000u | uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
}

void SaveIfAsked(const fw::DibSurface& surface, const std::wstring& name) {
    const char* folder = std::getenv("FW_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    fw::ImagePtr image = fw::CreateImage(surface.width(), surface.height());
    for (int32_t y = 0; y < surface.height(); ++y) {
        for (int32_t x = 0; x < surface.width(); ++x) {
            const uint32_t p = PixelOf(surface, {x, y});
            uint8_t* out = image->Row(y) + size_t(x) * 4;
            out[0] = uint8_t(p);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p >> 16);
            out[3] = 0xFF;
        }
    }
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    bool created = false;
    const std::string narrow(folder);
    const std::wstring path = std::wstring(narrow.begin(), narrow.end()) + L"\\" + name + L".png";
    DeleteFileW(path.c_str());
    fw::EncodePngToNewFile(*image, path, created);
    if (com) CoUninitialize();
}

class HandlePainting : public ::testing::Test {
protected:
    void SetUp() override {
        editor_.document = std::make_unique<fw::AnnotationDocument>(fw::OpenDocument(fwtest::GreyImage(200, 100)));
        fw::Annotation box = fwtest::MarkOf(fw::ToolSolid, 40, 20, 120, 70);
        box.color = RGB(0, 0, 0);
        mark_ = fw::AddAnnotation(*editor_.document, box);
        surface_.create(kClient.right, kClient.bottom);
    }

    // Paints at a zoom level and DPI; the picture's rectangle on the client.
    RECT Paint(int zoom, int dpi) {
        editor_.viewport.zoom = zoom;
        editor_.view.Reset();
        fw::PaintEditor(editor_, surface_.dc(), kClient, dpi);
        GdiFlush();
        return fw::ViewImageRect(fw::EditorImageArea(kClient, dpi), 200, 100, editor_.viewport);
    }

    fw::EditorState editor_;
    uint32_t mark_ = 0;
    fw::DibSurface surface_;
};

TEST_F(HandlePainting, HandlesKeepTheirScreenSizeAtEveryZoomAndGrowWithTheDpi) {
    editor_.selected = mark_;
    const struct {
        int zoom;
        int dpi;
        const wchar_t* name;
    } cases[] = {
        {fw::kZoom100, 96, L"handles-100-96dpi"},
        {fw::kZoom100 + 2, 96, L"handles-200-96dpi"},
        {fw::kZoom100, 144, L"handles-100-144dpi"},
        {fw::kZoom100 + 2, 144, L"handles-200-144dpi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT rect = Paint(c.zoom, c.dpi);
        SaveIfAsked(surface_, c.name);
        const int half = fw::HandleHalfSize(c.dpi);
        EXPECT_EQ(half, c.dpi == 96 ? 3 : 5);
        // The left edge's middle handle: across its row, the picture, its
        // border, its white inside, its border, the black box.
        const POINT at = fw::ImageToClient(rect, 200, 100, {40, 45});
        EXPECT_EQ(PixelOf(surface_, {at.x - half - 1, at.y}), kGrey);
        EXPECT_EQ(PixelOf(surface_, {at.x - half, at.y}), kOutline);
        EXPECT_EQ(PixelOf(surface_, {at.x, at.y}), kWhite);
        EXPECT_EQ(PixelOf(surface_, {at.x + half - 1, at.y}), kWhite);
        EXPECT_EQ(PixelOf(surface_, {at.x + half, at.y}), kOutline);
        EXPECT_EQ(PixelOf(surface_, {at.x + half + 1, at.y}), kBlack);
        // The bottom-right corner's handle lies past the box's last pixel.
        const POINT corner = fw::ImageToClient(rect, 200, 100, {120, 70});
        EXPECT_EQ(PixelOf(surface_, corner), kWhite);
        EXPECT_EQ(PixelOf(surface_, {corner.x + half, corner.y}), kOutline);
    }
}

TEST_F(HandlePainting, AWaitingCropBoxDimsWhatItCutsAwayAndShowsItsHandles) {
    fw::CropState& crop = editor_.editing.crop;
    crop.pending = true;
    crop.box = {60, 30, 160, 90};
    crop.revision = editor_.document->revision;
    for (const int zoom : {fw::kZoom100, fw::kZoom100 + 2}) {
        SCOPED_TRACE(zoom);
        const RECT rect = Paint(zoom, 96);
        SaveIfAsked(surface_, zoom == fw::kZoom100 ? L"crop-100" : L"crop-200");
        const uint32_t outside = PixelOf(surface_, fw::ImageToClient(rect, 200, 100, {20, 10}));
        EXPECT_LT(outside & 0xFF, 0x80u);
        EXPECT_GT(outside & 0xFF, 0x20u);
        EXPECT_EQ(outside & 0xFF, (outside >> 8) & 0xFF);  // still grey, only darker
        EXPECT_EQ(PixelOf(surface_, fw::ImageToClient(rect, 200, 100, {140, 60})), kGrey);  // kept
        EXPECT_EQ(PixelOf(surface_, fw::ImageToClient(rect, 200, 100, {100, 50})), kBlack);  // the mark, kept
        EXPECT_EQ(PixelOf(surface_, fw::ImageToClient(rect, 200, 100, {160, 60})), kWhite);  // right handle
    }
    // A change of the picture (here an undo) drops the box: nothing is dimmed.
    fw::Undo(*editor_.document);
    const RECT rect = Paint(fw::kZoom100, 96);
    EXPECT_EQ(PixelOf(surface_, fw::ImageToClient(rect, 200, 100, {20, 10})), kGrey);
}

}  // namespace
