// Times the annotation editor on a 3840 × 2160 picture with 100 marks, 20
// of them pen strokes of 1,000 points and 20 highlighter strokes: one commit
// (the 101st entry, which also merges the oldest into the base), one undo,
// one move (the picture without the mark at the press, the commit at the
// release) and one delete, and one repaint of the editor while a drag is in
// progress, beside a memcpy of the picture's bytes; then a crop, a blur of
// 1000 × 1000 at the largest radius, and the view's repaints while panning
// and after a zoom step at 12.5, 100 and 800 %. Prints
// "name<TAB>median ms" lines; scripts/bench.sh turns them into a table.
// Usage: editor_bench.exe [RUNS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench_timing.h"
#include "app/host_ids.h"
#include "app/window_classes.h"
#include "capture/dib_surface.h"
#include "editor/annotation_rendering.h"
#include "editor/mark_hit_test.h"
#include "editor/editor_geometry.h"
#include "editor/editor_painting.h"
#include "editor/editor_view.h"
#include "editor/editor_window.h"
#include "editor/mark_handles.h"
#include "editor/scaled_picture.h"

namespace {

constexpr int32_t kWidth = 3840;
constexpr int32_t kHeight = 2160;

using fwbench::MedianMs;
using fwbench::Report;

fw::ImagePtr Picture() {
    fw::ImagePtr image = fw::CreateImage(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image->Row(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            row[x * 4] = uint8_t(x);
            row[x * 4 + 1] = uint8_t(y * 3);
            row[x * 4 + 2] = uint8_t(x + 5 * y);
            row[x * 4 + 3] = 0xFF;
        }
    }
    return image;
}

// A user's worth of marks spread over the picture: every tool, boxes of a
// few hundred pixels, now and then a large mosaic or redaction; every fifth
// a long pen stroke and every fifth a highlighter stroke.
fw::Annotation Mark(int i) {
    static constexpr int32_t kOthers[] = {fw::ToolRectangle, fw::ToolArrow, fw::ToolText, fw::ToolMosaic,
                                          fw::ToolSolid,     fw::ToolEllipse, fw::ToolLine, fw::ToolStep};
    fw::Annotation a;
    a.tool = i % 5 == 1 ? fw::ToolPen : i % 5 == 3 ? fw::ToolHighlighter : kOthers[size_t(i) % 8];
    a.x0 = (i * 373) % (kWidth - 600);
    a.y0 = (i * 211) % (kHeight - 400);
    const int32_t size = i % 10 == 0 ? 500 : 180;
    a.x1 = a.x0 + size + i % 7 * 10;
    a.y1 = a.y0 + size * 2 / 3;
    a.color = fw::kAnnotationColors[size_t(i) % fw::kAnnotationColors.size()].value;
    a.width = int32_t(fw::kAnnotationWidths[size_t(i) % fw::kAnnotationWidths.size()].value);
    a.fontSize = int32_t(fw::kAnnotationFontSizes[size_t(i) % fw::kAnnotationFontSizes.size()].value);
    if (a.tool == fw::ToolText) {
        a.x1 = a.x0;
        a.y1 = a.y0;
        a.text = L"文字内容 note";
    }
    if (a.tool == fw::ToolStep) {
        a.x1 = a.x0;
        a.y1 = a.y0;
    }
    if (a.tool == fw::ToolPen || a.tool == fw::ToolHighlighter) {
        // A hand's wandering line: 1,000 points for the pen, 200 for the highlighter.
        const int points = a.tool == fw::ToolPen ? 1000 : 200;
        for (int k = 0; k < points; ++k) {
            a.points.push_back({LONG(a.x0 + k * 3 % 400 + k / 5), LONG(a.y0 + (k * k / 7) % 150 + k / 10)});
        }
        a.x1 = a.points.back().x;
        a.y1 = a.points.back().y;
    }
    return a;
}

// The document as the editor holds it: its pictures held by nothing else,
// so renders may draw into their own pixels.
fw::AnnotationDocument Owned(const fw::AnnotationDocument& document, const fw::ImagePtr& capture) {
    fw::AnnotationDocument copy = document;
    if (copy.base != capture) copy.base = std::make_shared<fw::Image>(*document.base);
    if (document.current != document.base) copy.current = std::make_shared<fw::Image>(*document.current);
    if (copy.spare) copy.spare = std::make_shared<fw::Image>(*document.spare);
    return copy;
}

// The median time of work on a fresh copy of the document made outside the timing.
double MedianOnCopy(int runs, const fw::AnnotationDocument& document, const fw::ImagePtr& capture,
                    const std::function<void(fw::AnnotationDocument&)>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        fw::AnnotationDocument copy = Owned(document, capture);
        const auto start = std::chrono::steady_clock::now();
        work(copy);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? std::max(3, _wtoi(argv[1])) : 7;
    std::printf("picture\t%dx%d\n", kWidth, kHeight);

    const fw::ImagePtr capture = Picture();
    std::vector<uint8_t> copy(capture->pixels.size());
    Report("memcpy", MedianMs(runs, [&] { std::memcpy(copy.data(), capture->pixels.data(), copy.size()); }));

    // What a fresh picture costs before anything is drawn: its memory first
    // touched, and the copy into a drawing surface.
    Report("new-picture", MedianMs(runs, [&] {
               fw::ImagePtr fresh = fw::CreateImage(kWidth, kHeight);
               std::memcpy(fresh->pixels.data(), capture->pixels.data(), copy.size());
           }));
    {
        fw::DibSurface surface;
        surface.create(kWidth, kHeight);
        Report("surface-copy", MedianMs(runs, [&] { std::memcpy(surface.bits(), capture->pixels.data(), copy.size()); }));
    }
    fw::AnnotationDocument full = fw::OpenDocument(capture);
    for (int i = 0; i < 100; ++i) fw::AddAnnotation(full, Mark(i));
    const std::vector<fw::PlacedMark> marks = fw::MarksInEffect(full);

    Report("render-100", MedianMs(runs, [&] { fw::RenderMarks(*capture, marks); }));
    // Where the time of a render goes, tool by tool.
    for (int32_t tool = fw::ToolRectangle; tool <= fw::kLastMarkTool; ++tool) {
        std::vector<fw::PlacedMark> some;
        for (const fw::PlacedMark& m : marks) {
            if (m.mark.tool == tool) some.push_back(m);
        }
        const std::string name = "render-tool-" + std::to_string(tool);
        Report(name.c_str(), MedianMs(runs, [&] { fw::RenderMarks(*capture, some); }));
    }
    // The first merge draws the oldest mark into a new base (the capture is
    // never drawn on); later ones draw into that base, which the document
    // alone holds.
    Report("commit-first-merge",
           MedianOnCopy(runs, full, capture, [&](fw::AnnotationDocument& document) { fw::AddAnnotation(document, Mark(100)); }));
    fw::AnnotationDocument ownBase = full;
    ownBase.base = std::make_shared<fw::Image>(*capture);
    Report("commit",
           MedianOnCopy(runs, ownBase, capture, [&](fw::AnnotationDocument& document) { fw::AddAnnotation(document, Mark(100)); }));
    Report("undo", MedianOnCopy(runs, ownBase, capture, [&](fw::AnnotationDocument& document) { fw::Undo(document); }));
    // A pen stroke in the middle of the stack, moved: the picture without it
    // at the press, the re-render at the release. After the first move the
    // document keeps that picture's memory for the next press.
    const uint32_t moved = marks[51].id;
    fw::RenderWithoutMark(ownBase, moved);
    Report("move-press", MedianOnCopy(runs, ownBase, capture, [&](fw::AnnotationDocument& document) {
               fw::RenderWithoutMark(document, moved);
           }));
    Report("move-release", MedianOnCopy(runs, ownBase, capture, [&](fw::AnnotationDocument& document) {
               fw::MoveMark(document, moved, 40, 25);
           }));
    Report("move", MedianOnCopy(runs, ownBase, capture, [&](fw::AnnotationDocument& document) {
               const fw::ImagePtr under = fw::RenderWithoutMark(document, moved);
               fw::MoveMark(document, moved, 40, 25);
           }));
    Report("delete", MedianOnCopy(runs, ownBase, capture, [&](fw::AnnotationDocument& document) {
               fw::DeleteMark(document, moved);
           }));
    Report("hit-test", MedianMs(runs, [&] { fw::HitTestMark(marks, {kWidth / 2, kHeight / 2}, 17, kWidth, kHeight); }));
    // A crop keeps most of the picture with all its marks; a blur mark of
    // 1000 × 1000 at the largest radius is committed onto the picture. The
    // editor holds no spare picture of its own then, nor do other copies
    // made for this benchmark stay in the pixel budget.
    fw::AnnotationDocument lean = ownBase;
    lean.spare.reset();
    ownBase.spare.reset();
    full.spare.reset();
    Report("crop-apply", MedianOnCopy(runs, lean, capture, [&](fw::AnnotationDocument& document) {
               fw::CropPicture(document, {200, 150, 3400, 2000});
           }));
    fw::Annotation blur;
    blur.tool = fw::ToolBlur;
    blur.x0 = 1200;
    blur.y0 = 600;
    blur.x1 = 2200;
    blur.y1 = 1600;
    blur.width = 12;
    Report("blur-commit-1000", MedianOnCopy(runs, lean, capture, [&](fw::AnnotationDocument& document) {
               fw::AddAnnotation(document, blur);
           }));

    // Painting into an off-screen surface the size of the editor's client area.
    const RECT client = {0, 0, 904, 661};
    fw::EditorState editor;
    editor.document = std::make_unique<fw::AnnotationDocument>(full);
    editor.dragging = true;
    editor.pending = Mark(0);
    fw::DibSurface target;
    target.create(client.right, client.bottom);
    int step = 0;
    auto paint = [&] {
        editor.pending.x1 = 800 + (step++ % 50) * 8;
        fw::PaintEditor(editor, target.dc(), client);
        GdiFlush();
    };
    paint();
    Report("drag-repaint", MedianMs(runs * 5, paint));
    Report("picture-change-repaint", MedianMs(runs, [&] {
               editor.view.Reset();
               paint();
           }));
    editor.dragging = false;
    // The view: a repaint per pan step, and the first repaint after a zoom
    // step (the shown copy made anew where the whole picture shows).
    for (const int zoom : {0, fw::kZoom100, int(fw::kZoomLevels.size()) - 1}) {
        const fw::ZoomScale scale = fw::kZoomLevels[size_t(zoom)];
        const std::string level = std::to_string(100 * scale.num / scale.den) + (scale.den == 8 ? ".5" : "");
        editor.viewport.zoom = zoom;
        auto pan = [&] {
            editor.viewport.scroll = {LONG(1000 + (step % 50) * 24), LONG(500 + (step % 30) * 16)};
            ++step;
            fw::PaintEditor(editor, target.dc(), client);
            GdiFlush();
        };
        pan();
        Report(("pan-repaint-" + level + "%").c_str(), MedianMs(runs * 5, pan));
        Report(("zoom-step-repaint-" + level + "%").c_str(), MedianMs(runs, [&] {
                   editor.view.Reset();
                   pan();
               }));
    }
    editor.viewport = fw::EditorView();
    editor.dragging = true;
    const RECT shown = fw::EditorImageRect(client, kWidth, kHeight);
    Report("stretch-per-move", MedianMs(runs, [&] {
               fw::StretchImage(target.dc(), *full.current, shown);
               GdiFlush();
           }));

    {
        // The same repaint through a real editor window on the display.
        fw::App app;
        app.instance = GetModuleHandleW(nullptr);
        fw::RegisterWindowClasses(app.instance);
        app.host = CreateWindowExW(WS_EX_TOOLWINDOW, fw::kHostClass, L"Fernwick bench", 0, 0, 0, 0, 0, nullptr,
                                   nullptr, app.instance, nullptr);
        fw::SetCurrentApp(&app);
        fw::OpenEditor(app, capture);
        if (app.editor.window) {
            app.editor.document = std::make_unique<fw::AnnotationDocument>(full);
            app.editor.dragging = true;
            app.editor.pending = Mark(0);
            auto repaint = [&] {
                app.editor.pending.x1 = 800 + (step++ % 50) * 8;
                InvalidateRect(app.editor.window, nullptr, FALSE);
                UpdateWindow(app.editor.window);
                GdiFlush();
            };
            repaint();
            Report("window-drag-repaint", MedianMs(runs * 5, repaint));
            // Drawing a pen stroke: its 1,000 points shown at each pointer move.
            app.editor.pending = Mark(1);
            Report("window-pen-repaint", MedianMs(runs * 5, repaint));
            app.editor.dragging = false;

            // Moving a selected pen stroke and a highlighter stroke: the
            // picture without the mark is made once at the press, each
            // pointer move draws the mark over it at its new place.
            for (const size_t index : {size_t(51), size_t(53)}) {
                const fw::PlacedMark placed = fw::MarksInEffect(*app.editor.document)[index];
                app.editor.withoutMoving = fw::RenderWithoutMark(*app.editor.document, placed.id);
                app.editor.selected = placed.id;
                app.editor.moveMark = placed.mark;
                app.editor.moving = true;
                auto move = [&] {
                    app.editor.moveOffset = {LONG(step++ % 50) * 8, LONG(step % 7) * 5};
                    InvalidateRect(app.editor.window, nullptr, FALSE);
                    UpdateWindow(app.editor.window);
                    GdiFlush();
                };
                move();
                Report(placed.mark.tool == fw::ToolPen ? "window-move-pen-repaint" : "window-move-highlighter-repaint",
                       MedianMs(runs * 5, move));
                app.editor.moving = false;
                app.editor.selected = 0;
                app.editor.withoutMoving.reset();
            }

            // A mosaic's corner handle dragged: the picture without it is
            // made at the press, each pointer move draws the resized mosaic
            // over it, computed from what lies under it.
            for (const fw::PlacedMark& placed : fw::MarksInEffect(*app.editor.document)) {
                if (placed.mark.tool != fw::ToolMosaic) continue;
                fw::MarkEditing& editing = app.editor.editing;
                editing.withoutMark = fw::RenderWithoutMark(*app.editor.document, placed.id);
                app.editor.selected = placed.id;
                editing.original = editing.resized = placed.mark;
                editing.handle = fw::HandleBottomRight;
                editing.resizing = true;
                const RECT box = fw::AnnotationBox(placed.mark);
                auto resize = [&] {
                    const LONG grow = LONG(step++ % 50) * 8;
                    editing.resized = fw::ResizedMark(editing.original, fw::HandleBottomRight,
                                                      {box.right + grow, box.bottom + grow / 2});
                    InvalidateRect(app.editor.window, nullptr, FALSE);
                    UpdateWindow(app.editor.window);
                    GdiFlush();
                };
                resize();
                Report("window-handle-drag-repaint", MedianMs(runs * 5, resize));
                editing.resizing = false;
                editing.withoutMark.reset();
                app.editor.selected = 0;
                break;
            }
        }
        fw::CloseEditor(app);
        fw::SetCurrentApp(nullptr);
        DestroyWindow(app.host);
    }
    return 0;
}
