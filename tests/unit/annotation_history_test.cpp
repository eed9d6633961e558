// The history of adds, moves and deletes: step numbers through it, moves and
// deletes undone and redone, the merge into the base with the later entries
// about the merged mark, the metadata budget with long strokes, and the
// pictures it draws: every one equal to drawing the marks in effect on the
// base, and a very large picture worked within a budget of three copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "annotation_fixtures.h"
#include "capture/image.h"
#include "capture/pixel_budget.h"
#include "editor/annotation_document.h"
#include "editor/annotation_rendering.h"
#include "editor/mark_hit_test.h"

namespace {

using fw::Annotation;
using fw::AnnotationDocument;
using fw::ImagePtr;

constexpr uint32_t kGrey = 0xFF808080u;
// A COLORREF keeps red in its low byte, while a picture's pixel keeps it in bits 16 to 23. The
// RGB(255, 0, 0) that Dot sets is therefore read back as this value.
constexpr uint32_t kRed = 0xFFFF0000u;

using fwtest::GreyImage;

using fwtest::Dot;

// Leaves number at the record's default, so that AddAnnotation hands out the next one. A test that
// wants a certain number sets it on the returned record before adding it.
Annotation StepAt(int32_t x) {
    Annotation a;
    a.tool = fw::ToolStep;
    a.x0 = a.x1 = x;
    a.y0 = a.y1 = 20;
    a.fontSize = 14;
    return a;
}

// Reads MarksInEffect rather than the raw history, so steps that are deleted or undone are left
// out. The order is that of the marks in effect.
std::vector<int32_t> StepNumbers(const AnnotationDocument& document) {
    std::vector<int32_t> numbers;
    for (const fw::PlacedMark& m : fw::MarksInEffect(document)) {
        if (m.mark.tool == fw::ToolStep) numbers.push_back(m.mark.number);
    }
    return numbers;
}

// Draws all the marks in effect on the base in one go and compares that with the picture the
// document reached edit by edit. ASSERT_EQ leaves only this helper, so the calling test runs on
// after a mismatch; the when text then tells which edit broke it.
void ExpectPictureIsMarksOnBase(const AnnotationDocument& document, const std::string& when) {
    const ImagePtr full = fw::RenderMarks(*document.base, fw::MarksInEffect(document));
    ASSERT_EQ(document.current->pixels, full->pixels) << when;
}

// Turns a failure into text, so that a test can check the message and go on to check the state
// left behind. bad_alloc is not a runtime_error and needs its own handler; other kinds of
// exception pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "bad_alloc";
    }
    return "<none>";
}

TEST(AnnotationHistory, StepNumbersFollowTheMarksInEffectNotTheRedoTail) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(200, 40));
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < 3; ++i) ids.push_back(fw::AddAnnotation(document, StepAt(20 + 40 * i)));
    EXPECT_EQ(StepNumbers(document), (std::vector<int32_t>{1, 2, 3}));

    fw::DeleteMark(document, ids[2]);
    // Only steps 1 and 2 are in effect now, so number 3 is free again.
    EXPECT_EQ(fw::NextStepNumber(document), 3);
    fw::Undo(document);
    EXPECT_EQ(fw::NextStepNumber(document), 4);
    fw::DeleteMark(document, ids[1]);  // drops the undone delete of 3
    EXPECT_EQ(StepNumbers(document), (std::vector<int32_t>{1, 3}));
    // The next number is the highest in effect plus one, not the count plus one: with 1 and 3 left
    // it is 4, where counting would give 3 a second time.
    EXPECT_EQ(fw::NextStepNumber(document), 4);

    // An undone placement is in the redo tail and does not count.
    fw::AddAnnotation(document, StepAt(180));
    EXPECT_EQ(StepNumbers(document).back(), 4);
    fw::Undo(document);
    EXPECT_EQ(fw::NextStepNumber(document), 4);
    // A moved mark keeps its number, and a number given is kept.
    fw::MoveMark(document, ids[2], 0, 10);
    // The number is set before the add, and the add must not replace it. Numbering then goes on
    // from it: 42 + 1 = 43.
    Annotation fixed = StepAt(100);
    fixed.number = 42;
    fw::AddAnnotation(document, fixed);
    EXPECT_EQ(StepNumbers(document), (std::vector<int32_t>{1, 3, 42}));
    EXPECT_EQ(fw::NextStepNumber(document), 43);
}

