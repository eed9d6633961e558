// Changing a mark in place, nudges folded into one step, and the crop: each
// one history entry, undone and redone, taken along by the merge; every
// picture equal to the marks in effect drawn on what the crops keep of the base.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "annotation_fixtures.h"
#include "capture/image.h"
#include "editor/annotation_document.h"
#include "editor/annotation_rendering.h"

namespace {

using fw::Annotation;
using fw::AnnotationDocument;
using fw::ImagePtr;
using fwtest::Dot;
using fwtest::MarkOf;

// Tests the editing history of an annotation document: marks changed in place, joined moves and
// crops, each taken back by undo and made again by redo. The tests drive a document through its
// calls, then compare document.current with a picture that ExpectPictureIsMarksOnCroppedBase draws
// afresh from the base, the crop and the marks in effect. Single pixels are probed too, on plain
// grey or on CoordinateImage, whose colours name the place a pixel came from. Boxes and marks are
// given in the coordinates of the picture as it stands at that call, so after a crop they count
// from its corner.
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A picture whose every pixel tells where it came from: blue = x, green = y.
ImagePtr CoordinateImage(int32_t width, int32_t height) {
    ImagePtr image = fw::CreateImage(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image->Row(y) + size_t(x) * 4;
            // One byte holds each coordinate, so places are told apart only up to 255; the
            // pictures made here are at most 170 by 130.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            // Red stays at 0x40, so no place can pass for a mark in kRed, whose red is 0xFF.
            p[2] = 0x40;
            p[3] = 255;
        }
    }
    return image;
}

// Packs the bytes CoordinateImage writes for the same place: (20, 25) gives 0xFF401914. Above 255
// a coordinate would spill into the next byte here but wrap in the image, so the two agree only
// below 256.
uint32_t CoordinatePixel(int32_t x, int32_t y) { return 0xFF400000u | uint32_t(y) << 8 | uint32_t(x); }

// The right and bottom coordinates are exclusive, so a box from 0, 0 to 1, 1 is a single pixel.
Annotation RedBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Annotation a = MarkOf(fw::ToolSolid, x0, y0, x1, y1);
    a.color = RGB(255, 0, 0);
    return a;
}

// What the picture must be: the marks in effect on what the crops keep.
void ExpectPictureIsMarksOnCroppedBase(const AnnotationDocument& document, const std::string& when) {
    SCOPED_TRACE(when);
    ImagePtr source = document.base;
    RECT crop;
    // Only the first activeCount entries count, so undone crops are left out. The rectangle comes
    // back in the base's coordinates, with crops on crops already combined: {20, 25, 70, 60} and
    // then {10, 5, 30, 20} is {30, 30, 50, 45} of the base. Without a crop, crop is not read and
    // the whole base is used.
    if (fw::ResolveCrop(document.annotations, document.activeCount, &crop)) {
        source = fw::CreateImage(crop.right - crop.left, crop.bottom - crop.top);
        for (LONG y = crop.top; y < crop.bottom; ++y) {
            // The length is the cut image's stride; the base's longer one would write past the row
            // being filled.
            std::memcpy(source->Row(y - crop.top), document.base->Row(y) + size_t(crop.left) * 4, source->Stride());
        }
    }
    // Drawn from nothing but the base and the history, so the result does not depend on the route
    // by which document.current came about.
    const ImagePtr expected = fw::RenderMarks(*source, fw::MarksInEffect(document));
    // Sizes go first, so a wrong crop is reported as a size and not as differing pixels. A failed
    // ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(document.current->width, expected->width);
    ASSERT_EQ(document.current->height, expected->height);
    ASSERT_TRUE(document.current->pixels == expected->pixels);
}

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<none>";
}

