// Frame sequences encoded as a recording would and decoded again by the
// system's own GIF decoder: images, rectangles, delays, loop and pixels. With
// FW_GIF_CASES set, each file is also left there with what it should hold,
// for a second decoder on the Linux side.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "capture/image.h"
#include "com_test.h"
#include "record/gif_frame_encoder.h"
#include "wic_gif_reader.h"

namespace {

using Painter = std::function<uint32_t(int x, int y)>;  // 0x00RRGGBB

// A painter gives the whole frame, not just what changed; finding the changed rectangle is left to
// the encoder. timeMs counts from the start of the recording, and within a case it only grows.
struct Step {
    Painter paint;
    uint32_t timeMs;
};

// rects and delays run in parallel, one entry for each image expected in the file. They can be
// shorter than steps, because a frame equal to the one before it adds no image.
struct GifCase {
    const char* name;
    int width, height;
    std::vector<Step> steps;
    // The last image has no later frame to end it, so its delay comes from this time: in one_pixel
    // 250 - 100 ms gives 15 hundredths.
    uint32_t endMs;
    std::vector<fw::PixelRect> rects;  // one per image written
    std::vector<int> delays;
    bool exact;  // every image at most 256 colours: pixels come back unchanged
};

// Unsigned arithmetic wraps by definition, so the same inputs give the same noise on every run and
// the expected rectangles stay valid.
uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

fw::ImagePtr Paint(int width, int height, const Painter& paint) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Painters leave the top byte zero, so alpha is set to opaque here. Copied on a
            // little-endian machine, the value lies in memory as blue, green, red, alpha, the
            // order the pixel dump further down relies on.
            const uint32_t v = paint(x, y) | 0xFF000000u;
            std::memcpy(image->Row(y) + size_t(x) * 4, &v, 4);
        }
    }
    return image;
}

// Cells are 3 pixels wide and 2 high: (0, 0) gives 0 and so b, (3, 0) gives 1 and so a, (3, 2)
// gives 2 and b again.
Painter Checks(uint32_t a, uint32_t b) {
    return [=](int x, int y) { return ((x / 3 + y / 2) & 1) ? a : b; };
}

Painter WithPixel(Painter base, int px, int py, uint32_t colour) {
    // The base painter is captured by value, so the result stays usable after the caller's own
    // painter is gone.
    return [=](int x, int y) { return x == px && y == py ? colour : base(x, y); };
}

Painter Block(int bx, int by, int size) {
    // The right and bottom edges are exclusive, as in PixelRect: Block(2, 3, 5) covers x 2 to 6
    // and y 3 to 7.
    return [=](int x, int y) { return x >= bx && x < bx + size && y >= by && y < by + size ? 0xE01020u : 0x808080u; };
}