// The boxes overlap, which makes the drawing order visible. The lower one covers x 0 to 19 and the
// upper one x 10 to 29; moved by 20 the lower one covers x 20 to 39, so (25, 15) lies in both and
// must stay blue until the upper mark is deleted.
TEST(AnnotationHistory, MovesAndDeletesAreUndoneAndRedoneFromTheBase) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(60, 40));
    Annotation under = Dot(0);
    under.x1 = 20;
    under.y1 = 20;  // a red 20 × 20 box
    Annotation over = under;
    over.x0 = over.y0 = 10;
    over.x1 = over.y1 = 30;
    over.color = RGB(0, 0, 255);
    const uint32_t a = fw::AddAnnotation(document, under);
    const uint32_t b = fw::AddAnnotation(document, over);

    struct Step {
        const char* name;
        std::function<void()> action;
        uint32_t at5x5, at25x15, at35x15;  // the pixels that tell the states apart
    };
    constexpr uint32_t kBlue = 0xFF0000FFu;
    const Step steps[] = {
        {"move the lower mark right", [&] { fw::MoveMark(document, a, 20, 0); }, kGrey, kBlue, kRed},
        {"undo the move", [&] { fw::Undo(document); }, kRed, kBlue, kGrey},
        {"redo the move", [&] { fw::Redo(document); }, kGrey, kBlue, kRed},
        {"delete the upper mark", [&] { fw::DeleteMark(document, b); }, kGrey, kRed, kRed},
        {"undo the delete", [&] { fw::Undo(document); }, kGrey, kBlue, kRed},
        {"redo the delete", [&] { fw::Redo(document); }, kGrey, kRed, kRed},
        {"undo both", [&] { fw::Undo(document); fw::Undo(document); }, kRed, kBlue, kGrey},
    };
    // The rows share one document and build on each other, so their order matters. The last row
    // undoes the delete and the move, which brings back the pixels from before the first row.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.action();
        EXPECT_EQ(document.current->PixelAt(5, 5), s.at5x5);
        EXPECT_EQ(document.current->PixelAt(25, 15), s.at25x15);  // the moved mark stays under
        EXPECT_EQ(document.current->PixelAt(35, 15), s.at35x15);
        ExpectPictureIsMarksOnBase(document, s.name);
    }
}

// An id counts only while its mark is in effect. The loop tries a deleted mark, one whose add was
// undone, 0 and an id that was never given out; each must be refused with the same message and
// without a trace in the document.
TEST(AnnotationHistory, OnlyMarksInEffectCanBeMovedOrDeleted) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(128, 2));
    const uint32_t kept = fw::AddAnnotation(document, Dot(0));
    const uint32_t deleted = fw::AddAnnotation(document, Dot(1));
    fw::DeleteMark(document, deleted);
    // Undone below, so this id belongs to an entry in the redo tail: it is still stored, but not
    // in effect.
    const uint32_t undone = fw::AddAnnotation(document, Dot(2));
    fw::Undo(document);
    const ImagePtr before = document.current;
    const size_t entries = document.annotations.size();
    for (const uint32_t id : {deleted, undone, 0u, 99u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ErrorOf([&] { fw::MoveMark(document, id, 1, 0); }), "annotation mark");
        EXPECT_EQ(ErrorOf([&] { fw::DeleteMark(document, id); }), "annotation mark");
        // Compares the pointers, not the pixels: a refused call must not even put an equal new
        // picture in place.
        EXPECT_EQ(document.current, before);
        EXPECT_EQ(document.annotations.size(), entries);
    }
    fw::MoveMark(document, kept, 0, 0);  // no move, no entry
    EXPECT_EQ(document.annotations.size(), entries);
    Annotation select = Dot(3);
    select.tool = fw::ToolSelect;
    // ToolSelect draws nothing, so it is refused as a mark.
    EXPECT_EQ(ErrorOf([&] { fw::AddAnnotation(document, select); }), "annotation tool");
}

