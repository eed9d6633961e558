#include "record/gif_lzw.h"

#include <array>
#include <memory>

namespace fw {

namespace {
constexpr int kMaxCodeBits = 12;
constexpr uint32_t kMaxCodes = 1u << kMaxCodeBits;
constexpr uint32_t kHashSize = 8192;  // a power of two, twice the code count
constexpr uint32_t kEmpty = 0xFFFFFFFFu;

// Codes are written little-end first into bytes, the bytes into sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t code, int bits) {
        buffer_ |= code << filled_;
        filled_ += bits;
        while (filled_ >= 8) {
            Byte(uint8_t(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    void Finish() {
        if (filled_ > 0) Byte(uint8_t(buffer_));
        buffer_ = 0;
        filled_ = 0;
        FlushBlock();
        out_.push_back(0);
    }

private:
    void Byte(uint8_t b) {
        block_[blockSize_++] = b;
        if (blockSize_ == 255) FlushBlock();
    }
    void FlushBlock() {
        if (blockSize_ == 0) return;
        out_.push_back(uint8_t(blockSize_));
        out_.insert(out_.end(), block_.begin(), block_.begin() + blockSize_);
        blockSize_ = 0;
    }

    std::vector<uint8_t>& out_;
    std::array<uint8_t, 255> block_{};
    size_t blockSize_ = 0;
    uint32_t buffer_ = 0;
    int filled_ = 0;
};

// (prefix code, next index) -> code, open addressing; keys hold prefix << 8 | index.
struct CodeTable {
    std::array<uint32_t, kHashSize> keys;
    std::array<uint16_t, kHashSize> codes;
    void Clear() { keys.fill(kEmpty); }
    static uint32_t Slot(uint32_t key) { return (key * 2654435761u) >> (32 - 13); }
};
}  // namespace

int LzwMinimumCodeSize(size_t paletteSize) {
    int bits = 2;
    while ((size_t(1) << bits) < paletteSize) ++bits;
    return bits;
}

void AppendLzwImageData(std::vector<uint8_t>& out, const uint8_t* indices, size_t count, int minCodeSize) {
    out.push_back(uint8_t(minCodeSize));
    CodeWriter writer(out);
    const uint32_t clearCode = 1u << minCodeSize;
    const uint32_t endCode = clearCode + 1;
    int codeBits = minCodeSize + 1;
    uint32_t lastCode = endCode;  // the code most recently assigned
    auto table = std::make_unique<CodeTable>();
    table->Clear();

    writer.Put(clearCode, codeBits);
    if (count == 0) {
        writer.Put(endCode, codeBits);
        writer.Finish();
        return;
    }
    uint32_t prefix = indices[0];
    for (size_t i = 1; i < count; ++i) {
        const uint32_t next = indices[i];
        const uint32_t key = prefix << 8 | next;
        uint32_t slot = CodeTable::Slot(key);
        while (table->keys[slot] != kEmpty && table->keys[slot] != key) slot = (slot + 1) & (kHashSize - 1);
        if (table->keys[slot] == key) {
            prefix = table->codes[slot];
            continue;
        }
        writer.Put(prefix, codeBits);
        ++lastCode;
        table->keys[slot] = key;
        table->codes[slot] = uint16_t(lastCode);
        if (lastCode >= (1u << codeBits) && codeBits < kMaxCodeBits) ++codeBits;
        // A full table starts over: the decoder clears on the same code.
        if (lastCode == kMaxCodes - 1) {
            writer.Put(clearCode, codeBits);
            table->Clear();
            codeBits = minCodeSize + 1;
            lastCode = endCode;
        }
        prefix = next;
    }
    writer.Put(prefix, codeBits);
    // The decoder adds one more entry on reading that last code, and widens its
    // codes when the entry reaches the next power of two: so does the end code.
    if (lastCode + 1 >= (1u << codeBits) && codeBits < kMaxCodeBits) ++codeBits;
    writer.Put(endCode, codeBits);
    writer.Finish();
}

}  // namespace fw
