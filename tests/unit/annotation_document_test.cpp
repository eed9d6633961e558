// The editor's document: commits, the cap that merges into the base, undo
// and redo, the metadata budgets and all-or-nothing failures.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "annotation_fixtures.h"
#include "capture/image.h"
#include "capture/pixel_budget.h"
#include "editor/annotation_document.h"
#include "editor/annotation_rendering.h"

namespace {

using fw::Annotation;
using fw::AnnotationDocument;
using fw::ImagePtr;

// The value the tests expect of a pixel that no mark has touched.
constexpr uint32_t kGrey = 0xFF808080u;

using fwtest::GreyImage;

using fwtest::Dot;

// Each Dot(x) is looked for in its own column of row 0, so marks can be told apart. The picture
// must be wider than the largest x: 128 columns cover the highest one used, 102.
bool DotShown(const AnnotationDocument& document, int32_t x) { return document.current->PixelAt(x, 0) == 0xFFFF0000u; }

// Turns a refusal into its message so that it can be compared. Other exceptions, such as
// std::bad_alloc, pass through, and an accepted mark stays in the document.
std::string ErrorOf(AnnotationDocument& document, const Annotation& a) {
    try {
        fw::AddAnnotation(document, a);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<none>";
}

TEST(AnnotationDocument, OpensOnTheCaptureItselfUnmodified) {
    const ImagePtr capture = GreyImage(4, 4);
    const AnnotationDocument document = fw::OpenDocument(capture);
    // Pointers are compared here: opening shares the capture's image instead of copying it.
    EXPECT_EQ(document.base, capture);
    EXPECT_EQ(document.current, capture);
    EXPECT_TRUE(document.annotations.empty());
    EXPECT_EQ(document.activeCount, 0u);
    EXPECT_FALSE(fw::IsModified(document, capture));
}

TEST(AnnotationDocument, AddUndoRedoMoveThePictureAndLeaveTheCaptureAlone) {
    const ImagePtr capture = GreyImage(128, 2);
    AnnotationDocument document = fw::OpenDocument(capture);
    fw::AddAnnotation(document, Dot(0));
    fw::AddAnnotation(document, Dot(1));
    EXPECT_EQ(document.activeCount, 2u);
    EXPECT_TRUE(DotShown(document, 0) && DotShown(document, 1));
    EXPECT_EQ(capture->PixelAt(0, 0), kGrey);  // drawn on a copy
    EXPECT_TRUE(fw::IsModified(document, capture));

    fw::Undo(document);
    EXPECT_EQ(document.activeCount, 1u);
    EXPECT_TRUE(DotShown(document, 0));
    EXPECT_FALSE(DotShown(document, 1));
    fw::Undo(document);
    EXPECT_EQ(document.current->PixelAt(0, 0), kGrey);
    // Everything undone and nothing merged: nothing to lose.
    EXPECT_FALSE(fw::IsModified(document, capture));
    fw::Redo(document);
    fw::Redo(document);
    EXPECT_EQ(document.activeCount, 2u);
    EXPECT_TRUE(DotShown(document, 1));
}

TEST(AnnotationDocument, UndoAtTheStartAndRedoAtTheEndChangeNothing) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(128, 2));
    // Held as a pointer, because a fresh rendering with equal pixels would still be a different
    // image and fail the check.
    const ImagePtr fresh = document.current;
    fw::Undo(document);
    EXPECT_EQ(document.current, fresh);
    EXPECT_EQ(document.activeCount, 0u);

    fw::AddAnnotation(document, Dot(3));
    const ImagePtr drawn = document.current;
    fw::Redo(document);
    EXPECT_EQ(document.current, drawn);  // not even re-rendered
    EXPECT_EQ(document.activeCount, 1u);
}

TEST(AnnotationDocument, AddingAfterUndoDropsTheRedoTail) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(128, 2));
    for (int32_t x = 0; x < 4; ++x) fw::AddAnnotation(document, Dot(x));
    // Two of the four dots stay active. The next commit discards dots 2 and 3 and leaves 0, 1 and
    // 10, so the later Redo finds nothing to bring back.
    fw::Undo(document);
    fw::Undo(document);
    fw::AddAnnotation(document, Dot(10));
    ASSERT_EQ(document.annotations.size(), 3u);
    EXPECT_EQ(document.activeCount, 3u);
    EXPECT_EQ(document.annotations.back().x0, 10);
    fw::Redo(document);
    EXPECT_EQ(document.activeCount, 3u);
    EXPECT_FALSE(DotShown(document, 2));
    EXPECT_FALSE(DotShown(document, 3));
    EXPECT_TRUE(DotShown(document, 10));
}