// The oldest mark leaves the history once there are more than 100 entries. Its later moves and its
// delete must go with it, as they would otherwise refer to a mark the history no longer holds.
TEST(AnnotationHistory, TheMergeTakesEveryLaterEntryAboutTheMergedMark) {
    const ImagePtr capture = GreyImage(128, 2);
    AnnotationDocument document = fw::OpenDocument(capture);
    const uint32_t moved = fw::AddAnnotation(document, Dot(0));
    const uint32_t deleted = fw::AddAnnotation(document, Dot(1));
    fw::MoveMark(document, moved, 10, 0);
    fw::DeleteMark(document, deleted);
    fw::MoveMark(document, moved, 0, 1);  // at its final place: column 10 of row 1
    // Two adds, two moves and a delete make 5 entries, and these 96 dots bring them to 101. The
    // first mark's add and two moves leave together: 101 - 3 = 98.
    for (int32_t x = 20; x < 116; ++x) fw::AddAnnotation(document, Dot(x));
    // 101 entries: the first mark goes into the base with its three moves.
    ASSERT_EQ(document.annotations.size(), 98u);
    EXPECT_EQ(document.activeCount, 98u);
    EXPECT_NE(document.base, capture);
    // The dot started at (0, 0), went to (10, 0) and then to (10, 1). Only the last place may be
    // drawn into the base, so the two earlier ones are still grey.
    EXPECT_EQ(document.base->PixelAt(10, 1), kRed);
    EXPECT_EQ(document.base->PixelAt(0, 0), kGrey);
    EXPECT_EQ(document.base->PixelAt(10, 0), kGrey);
    EXPECT_EQ(document.base->PixelAt(1, 0), kGrey);  // the deleted one is not drawn anywhere
    ExpectPictureIsMarksOnBase(document, "after the first merge");

    fw::AddAnnotation(document, Dot(116));
    fw::AddAnnotation(document, Dot(117));
    // The count goes 99, 100, 101, and this add sets off the second merge. The deleted mark's add
    // and delete leave together, 101 - 2 = 99, and the dot at column 20 becomes the oldest entry.
    fw::AddAnnotation(document, Dot(118));
    // The second mark and its delete vanish together from the history.
    ASSERT_EQ(document.annotations.size(), 99u);
    EXPECT_EQ(document.annotations.front().x0, 20);
    for (const fw::HistoryEntry& e : document.annotations) EXPECT_EQ(e.kind, fw::HistoryAdd);
    EXPECT_EQ(document.base->PixelAt(1, 0), kGrey);
    ExpectPictureIsMarksOnBase(document, "after the second merge");

    while (document.activeCount > 0) fw::Undo(document);
    // With nothing in effect the current picture is the base itself, the same object. The merged
    // dot is part of that base and can no longer be undone.
    EXPECT_EQ(document.current, document.base);
    EXPECT_EQ(document.current->PixelAt(10, 1), kRed);
    EXPECT_EQ(document.current->PixelAt(20, 0), kGrey);
    // No mark is in effect, yet the document counts as modified, because its base has taken in a
    // mark and is no longer the capture. The capture keeps its pixels, since the merge worked on
    // another picture.
    EXPECT_TRUE(fw::IsModified(document, capture));
    EXPECT_EQ(capture->PixelAt(0, 0), kGrey);
}

// A step drawn into the base is still visible, so its number stays taken although no entry
// mentions it. A step that was deleted before the merge leaves no number behind.
TEST(AnnotationHistory, MergedStepNumbersCountOnlyWhenTheMarkWasKept) {
    struct Case {
        const char* name;
        bool deleteIt;
        int32_t next;
    };
    for (const Case& c : {Case{"kept", false, 2}, Case{"deleted", true, 1}}) {
        SCOPED_TRACE(c.name);
        AnnotationDocument document = fw::OpenDocument(GreyImage(128, 40));
        const uint32_t step = fw::AddAnnotation(document, StepAt(20));
        if (c.deleteIt) fw::DeleteMark(document, step);
        while (document.annotations.size() < 100) fw::AddAnnotation(document, Dot(100));
        // The loop stops at exactly 100 entries, with or without the delete, so this one add
        // pushes the step out of the history in both cases.
        fw::AddAnnotation(document, Dot(101));
        while (document.activeCount > 0) fw::Undo(document);
        EXPECT_TRUE(StepNumbers(document).empty());
        EXPECT_EQ(fw::NextStepNumber(document), c.next);
    }
}