// At 64 x 48 neither red (at most 252) nor green (at most 235) wraps, so each of the 3072 pixels
// has its own colour, far more than the 256 a GIF palette holds.
Painter Gradient(int shift) {
    return [=](int x, int y) {
        return uint32_t((x * 4 + shift) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | uint32_t(((x + y) * 2) & 0xFF);
    };
}

Painter Inverted(Painter base, fw::PixelRect area) {
    return [=](int x, int y) {
        const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        // Flipping all 24 bits changes every pixel inside the area, so the changed rectangle is
        // exactly the area, with no edge that happens to match.
        return inside ? ~base(x, y) & 0xFFFFFFu : base(x, y);
    };
}

Painter Noise(uint32_t seed, uint32_t colours) {
    return [=](int x, int y) {
        // k stays below colours, which caps the palette. For up to 256 colours the low byte, 7 * k
        // mod 256, differs for each k, so no two values of k share a colour.
        const uint32_t k = Hash(seed + uint32_t(y), uint32_t(x)) % colours;
        return (k * 0x010307u + k * k * 0x1F0000u) & 0xFFFFFFu;
    };
}

std::vector<GifCase> Cases() {
    const Painter checks = Checks(0x2040A0u, 0xF0E0D0u);
    const Painter gradient = Gradient(0);
    // A changed rectangle covers both the old and the new place of a block: in moving_block, 2..7
    // by 3..8 and 6..11 by 4..9 join to {2, 3, 11, 9}. Delays are differences of rounded times,
    // not rounded differences: in rounding, 33, 67, 100 and 133 ms become 3, 7, 10 and 13
    // hundredths, hence 3, 4, 3, 3. The error therefore never adds up.
    return {
        {"unchanged", 24, 16, {{checks, 0}, {checks, 100}, {checks, 200}}, 300, {{0, 0, 24, 16}}, {30}, true},
        {"one_pixel", 24, 16, {{checks, 0}, {WithPixel(checks, 7, 5, 0x00FF00u), 100}}, 250,
         {{0, 0, 24, 16}, {7, 5, 8, 6}}, {10, 15}, true},
        {"moving_block", 40, 30, {{Block(2, 3, 5), 0}, {Block(6, 4, 5), 70}, {Block(10, 5, 5), 140}}, 210,
         {{0, 0, 40, 30}, {2, 3, 11, 9}, {6, 4, 15, 10}}, {7, 7, 7}, true},
        {"many_colours", 64, 48, {{gradient, 0}, {Inverted(gradient, {30, 20, 50, 30}), 100}}, 200,
         {{0, 0, 64, 48}, {30, 20, 50, 30}}, {10, 10}, false},
        // The still stretch stands for a pause: the recorder leaves paused
        // time out, so the encoder sees only the time that counts.
        {"pause", 16, 16, {{checks, 0}, {checks, 100}, {checks, 1900}, {Block(4, 4, 3), 2000}}, 2100,
         {{0, 0, 16, 16}, {0, 0, 16, 16}}, {200, 10}, true},
        {"rounding", 8, 8, {{Block(0, 0, 2), 0}, {Block(1, 0, 2), 33}, {Block(2, 0, 2), 67}, {Block(3, 0, 2), 100}},
         133, {{0, 0, 8, 8}, {0, 0, 3, 2}, {1, 0, 4, 2}, {2, 0, 5, 2}}, {3, 4, 3, 3}, true},
        // Enough pixels of 256 colours to fill the code table several times.
        {"full_code_table", 256, 64, {{Noise(1, 256), 0}, {Noise(2, 256), 50}}, 100,
         {{0, 0, 256, 64}, {0, 0, 256, 64}}, {5, 5}, true},
        {"two_colours", 33, 7, {{Noise(3, 2), 0}}, 40, {{0, 0, 33, 7}}, {4}, true},
    };
}

struct Encoded {
    std::string bytes;
    std::vector<fw::ImagePtr> shown;  // the source frame each image stands for
};

Encoded Encode(const GifCase& c) {
    Encoded result;
    std::vector<uint8_t> out;
    fw::GifFrameEncoder encoder(c.width, c.height, out);
    for (const Step& step : c.steps) {
        fw::ImagePtr frame = Paint(c.width, c.height, step.paint);
        // Only frames that start a new image are kept, so shown lines up index by index with the
        // images in the file.
        if (encoder.AddFrame(frame, step.timeMs, out)) result.shown.push_back(frame);
    }
    // Without this call the last image would lack its delay, as no further change comes to settle
    // it.
    encoder.Finish(c.endMs, out);
    result.bytes.assign(out.begin(), out.end());
    return result;
}

// Mean absolute difference per channel between a decoded frame and its source.
double MeanError(const std::vector<uint8_t>& decoded, const fw::Image& source) {
    uint64_t total = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        // Alpha is skipped, and the divisor below counts just three of every four bytes to match.
        if (i % 4 == 3) continue;
        total += uint64_t(std::abs(int(decoded[i]) - int(source.pixels[i])));
    }
    return double(total) / double(decoded.size() / 4 * 3);
}

// What the Linux-side check compares: the file, and beside it its rectangles,
// delays and (for exact cases) the RGB pixels shown after each image.
void LeaveForLinuxCheck(const GifCase& c, const Encoded& encoded) {
    const char* folder = std::getenv("FW_GIF_CASES");
    // An unset and an empty variable both mean that nothing is written, which is the case in an
    // ordinary run.
    if (!folder || !*folder) return;
    // The result is ignored because the call also fails when the folder is already there from an
    // earlier case.
    CreateDirectoryA(folder, nullptr);
    const std::string base = std::string(folder) + "\\" + c.name;
    // Binary mode matters on Windows, where text mode would put a carriage return before every
    // 0x0A byte of the image data.
    std::ofstream(base + ".gif", std::ios::binary) << encoded.bytes;
    std::ostringstream json;
    json << "{\"width\": " << c.width << ", \"height\": " << c.height << ", \"exact\": " << (c.exact ? "true" : "false")
         << ", \"rects\": [";
    for (size_t i = 0; i < c.rects.size(); ++i) {
        json << (i ? ", " : "") << "[" << c.rects[i].left << ", " << c.rects[i].top << ", " << c.rects[i].right << ", "
             << c.rects[i].bottom << "]";
    }
    json << "], \"delays\": [";
    for (size_t i = 0; i < c.delays.size(); ++i) json << (i ? ", " : "") << c.delays[i];
    json << "]}\n";
    std::ofstream(base + ".json", std::ios::binary) << json.str();
    std::ofstream rgb(base + ".rgb", std::ios::binary);
    // Frames follow each other with no separator, so a reader has to cut them by size: 24 x 16 x 3
    // = 1152 bytes each for one_pixel.
    for (const fw::ImagePtr& frame : encoded.shown) {
        for (size_t i = 0; i < frame->pixels.size(); i += 4) {
            const char px[3] = {char(frame->pixels[i + 2]), char(frame->pixels[i + 1]), char(frame->pixels[i])};
            rgb.write(px, 3);
        }
    }
}