TEST(AnnotationDocument, TheHundredAndFirstMergesTheOldestIntoTheBaseForGood) {
    const ImagePtr capture = GreyImage(128, 2);
    AnnotationDocument document = fw::OpenDocument(capture);
    for (int32_t x = 0; x < 100; ++x) fw::AddAnnotation(document, Dot(x));
    EXPECT_EQ(document.base, capture);
    // At 100 marks the base is still the capture. This one moves dot 0 into the base, leaving dots
    // 1 to 100 in the list.
    fw::AddAnnotation(document, Dot(100));
    EXPECT_NE(document.base, capture);
    ASSERT_EQ(document.annotations.size(), 100u);
    EXPECT_EQ(document.activeCount, 100u);
    EXPECT_EQ(document.annotations.front().x0, 1);
    EXPECT_EQ(document.base->PixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(document.base->PixelAt(1, 0), kGrey);

    // More undos than the 100 marks in the list; the surplus ones must do nothing.
    for (int i = 0; i < 120; ++i) fw::Undo(document);
    EXPECT_EQ(document.activeCount, 0u);
    EXPECT_TRUE(DotShown(document, 0));  // merged: cannot be undone
    EXPECT_FALSE(DotShown(document, 1));
    // No mark is active, yet the document counts as modified because its base now contains dot 0.
    EXPECT_TRUE(fw::IsModified(document, capture));
    EXPECT_EQ(capture->PixelAt(0, 0), kGrey);
}

TEST(AnnotationDocument, LaterMergesNeverDrawOnAPictureHeldElsewhere) {
    const ImagePtr capture = GreyImage(128, 2);
    AnnotationDocument document = fw::OpenDocument(capture);
    // These 101 dots cause the first merge, which has to make a new base because the capture is
    // still held by the test.
    for (int32_t x = 0; x <= 100; ++x) fw::AddAnnotation(document, Dot(x));
    // A raw pointer on purpose: another ImagePtr would itself hold the picture, which is the case
    // set up further down.
    const fw::Image* merged = document.base.get();
    fw::AddAnnotation(document, Dot(101));
    EXPECT_EQ(document.base.get(), merged);  // the document's own base takes the mark
    EXPECT_EQ(document.base->PixelAt(1, 0), 0xFFFF0000u);

    const ImagePtr held = document.base;  // as if something else kept it
    // Merges dot 2. With held sharing the base, the mark must land on a new copy and leave column
    // 2 of held grey.
    fw::AddAnnotation(document, Dot(102));
    EXPECT_NE(document.base, held);
    EXPECT_EQ(held->PixelAt(2, 0), kGrey);
    EXPECT_EQ(document.base->PixelAt(2, 0), 0xFFFF0000u);
    EXPECT_EQ(capture->PixelAt(0, 0), kGrey);
}

// Overlapping marks of every tool: text over redaction, mosaic over text
// and arrows, so that each tool draws on what the others left.
Annotation Mixed(int i) { return fwtest::MixedMark(i, 5); }

// Compares the picture kept up to date commit by commit with one drawn from scratch out of the
// base and the active marks. Any shortcut taken in adding, undoing or merging must give the same
// pixels.
TEST(AnnotationDocument, PictureAfterEveryCommitIsTheWholeListDrawnOnTheBase) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(200, 150));
    for (int i = 0; i < 116; ++i) {
        fw::AddAnnotation(document, Mixed(i));
        // Runs for i = 0, 3, up to 27, so ten marks are undone and then dropped by the next
        // commit. Of 116 commits 106 remain, and six of them are merged into the base.
        if (i % 3 == 0 && i < 30) fw::Undo(document);  // commits after undo too
        // Checks every fifth commit, then every one from 105 on. That covers all merges: the first
        // comes at i = 110, where 111 commits less 10 dropped make 101.
        if (i % 5 != 0 && i < 105) continue;
        const ImagePtr full = fw::RenderAnnotations(*document.base, document.annotations, document.activeCount);
        ASSERT_EQ(document.current->pixels, full->pixels) << "after annotation " << i;
    }
    EXPECT_EQ(document.annotations.size(), 100u);  // merged into the base on the way
}