// Needs at least one point, since the ends are taken from the first and last.
Annotation Stroke(size_t points) {
    Annotation pen;
    pen.tool = fw::ToolPen;
    pen.width = 1;
    pen.points.reserve(points);
    // The points run along two rows of eight, so a stroke of any length stays inside the 8 × 2
    // picture and only its metadata grows.
    for (size_t i = 0; i < points; ++i) pen.points.push_back({LONG(i % 8), LONG(i / 8 % 2)});
    pen.x0 = pen.points.front().x;
    pen.y0 = pen.points.front().y;
    pen.x1 = pen.points.back().x;
    pen.y1 = pen.points.back().y;
    return pen;
}

// An entry costs 56 bytes plus 8 for each point, and the total may reach the budget but not pass
// it. Each limit is tried from both sides, one point apart.
TEST(AnnotationHistory, StrokePointsCostEightBytesOfTheMetadataBudget) {
    // 56 + 8 × 524,281 = 4,194,304: the largest single stroke.
    constexpr size_t kLargest = 524281;
    EXPECT_EQ(fw::AnnotationMetadataBytes(Stroke(kLargest)), fw::kAnnotationMetadataBudget);
    AnnotationDocument document = fw::OpenDocument(GreyImage(8, 2));
    const ImagePtr fresh = document.current;
    // One point more is 8 bytes over. The refusal must leave an empty history and the very same
    // picture.
    EXPECT_EQ(ErrorOf([&] { fw::AddAnnotation(document, Stroke(kLargest + 1)); }), "annotation metadata budget");
    EXPECT_EQ(document.current, fresh);
    EXPECT_TRUE(document.annotations.empty());

    // Two long strokes within the budget, a third that passes it.
    const uint32_t first = fw::AddAnnotation(document, Stroke(200000));
    fw::AddAnnotation(document, Stroke(200000));
    const ImagePtr two = document.current;
    // 2 × 1,600,056 + 56 + 8 × 124,268 = 4,194,312, which is 8 bytes too many. One point fewer
    // fits below.
    EXPECT_EQ(ErrorOf([&] { fw::AddAnnotation(document, Stroke(124268)); }), "annotation metadata budget");
    EXPECT_EQ(document.annotations.size(), 2u);
    EXPECT_EQ(document.current, two);
    // 2 × (56 + 1,600,000) + 56 + 8 × 124,267 = 4,194,304: a third stroke still fits exactly...
    fw::AddAnnotation(document, Stroke(124267));
    // ...and then not even a move, which costs 56 bytes.
    EXPECT_EQ(ErrorOf([&] { fw::MoveMark(document, first, 1, 0); }), "annotation metadata budget");
    EXPECT_EQ(document.annotations.size(), 3u);
    // Undoing frees the budget for new entries.
    fw::Undo(document);
    // The undone stroke sits in the redo tail, and this new entry drops it together with its cost.
    // Two adds and the move make 3 entries.
    fw::MoveMark(document, first, 1, 0);
    EXPECT_EQ(document.annotations.size(), 3u);
}

// Every tool, with moves and deletes between commits.
Annotation Mixed(int i) { return fwtest::MixedMark(i, 10); }

// Runs past 100 entries, so merges into the base happen in the middle of the moves, deletes and
// undos. The picture is checked after each kind of edit, which shows the edit that went wrong and
// not just the step.
TEST(AnnotationHistory, EveryPictureIsTheMarksInEffectDrawnOnTheBase) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(200, 150));
    std::vector<uint32_t> ids;
    for (int i = 0; i < 130; ++i) {
        const std::string when = "step " + std::to_string(i);
        ids.push_back(fw::AddAnnotation(document, Mixed(i)));
        ExpectPictureIsMarksOnBase(document, when + " add");
        // Taken after the add, so it is never empty and the indexes below are valid. A move needs
        // an odd i and a delete an even one, so at most one of them uses this list before it is
        // taken again.
        const std::vector<fw::PlacedMark> marks = fw::MarksInEffect(document);
        if (i % 4 == 1) {
            fw::MoveMark(document, marks[marks.size() / 2].id, i % 7 - 3, 5 - i % 11);
            ExpectPictureIsMarksOnBase(document, when + " move");
        }
        if (i % 6 == 2) {
            fw::DeleteMark(document, marks[marks.size() / 3].id);
            ExpectPictureIsMarksOnBase(document, when + " delete");
        }
        if (i % 9 == 4) {
            // Two undos and one redo leave an entry in the redo tail, so the next add also has to
            // drop it.
            fw::Undo(document);
            fw::Undo(document);
            ExpectPictureIsMarksOnBase(document, when + " undo");
            fw::Redo(document);
            ExpectPictureIsMarksOnBase(document, when + " redo");
        }
    }
    EXPECT_LE(document.annotations.size(), fw::kMaxAnnotations);
}