class GifEncoderTest : public fwtest::ComTest {};

TEST_F(GifEncoderTest, FrameSequencesDecodeToTheirImagesDelaysAndPixels) {
    for (const GifCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Encoded encoded = Encode(c);
        LeaveForLinuxCheck(c, encoded);
        const fwtest::DecodedGif gif = fwtest::ReadGifWithWic(encoded.bytes);
        ASSERT_EQ(gif.hr, S_OK);
        EXPECT_TRUE(gif.isGif);
        EXPECT_EQ(gif.width, c.width);
        EXPECT_EQ(gif.height, c.height);
        EXPECT_TRUE(gif.loopsForever);
        // These counts are asserted, not just expected, because the loops below use one index for
        // the images, rects, delays and shown frames.
        ASSERT_EQ(gif.images.size(), c.rects.size());
        ASSERT_EQ(encoded.shown.size(), c.rects.size());
        int total = 0;
        for (size_t i = 0; i < gif.images.size(); ++i) {
            const fwtest::DecodedGifImage& image = gif.images[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(fw::PixelRect({image.left, image.top, image.left + image.width, image.top + image.height}),
                      c.rects[i]);
            EXPECT_EQ(image.delay, c.delays[i]);
            // Disposal 1 leaves an image in place. Later images hold only their changed rectangle,
            // so they need the earlier picture beneath them.
            EXPECT_EQ(image.disposal, 1);
            total += image.delay;
        }
        // For rounding the sum 3 + 4 + 3 + 3 must equal 133 ms rounded to 13.
        EXPECT_EQ(uint32_t(total), fw::ToHundredths(c.endMs)) << "the delays add up to the recorded time";
        const auto composed = fwtest::ComposeGifFrames(gif);
        for (size_t i = 0; i < composed.size(); ++i) {
            SCOPED_TRACE(i);
            const fw::Image& source = *encoded.shown[i];
            if (c.exact) {
                // The comparison covers all four bytes of a pixel, so the composed frames must
                // come back opaque as well.
                EXPECT_EQ(std::memcmp(composed[i].data(), source.pixels.data(), composed[i].size()), 0);
            } else {
                // With more than 256 colours some loss is expected; the limit is a mean of 4
                // levels out of 255 per channel.
                EXPECT_LT(MeanError(composed[i], source), 4.0);
            }
        }
    }
}

TEST_F(GifEncoderTest, TheSameFramesGiveTheSameBytes) {
    for (const GifCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each call paints its frames afresh and uses a new encoder, so a match also shows that
        // the bytes don't depend on addresses or leftover state.
        EXPECT_EQ(Encode(c).bytes, Encode(c).bytes);
    }
}

TEST_F(GifEncoderTest, AnImageAwaitsTheNextChangeForItsDelay) {
    // Nothing of an image is handed out before its delay is known, so an
    // unchanged stretch writes nothing at all.
    std::vector<uint8_t> out;
    fw::GifFrameEncoder encoder(8, 8, out);
    // What the constructor wrote is the baseline; the checks below compare against it instead of a
    // fixed size.
    const size_t header = out.size();
    const Painter checks = Checks(1, 2);
    EXPECT_TRUE(encoder.AddFrame(Paint(8, 8, checks), 0, out));
    EXPECT_EQ(out.size(), header);
    EXPECT_FALSE(encoder.AddFrame(Paint(8, 8, checks), 500, out));
    EXPECT_EQ(out.size(), header);
    // The change at 600 ms settles the first image's delay, so its bytes come out now, while the
    // second image starts to wait. The count of 2 below already includes that waiting image.
    EXPECT_TRUE(encoder.AddFrame(Paint(8, 8, Block(1, 1, 2)), 600, out));
    EXPECT_GT(out.size(), header);
    EXPECT_EQ(encoder.ImagesWritten(), 2u);
}

TEST(GifEncoderSizes, FramesOfAnotherSizeAreRefused) {
    std::vector<uint8_t> out;
    fw::GifFrameEncoder encoder(8, 8, out);
    EXPECT_THROW(encoder.AddFrame(fw::CreateImage(8, 9), 0, out), std::runtime_error);
    EXPECT_THROW(fw::GifFrameEncoder(0, 8, out), std::runtime_error);
    // GIF stores width and height in 16 bits, so 65535 is the largest size that fits and 70000
    // can't be written.
    EXPECT_THROW(fw::GifFrameEncoder(70000, 8, out), std::runtime_error);
}

}  // namespace