struct BudgetCase {
    const char* name;
    std::vector<size_t> accepted;  // text lengths committed first
    size_t rejected;               // the text length that must be refused
};

// A mark costs 56 bytes plus 2 per character, against a total of 4,194,304. The first case is 56
// bytes over, and the third comes to 112 + 2 × 2,097,097 = 4,194,306, two bytes over. The per-text
// limit and the total report the same message, so the case name in the trace tells which one was
// meant.
TEST(AnnotationDocument, MetadataBudgetsRefuseWithoutChangingAnything) {
    const BudgetCase cases[] = {
        // 56 + 2 × 2,097,152 passes the per-text check but not the 4 MiB total.
        {"exactly the per-text limit", {}, fw::kMaxAnnotationText},
        {"over the per-text limit", {}, fw::kMaxAnnotationText + 1},
        // Two: 2 × 56 + 2 × (1,048,576 + 1,048,520) = 4,194,304 is allowed; one unit more is not.
        {"one unit over the total", {1048576}, 1048521},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnnotationDocument document = fw::OpenDocument(GreyImage(8, 8));
        for (size_t length : c.accepted) {
            Annotation text = Dot(0);
            text.tool = fw::ToolText;
            text.text.assign(length, L'a');
            // Must be accepted: an exception here is not caught and fails the test.
            fw::AddAnnotation(document, text);
        }
        const ImagePtr before = document.current;
        const uint32_t count = document.activeCount;
        Annotation text = Dot(1);
        text.tool = fw::ToolText;
        text.text.assign(c.rejected, L'a');
        EXPECT_EQ(ErrorOf(document, text), "annotation metadata budget");
        EXPECT_EQ(document.current, before);
        EXPECT_EQ(document.activeCount, count);
        // Nothing was undone, so the list's length and the active count agree.
        EXPECT_EQ(document.annotations.size(), count);
    }
}

TEST(AnnotationDocument, TheLargestTotalWithinTheBudgetIsAccepted) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(8, 8));
    Annotation text = Dot(0);
    text.tool = fw::ToolText;
    // (4,194,304 − 56) / 2 = 2,097,124 characters, which is 28 below the per-text limit, so the
    // total is what is being tested.
    text.text.assign((fw::kAnnotationMetadataBudget - 56) / 2, L'a');  // exactly 4 MiB
    EXPECT_NO_THROW(fw::AddAnnotation(document, text));
    EXPECT_EQ(document.activeCount, 1u);
}

TEST(AnnotationDocument, AFailedRenderLeavesPictureAndHistory) {
    AnnotationDocument document = fw::OpenDocument(GreyImage(128, 2));
    fw::AddAnnotation(document, Dot(0));
    fw::AddAnnotation(document, Dot(1));
    const ImagePtr before = document.current;
    {
        // Nothing is left of the pixel budget for the next picture, nor is a
        // drawing surface kept from an earlier, larger picture to give back.
        fw::ReleaseRenderSurface();
        fw::BudgetReservation full;
        // Takes up all that remains of the limit, so the next picture cannot be allocated. The
        // reservation lasts until the end of this block.
        full.reserve(fw::kPixelBudgetLimit - fw::PixelBudget::Outstanding());
        EXPECT_THROW(fw::AddAnnotation(document, Dot(2)), std::bad_alloc);
        // Undo needs memory as well, since it renders the picture with one mark fewer.
        EXPECT_THROW(fw::Undo(document), std::bad_alloc);
    }
    // The same pointer and both counts show that neither failed call got halfway, for instance by
    // lowering the count before rendering.
    EXPECT_EQ(document.current, before);
    EXPECT_EQ(document.activeCount, 2u);
    EXPECT_EQ(document.annotations.size(), 2u);
    // With the reservation gone, the same undo now succeeds, so the failure left the document
    // usable.
    fw::Undo(document);
    EXPECT_TRUE(DotShown(document, 0));
    EXPECT_FALSE(DotShown(document, 1));
}

}  // namespace