TEST(AnnotationHistory, PictureWithoutAMarkLeavesTheDocumentAlone) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(200, 150));
    std::vector<uint32_t> ids;
    for (int i = 0; i < 12; ++i) ids.push_back(fw::AddAnnotation(document, Mixed(i)));
    const ImagePtr before = document.current;
    // A copy of the bytes, because drawing into the same picture would change them without
    // changing the pointer that is compared below.
    const std::vector<uint8_t> pixels(before->pixels.begin(), before->pixels.end());
    const ImagePtr without = fw::RenderWithoutMark(document, ids[7]);
    std::vector<fw::PlacedMark> others = fw::MarksInEffect(document);
    // Nothing was deleted or merged among these 12 marks, so the mark with ids[7] is also at
    // position 7 in drawing order.
    others.erase(others.begin() + 7);
    EXPECT_EQ(without->pixels, fw::RenderMarks(*document.base, others)->pixels);
    EXPECT_EQ(document.current, before);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), before->pixels.begin()));

    // The next press draws into the same memory once the last move let go of it.
    const fw::Image* second = nullptr;
    {
        const ImagePtr again = fw::RenderWithoutMark(document, ids[3]);
        EXPECT_NE(again.get(), without.get());  // the first is still held
        // A plain pointer does not keep the picture alive. When the block ends nothing here holds
        // it any more, and its memory is free for the next render.
        second = again.get();
    }
    const ImagePtr third = fw::RenderWithoutMark(document, ids[5]);
    EXPECT_EQ(third.get(), second);
    others = fw::MarksInEffect(document);
    others.erase(others.begin() + 5);
    EXPECT_EQ(third->pixels, fw::RenderMarks(*document.base, others)->pixels);

    AnnotationDocument single = fw::OpenDocument(GreyImage(20, 20));
    const uint32_t only = fw::AddAnnotation(single, Dot(3));
    // Without its only mark the result is the base itself, not a copy of it.
    EXPECT_EQ(fw::RenderWithoutMark(single, only), single.base);
}

// The point (35, 20) lies in both boxes at first, x 10 to 39 and x 30 to 59, and the mark drawn
// last wins. Deleting, moving and undoing must change the answer at once, since the list is taken
// from the document for each query.
TEST(AnnotationHistory, HitTestingSeesOnlyTheMarksInEffect) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(100, 60));
    Annotation box = Dot(0);
    box.x0 = 10, box.y0 = 10, box.x1 = 40, box.y1 = 40;
    const uint32_t lower = fw::AddAnnotation(document, box);
    box.x0 = 30, box.x1 = 60;
    const uint32_t upper = fw::AddAnnotation(document, box);
    EXPECT_EQ(fw::HitTestMark(fw::MarksInEffect(document), {35, 20}, 1, 100, 60), upper);
    fw::DeleteMark(document, upper);
    EXPECT_EQ(fw::HitTestMark(fw::MarksInEffect(document), {35, 20}, 1, 100, 60), lower);
    fw::MoveMark(document, lower, 50, 0);
    // Moved by 50 the box covers x 60 to 89, so x 35 misses it and x 85 hits. An id of 0 means
    // that no mark was hit.
    EXPECT_EQ(fw::HitTestMark(fw::MarksInEffect(document), {35, 20}, 1, 100, 60), 0u);
    EXPECT_EQ(fw::HitTestMark(fw::MarksInEffect(document), {85, 20}, 1, 100, 60), lower);
    fw::Undo(document);
    fw::Undo(document);
    EXPECT_EQ(fw::HitTestMark(fw::MarksInEffect(document), {35, 20}, 1, 100, 60), upper);
}