TEST(MarkChange, GeometryStyleAndTextChangeInOneEntryEachUndoneInOneStep) {
    AnnotationDocument document = fw::OpenDocument(fwtest::GreyImage(60, 40));
    const uint32_t id = fw::AddAnnotation(document, RedBox(0, 0, 10, 10));
    struct Case {
        const char* name;
        std::function<void(Annotation&)> change;
        // Expected colours at two probes: (5, 5) lies inside the starting box of 0 to 10, (25, 25)
        // outside it.
        uint32_t at5x5, at25x25;
    };
    // The flipped case runs from 30 back to 20 and must still paint the same pixels as 20 to 30,
    // so the corners need not come in order.
    const Case cases[] = {
        {"resized", [](Annotation& a) { a.x1 = a.y1 = 30; }, kRed, kRed},
        {"moved by its corners", [](Annotation& a) { a.x0 = a.y0 = 20; a.x1 = a.y1 = 30; }, kGrey, kRed},
        {"recoloured", [](Annotation& a) { a.color = RGB(0, 0, 255); }, kBlue, kGrey},
        {"flipped past its corner", [](Annotation& a) { a.x0 = a.y0 = 30; a.x1 = a.y1 = 20; }, kGrey, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t entries = document.annotations.size();
        const ImagePtr before = document.current;
        Annotation changed = fw::MarksInEffect(document).front().mark;
        changed.x0 = 0, changed.y0 = 0, changed.x1 = 10, changed.y1 = 10;  // every case starts from the same box
        changed.color = RGB(255, 0, 0);
        // Puts the mark back to the red starting box, so the undo below has a known picture to
        // return to whatever the previous case left.
        fw::ChangeMark(document, id, changed);
        c.change(changed);
        fw::ChangeMark(document, id, changed);
        EXPECT_EQ(document.current->PixelAt(5, 5), c.at5x5);
        EXPECT_EQ(document.current->PixelAt(25, 25), c.at25x25);
        ExpectPictureIsMarksOnCroppedBase(document, "changed");
        // One undo must take back only the case's own change and stop at the starting box: red at
        // (5, 5), grey at (25, 25).
        fw::Undo(document);
        EXPECT_EQ(document.current->PixelAt(5, 5), kRed);
        EXPECT_EQ(document.current->PixelAt(25, 25), kGrey);
        fw::Redo(document);
        EXPECT_EQ(document.current->PixelAt(25, 25), c.at25x25);
        // At most two entries a round, the reset and the change. In the first round the mark
        // already is the starting box, so the reset adds none.
        EXPECT_LE(document.annotations.size(), entries + 2);
    }
    // The same again adds nothing; another tool or a mark not in effect is refused.
    const size_t entries = document.annotations.size();
    fw::ChangeMark(document, id, fw::MarksInEffect(document).front().mark);
    EXPECT_EQ(document.annotations.size(), entries);
    Annotation other = fw::MarksInEffect(document).front().mark;
    other.tool = fw::ToolMosaic;
    EXPECT_EQ(ErrorOf([&] { fw::ChangeMark(document, id, other); }), "annotation tool");
    EXPECT_EQ(ErrorOf([&] { fw::ChangeMark(document, 99, RedBox(0, 0, 5, 5)); }), "annotation mark");
    // A refused change must throw before it touches the history, so the count is still the one
    // taken before the repeated change.
    EXPECT_EQ(document.annotations.size(), entries);
}

TEST(MarkChange, AStepKeepsItsNumberAndTextChangesCostTheirLength) {
    AnnotationDocument document = fw::OpenDocument(fwtest::GreyImage(200, 100));
    Annotation step = MarkOf(fw::ToolStep, 30, 30, 30, 30);
    const uint32_t id = fw::AddAnnotation(document, step);
    step.fontSize = 36;
    step.number = 7;  // not the caller's to choose
    fw::ChangeMark(document, id, step);
    // The document numbers the steps itself: the first is 1, and the 7 passed in is dropped while
    // the new font size is taken.
    EXPECT_EQ(fw::MarksInEffect(document).front().mark.number, 1);
    EXPECT_EQ(fw::MarksInEffect(document).front().mark.fontSize, 36);

    Annotation text = MarkOf(fw::ToolText, 5, 50, 5, 50);
    text.text = L"短";
    const uint32_t textId = fw::AddAnnotation(document, text);
    text.text = std::wstring(1000, L'长');
    fw::ChangeMark(document, textId, text);
    // A change entry is charged for the whole new mark, here 1000 characters, and not for the
    // single character it replaces.
    EXPECT_EQ(fw::HistoryEntryMetadataBytes(document.annotations.back()), fw::AnnotationMetadataBytes(text));
    // The text was added after the step, so it is the back of the marks in effect; undoing the
    // change must bring its old string back.
    fw::Undo(document);
    EXPECT_EQ(fw::MarksInEffect(document).back().mark.text, L"短");
}

// The last argument of MoveMark asks for joining. It takes effect only when the newest entry is
// already a move of the same mark; otherwise a new entry starts.
TEST(MarkChange, JoinedNudgesOfOneMarkAreOneEntry) {
    AnnotationDocument document = fw::OpenDocument(fwtest::GreyImage(60, 40));
    const uint32_t a = fw::AddAnnotation(document, RedBox(0, 0, 5, 5));
    const uint32_t b = fw::AddAnnotation(document, RedBox(30, 0, 35, 5));
    fw::MoveMark(document, a, 1, 0, true);  // after an add: a new entry
    fw::MoveMark(document, a, 1, 0, true);
    fw::MoveMark(document, a, 0, 10, true);
    // Two adds and one move: the three nudges summed to dx 1 + 1 + 0 = 2 and dy 0 + 0 + 10 = 10.
    ASSERT_EQ(document.annotations.size(), 3u);
    EXPECT_EQ(document.annotations.back().dx, 2);
    EXPECT_EQ(document.annotations.back().dy, 10);
    fw::MoveMark(document, b, 1, 0, true);  // another mark: its own entry
    fw::MoveMark(document, b, 1, 0);        // not joined when not asked
    EXPECT_EQ(document.annotations.size(), 5u);
    // These take back the two moves of b first, because they are the newest entries.
    fw::Undo(document);
    fw::Undo(document);
    fw::Undo(document);  // the three nudges of a at once
    EXPECT_EQ(document.current->PixelAt(0, 0), kRed);
    EXPECT_EQ(document.current->PixelAt(2, 10), kGrey);
    // Redo applies the joined sum in one go: box a goes from 0, 0 to 2, 10, so its corner is red
    // there and its old place is grey.
    fw::Redo(document);
    EXPECT_EQ(document.current->PixelAt(2, 10), kRed);
    EXPECT_EQ(document.current->PixelAt(0, 0), kGrey);
    ExpectPictureIsMarksOnCroppedBase(document, "after the redo");
}

TEST(PictureCrop, ThePictureBecomesThePartAndTheMarksKeepTheirPlaces) {
    const ImagePtr capture = CoordinateImage(100, 80);
    AnnotationDocument document = fw::OpenDocument(capture);
    const uint32_t inside = fw::AddAnnotation(document, RedBox(30, 30, 32, 32));
    fw::AddAnnotation(document, RedBox(0, 0, 5, 5));  // cut away with its corner
    fw::CropPicture(document, {20, 25, 70, 60});
    ASSERT_EQ(document.current->width, 50);
    ASSERT_EQ(document.current->height, 35);
    EXPECT_EQ(document.current->PixelAt(0, 0), CoordinatePixel(20, 25));
    EXPECT_EQ(document.current->PixelAt(10, 5), kRed);  // the box at 30, 30 of the whole picture
    // The crop's right and bottom are exclusive: the last pixel of the 50 by 35 part is 69, 59 of
    // the capture, not 70, 60.
    EXPECT_EQ(document.current->PixelAt(49, 34), CoordinatePixel(69, 59));
    ExpectPictureIsMarksOnCroppedBase(document, "cropped");

    // Later marks, moves and crops live on the cropped picture.
    fw::MoveMark(document, inside, 5, 0);
    EXPECT_EQ(document.current->PixelAt(15, 5), kRed);
    fw::AddAnnotation(document, RedBox(0, 0, 1, 1));
    EXPECT_EQ(document.current->PixelAt(0, 0), kRed);
    // Counted on the 50 by 35 picture, so this is {30, 30, 50, 45} of the capture. The moved box,
    // at 15, 5 before, now starts at 5, 0.
    fw::CropPicture(document, {10, 5, 30, 20});
    EXPECT_EQ(document.current->width, 20);
    EXPECT_EQ(document.current->PixelAt(5, 0), kRed);
    EXPECT_EQ(document.current->PixelAt(19, 14), CoordinatePixel(49, 44));
    ExpectPictureIsMarksOnCroppedBase(document, "cropped twice");

    // Undo brings each picture back whole, redo takes it again.
    fw::Undo(document);
    EXPECT_EQ(document.current->width, 50);
    // Takes back the later add, the move and the first crop. Two of the six entries stay in
    // effect, the two boxes added at the start.
    for (int i = 0; i < 3; ++i) fw::Undo(document);
    EXPECT_EQ(document.current->width, 100);
    EXPECT_EQ(document.current->PixelAt(30, 30), kRed);
    ExpectPictureIsMarksOnCroppedBase(document, "undone");
    while (document.activeCount < document.annotations.size()) fw::Redo(document);
    EXPECT_EQ(document.current->width, 20);
    ExpectPictureIsMarksOnCroppedBase(document, "redone");
    EXPECT_EQ(capture->PixelAt(0, 0), CoordinatePixel(0, 0));  // the capture itself is never cut
}

TEST(PictureCrop, BoxesAreCutAtThePictureAndABoxWithNothingIsRefused) {
    struct Case {
        const char* name;
        RECT box;
        const char* error;
        int32_t width, height;  // of the picture after
        // A box that covers the whole picture leaves no entry, so undo never has a step that
        // changes nothing.
        size_t entries;
    };
    // Boxes are clipped first: {-5, 30, 500, 500} becomes {0, 30, 40, 40}, a picture of 40 by 10.
    // Unlike a mark's corners, a backwards box is not turned round but refused.
    const Case cases[] = {
        {"inside", {10, 10, 20, 30}, "<none>", 10, 20, 1},
        {"past the edges", {-5, 30, 500, 500}, "<none>", 40, 10, 1},
        {"the whole picture", {0, 0, 40, 40}, "<none>", 40, 40, 0},
        {"beyond it", {0, 0, 90, 90}, "<none>", 40, 40, 0},
        {"no width", {10, 10, 10, 30}, "annotation crop", 40, 40, 0},
        {"wholly outside", {41, 0, 60, 10}, "annotation crop", 40, 40, 0},
        {"backwards", {30, 30, 10, 10}, "annotation crop", 40, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each row, so the entry count starts at zero and no crop carries over.
        AnnotationDocument document = fw::OpenDocument(fwtest::GreyImage(40, 40));
        EXPECT_EQ(ErrorOf([&] { fw::CropPicture(document, c.box); }), c.error);
        EXPECT_EQ(document.current->width, c.width);
        EXPECT_EQ(document.current->height, c.height);
        EXPECT_EQ(document.annotations.size(), c.entries);
    }
}

TEST(PictureCrop, TheMergeTakesCropsAndChangesAlongWithoutChangingThePicture) {
    const ImagePtr capture = CoordinateImage(140, 60);
    AnnotationDocument document = fw::OpenDocument(capture);
    const uint32_t changed = fw::AddAnnotation(document, RedBox(40, 40, 42, 42));
    fw::CropPicture(document, {10, 20, 140, 60});  // the box now at 30, 20
    Annotation moved = RedBox(50, 5, 53, 8);
    // On the cropped picture 50, 5 is 60, 25 of the capture. The merge must shift the mark by the
    // crop's corner when it draws the mark before cutting.
    fw::ChangeMark(document, changed, moved);  // given on the cropped picture
    const uint32_t later = fw::AddAnnotation(document, RedBox(0, 0, 2, 2));
    fw::MoveMark(document, later, 1, 1);
    // Filler that pushes the history past its limit and so forces the merges.
    for (int32_t x = 0; x < 98; ++x) fw::AddAnnotation(document, Dot(x + 10));
    // 103 entries: the first mark went into the base with its change, and then the crop after it.
    ASSERT_LE(document.annotations.size(), fw::kMaxAnnotations);
    // The merge gives the document a new base and leaves the capture to its other holders.
    EXPECT_NE(document.base, capture);
    EXPECT_EQ(document.base->width, 130);
    EXPECT_EQ(document.base->height, 40);
    EXPECT_EQ(document.base->PixelAt(51, 6), kRed);
    EXPECT_EQ(document.current->PixelAt(51, 6), kRed);
    // The place the box had before its change shows the capture, so the mark was merged in its
    // changed form and not drawn twice.
    EXPECT_EQ(document.current->PixelAt(30, 20), CoordinatePixel(40, 40));
    EXPECT_EQ(document.current->PixelAt(2, 2), kRed);
    ExpectPictureIsMarksOnCroppedBase(document, "after the merges");
    while (document.activeCount > 0) fw::Undo(document);
    EXPECT_EQ(document.current->width, 130);  // the merged crop stays
    EXPECT_EQ(document.current->PixelAt(51, 6), kRed);
    // With the live marks gone, the base shows through: 2 + 10, 2 + 20 of the capture.
    EXPECT_EQ(document.current->PixelAt(2, 2), CoordinatePixel(12, 22));
    // No entry is in effect any more, yet the merged mark and crop are in the base, so the
    // document still counts as modified.
    EXPECT_TRUE(fw::IsModified(document, capture));
}

}  // namespace

namespace {

// A crop through marks of every kind: the picture is what the marks drawn
// on the part of the base give, whichever way it was made.
TEST(PictureCrop, ACutThroughMarksOfEveryKindIsTheMarksDrawnOnThePart) {
    // Besides two ordinary parts, one box is a single row and one a single column, the smallest a
    // cut can get in each direction.
    const RECT boxes[] = {{13, 9, 150, 100}, {37, 41, 101, 77}, {0, 25, 170, 26}, {60, 0, 61, 130}};
    for (const RECT& box : boxes) {
        SCOPED_TRACE(box.left * 1000 + box.top);
        AnnotationDocument document = fw::OpenDocument(CoordinateImage(170, 130));
        for (int i = 0; i < 40; ++i) {
            Annotation a = fwtest::MixedMark(i, fw::kLastMarkTool + 1);
            // MixedMark may hand out a tool value that is no mark; an arrow takes its place, so
            // each of the 40 adds is a real mark.
            if (!fw::IsMarkTool(a.tool)) a.tool = fw::ToolArrow;
            fw::AddAnnotation(document, a);
        }
        fw::CropPicture(document, box);
        ExpectPictureIsMarksOnCroppedBase(document, "cropped");
        // Redo has to arrive at the cropped picture again from the uncropped one, which the
        // comparison below checks separately.
        fw::Undo(document);
        fw::Redo(document);
        ExpectPictureIsMarksOnCroppedBase(document, "redone");
    }
}

// Cut through marks drawn on the bytes, with a mosaic and a blur inside, the
// part is exactly what was shown there.
TEST(PictureCrop, ACutThroughStrokesAndBoxesKeepsWhatWasShown) {
    AnnotationDocument document = fw::OpenDocument(CoordinateImage(170, 130));
    for (int i = 0; i < 40; ++i) {
        const int32_t tools[] = {fw::ToolSolid, fw::ToolLine, fw::ToolPen, fw::ToolHighlighter};
        Annotation a = fwtest::MixedMark(i, 9);
        a.tool = tools[i % 4];
        fw::AddAnnotation(document, a);
    }
    // Mosaic and blur mix neighbouring pixels, so both lie well inside the box: 13 columns remain
    // right of the blur and 14 rows below it.
    fw::AddAnnotation(document, MarkOf(fw::ToolMosaic, 50, 40, 90, 70));
    Annotation blur = MarkOf(fw::ToolBlur, 95, 45, 130, 80);
    blur.width = 6;
    fw::AddAnnotation(document, blur);
    // Holds on to the uncropped picture, since document.current is another one after the crop.
    const ImagePtr before = document.current;
    const RECT box = {31, 27, 143, 94};
    fw::CropPicture(document, box);
    ExpectPictureIsMarksOnCroppedBase(document, "cropped");
    size_t differ = 0;
    for (LONG y = box.top; y < box.bottom; ++y) {
        for (LONG x = box.left; x < box.right; ++x) {
            // Counts the differing pixels, so a failure is one number and not up to 7504 messages
            // for the 112 by 67 part.
            differ += document.current->PixelAt(x - box.left, y - box.top) != before->PixelAt(x, y);
        }
    }
    EXPECT_EQ(differ, 0u);
}

}  // namespace