TEST(AnnotationHistory, ARenderTakesThePicturesOwnPixelsOnlyWhenNothingElseHoldsIt) {
    const ImagePtr capture = GreyImage(64, 8);
    AnnotationDocument document = fw::OpenDocument(capture);
    fw::AddAnnotation(document, Dot(0));
    fw::AddAnnotation(document, Dot(1));
    // Kept as a plain pointer on purpose: an ImagePtr would be a second holder and would force the
    // undo to make a new picture.
    const fw::Image* shown = document.current.get();
    const uint64_t undone = document.revision;
    fw::Undo(document);
    EXPECT_EQ(document.current.get(), shown);  // drawn again in its own pixels
    // The address stays the same when the pixels are drawn again in place, so only the growing
    // revision shows that the picture has changed.
    EXPECT_GT(document.revision, undone);
    EXPECT_EQ(document.current->PixelAt(1, 0), kGrey);

    const ImagePtr pinned = document.current;  // as a pin or a save would hold it
    const uint64_t revision = document.revision;
    fw::Redo(document);
    // The picture now has a second holder, so the redo has to draw elsewhere and leave the held
    // pixels as they were.
    EXPECT_NE(document.current, pinned);
    EXPECT_GT(document.revision, revision);
    EXPECT_EQ(pinned->PixelAt(1, 0), kGrey);
    EXPECT_EQ(document.current->PixelAt(1, 0), kRed);

    fw::Undo(document);
    fw::Undo(document);
    EXPECT_EQ(document.current, capture);  // no marks: the base itself, no render
    // The current picture is the capture itself at this point, so this add must draw into a new
    // one.
    fw::AddAnnotation(document, Dot(2));
    EXPECT_EQ(capture->PixelAt(2, 0), kGrey);
}

// 4800 × 4000 is 73.2 MiB: three copies fit in 256 MiB, four do not. The
// same proportion on a 480 × 400 picture with the rest of the budget held.
TEST(AnnotationHistory, AVeryLargePictureTakesTenMarksAndTenUndosInThreeCopies) {
    // Comes before Outstanding is read, because the size of the reservation is worked out from
    // that reading.
    fw::ReleaseRenderSurface();
    const uint32_t outstanding = fw::PixelBudget::Outstanding();
    // A hundredth of the limit, 2,684,354 bytes. A 480 × 400 picture takes 768,000, so three need
    // 2,304,000 and fit, while four need 3,072,000 and do not. The product passes 32 bits, hence
    // the 64-bit step.
    const uint32_t room = uint32_t(uint64_t(fw::kPixelBudgetLimit) * (480 * 400) / (4800 * 4000));
    fw::BudgetReservation held;
    held.reserve(fw::kPixelBudgetLimit - outstanding - room);

    const ImagePtr capture = GreyImage(480, 400);
    AnnotationDocument document = fw::OpenDocument(capture);
    for (int i = 0; i < 10; ++i) {
        // 3 and 10 share no factor, so the tools come out as 1, 4, 7, 0, 3, 6, 9, 2, 5, 8.
        Annotation a = Mixed(i * 3 + 1);  // each of the ten tools once
        a.x0 += 200, a.x1 += 200;
        // Pen and highlighter marks carry their own points, which must shift with the box.
        for (POINT& p : a.points) p.x += 200;
        ASSERT_NO_THROW(fw::AddAnnotation(document, a)) << "mark " << i;
    }
    for (int i = 0; i < 10; ++i) ASSERT_NO_THROW(fw::Undo(document)) << "undo " << i;
    EXPECT_EQ(document.current, capture);
    for (int i = 0; i < 10; ++i) ASSERT_NO_THROW(fw::Redo(document)) << "redo " << i;

    // A fourth copy does not fit: with the picture held elsewhere a render
    // must make a new one, fails, and changes nothing.
    const ImagePtr shown = document.current;
    const std::vector<uint8_t> pixels(shown->pixels.begin(), shown->pixels.end());
    EXPECT_EQ(ErrorOf([&] { fw::Undo(document); }), "bad_alloc");
    EXPECT_EQ(document.current, shown);
    // The failed undo must not have counted as done: all ten marks are still in effect, and the
    // picture is the same object with the same bytes.
    EXPECT_EQ(document.activeCount, 10u);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), shown->pixels.begin()));
    fw::ReleaseRenderSurface();
}

}  // namespace
