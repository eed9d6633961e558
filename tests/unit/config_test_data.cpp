/*
 * Builds random but valid configurations from a caller's generator and judges whether a given
 * configuration keeps the rules promised for reading. Small helpers draw single values and
 * RandomValidConfig combines them, sharing one std::mt19937 whose state moves on with the draws,
 * so their order decides what a seed yields. BrokenReaderPromise tests the finished values without
 * knowing how they were drawn, which lets a test check the generator itself. Limits such as the
 * million for coordinates and the list of delays stand in both functions and have to change
 * together.
 */
#include "config_test_data.h"

#include <cstring>
#include <set>
#include <stdexcept>
#include <utility>

#include "config/file_name_pattern.h"
#include "config/folder_path.h"

namespace fwtest {
namespace {

// Both ends are included. A seed repeats its values only with the same standard library, because
// the standard fixes std::mt19937 but not the algorithm of the distribution.
int Uniform(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
bool Coin(std::mt19937& random) { return Uniform(random, 0, 1) == 1; }

// Characters that may appear inside a stored text: printable ASCII including
// "=", ";", "#" and "[", CJK, a character outside the BMP, and a CR (which
// survives because only one CR before the line feed is removed).
std::wstring RandomText(std::mt19937& random, int maxLength, bool allowControl) {
    static const std::wstring kPool =
        L"abcXYZ019 =;#[]{}.,-_+!@$%^&()'~`\u8568\u5f71\u5323\u00e9\u0416\t";
    std::wstring text;
    const int length = Uniform(random, 0, maxLength);
    for (int i = 0; i < length; ++i) {
        // Two picks lie past the pool: size() adds the emoji, and size() + 1 adds a control
        // character or, where those are not allowed, an x. With a 16-bit wchar_t the emoji takes
        // two units, so the text can be longer than maxLength.
        const int pick = Uniform(random, 0, static_cast<int>(kPool.size()) + 1);
        if (pick < static_cast<int>(kPool.size())) {
            text += kPool[pick];
        } else if (pick == static_cast<int>(kPool.size())) {
            text += L"\U0001F600";
        } else if (allowControl) {
            text += Coin(random) ? L'\r' : L'\x01';
        } else {
            text += L'x';
        }
    }
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.erase(0, 1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.pop_back();
    // Trimming can leave an empty text even when length was above zero, so fields that need
    // content go through NonEmpty.
    return text;
}

std::wstring RandomFolder(std::mt19937& random) {
    std::wstring tail;
    // The pool contains a tab, which is replaced here so that the folder holds no control
    // character.
    for (wchar_t c : RandomText(random, 40, false)) tail += c == L'\t' ? L'_' : c;
    switch (Uniform(random, 0, 3)) {
        case 0: return std::wstring(1, static_cast<wchar_t>(L'A' + Uniform(random, 0, 25))) + L":\\" + tail;
        case 1: return L"\\\\server" + std::to_wstring(Uniform(random, 0, 99)) + L"\\share\\" + tail;
        case 2: return L"\\\\?\\d:\\" + tail;
        // No backslash precedes the tail, so it extends the share name: the number 4 and the tail
        // abc give a share called s4abc.
        default: return L"\\\\?\\UNC\\srv\\s" + std::to_wstring(Uniform(random, 0, 9)) + tail;
    }
}

std::wstring RandomPattern(std::mt19937& random) {
    static const wchar_t* const kTokens[] = {L"{yyyy}", L"{MM}", L"{dd}", L"{HH}", L"{mm}",
                                             L"{ss}",   L"{fff}", L"{w}", L"{h}",  L"{mode}"};
    static const std::wstring kLiterals = L"abcXYZ019 =;#[].,-_+!@$%^&()'~\u622a\u56fe";
    for (;;) {
        std::wstring pattern;
        const int parts = Uniform(random, 1, 12);
        for (int i = 0; i < parts; ++i) {
            if (Coin(random)) pattern += kTokens[Uniform(random, 0, 9)];
            else pattern += kLiterals[Uniform(random, 0, static_cast<int>(kLiterals.size()) - 1)];
        }
        if (Coin(random)) pattern += Coin(random) ? L".png" : L".PnG";
        // At least one part was added, so front() is defined. A leading space would not survive
        // the reader, so the pattern is drawn again.
        if (pattern.front() == L' ') continue;
        try {
            // Only whether this throws matters, and the expanded name is dropped. A
            // std::runtime_error leads to a new draw, while another exception type would leave the
            // loop.
            fw::ExpandPattern(pattern, fw::PatternSampleValues(10, 10));
            return pattern;
        } catch (const std::runtime_error&) {
        }
    }
}

fw::HotkeyBinding RandomBinding(std::mt19937& random) {
    for (;;) {
        const fw::HotkeyBinding binding{Uniform(random, 0, 255), Uniform(random, 0, 7)};
        // One pass in six gives the default binding, whatever was drawn above. Otherwise the loop
        // runs until a pair is valid.
        if (Uniform(random, 0, 5) == 0) return {};
        if (fw::IsValidHotkeyBinding(binding.key, binding.modifiers)) return binding;
    }
}

int32_t Coordinate(std::mt19937& random) { return Uniform(random, -1000000, 1000000); }

fw::PixelRect RandomRect(std::mt19937& random) {
    return {Coordinate(random), Coordinate(random), Coordinate(random), Coordinate(random)};
}

// The bounds must span at least one pixel each way, or the distribution would get a low end above
// its high end, which is undefined. Keeping left at most bounds.right - 1 leaves room for the
// other edge: in bounds from 0 to 10, a left of 9 forces a right of 10.
fw::PixelRect RandomNonEmptyRect(std::mt19937& random, const fw::PixelRect& bounds) {
    fw::PixelRect r;
    r.left = Uniform(random, bounds.left, bounds.right - 1);
    r.right = Uniform(random, r.left + 1, bounds.right);
    r.top = Uniform(random, bounds.top, bounds.bottom - 1);
    r.bottom = Uniform(random, r.top + 1, bounds.bottom);
    return r;
}

std::wstring NonEmpty(std::wstring text) { return text.empty() ? L"x" : text; }

}  // namespace

std::string Utf16Bytes(std::wstring_view text) {
    // Copying two bytes per unit gives UTF-16LE only where wchar_t has 16 bits and the machine is
    // little-endian, as on Windows. The length comes from the view, so embedded NULs are kept.
    std::string bytes(text.size() * 2, '\0');
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

std::string Utf16File(std::wstring_view text) { return "\xFF\xFE" + Utf16Bytes(text); }

fw::Config RandomValidConfig(std::mt19937& random) {
    fw::Config c;
    c.StartupTray = Coin(random);
    c.AutoRun = Coin(random);
    c.IncludeCursor = Coin(random);
    c.FullVirtual = Coin(random);
    c.FixedAbsolute = Coin(random);
    c.Snap = Coin(random);
    c.SaveMode = Uniform(random, 0, 2);
    c.AfterCopy = Uniform(random, 0, 2);
    static const int32_t kDelays[] = {0, 3, 5, 10};
    c.Delay = kDelays[Uniform(random, 0, 3)];
    c.DelayMode = Uniform(random, 0, 2);
    if (Coin(random)) c.Folder = RandomFolder(random);
    if (Coin(random)) c.Pattern = RandomPattern(random);

    std::set<std::pair<int32_t, int32_t>> used;
    for (auto& binding : c.Hotkeys) {
        // Draws again only when an earlier slot holds the same key with the same modifiers. Slots
        // with key 0 never enter the set, so several may be unset.
        do {
            binding = RandomBinding(random);
        } while (binding.key != 0 && used.count({binding.key, binding.modifiers}));
        if (binding.key != 0) used.insert({binding.key, binding.modifiers});
    }

    c.FixedMode = Coin(random);
    c.Anchor = RandomRect(random);
    c.Identity = RandomText(random, 30, true);
    c.Signature = RandomText(random, 60, true);
    // Dpi 0 and Rotation -1 are allowed only while no anchored region is set; the block below
    // draws both again for that case.
    c.Dpi = Coin(random) ? 0 : Uniform(random, 1, 10000);
    c.Rotation = Uniform(random, -1, 3);
    c.FixedValid = Coin(random);
    if (c.FixedValid) {
        if (c.FixedMode) {
            c.FixedRect = RandomNonEmptyRect(random, {-1000000, -1000000, 1000000, 1000000});
            c.Signature = NonEmpty(c.Signature);
        } else {
            // Anchor comes first because FixedRect is drawn inside it. The rectangle from
            // RandomRect may have its edges reversed and could not serve as bounds.
            c.Anchor = RandomNonEmptyRect(random, {-1000000, -1000000, 1000000, 1000000});
            c.FixedRect = RandomNonEmptyRect(random, c.Anchor);
            c.Identity = NonEmpty(c.Identity);
            c.Dpi = Uniform(random, 1, 10000);
            c.Rotation = Uniform(random, 0, 3);
        }
    }
    return c;
}

std::string BrokenReaderPromise(const fw::Config& c) {
    if (c.SaveMode < 0 || c.SaveMode > 2) return "SaveMode";
    if (c.AfterCopy < 0 || c.AfterCopy > 2) return "AfterCopy";
    if (c.Delay != 0 && c.Delay != 3 && c.Delay != 5 && c.Delay != 10) return "Delay";
    if (c.DelayMode < 0 || c.DelayMode > 2) return "DelayMode";
    // The executable's directory is the default folder, so it is accepted even when
    // IsValidFolderPath would refuse it.
    if (!fw::IsValidFolderPath(c.Folder) && c.Folder != fw::ExecutableDirectory()) return "Folder";
    try {
        fw::ExpandPattern(c.Pattern, fw::PatternSampleValues(10, 10));
    } catch (const std::runtime_error&) {
        return "Pattern";
    }
    std::set<std::pair<int32_t, int32_t>> used;
    for (const auto& binding : c.Hotkeys) {
        if (!fw::IsValidHotkeyBinding(binding.key, binding.modifiers)) return "Hotkey validity";
        // insert() reports false in second when the pair is already there, so one call both tests
        // and records it.
        if (binding.key != 0 && !used.insert({binding.key, binding.modifiers}).second) return "Hotkey uniqueness";
    }
    const auto inRange = [](const fw::PixelRect& r) {
        for (const int32_t v : {r.left, r.top, r.right, r.bottom}) {
            if (v < -1000000 || v > 1000000) return false;
        }
        return true;
    };
    if (!inRange(c.FixedRect)) return "FixedRect range";
    if (!inRange(c.Anchor)) return "Anchor range";
    if (c.Dpi != 0 && (c.Dpi < 1 || c.Dpi > 10000)) return "Dpi";
    if (c.Rotation < -1 || c.Rotation > 3) return "Rotation";
    if (c.FixedValid) {
        if (c.FixedRect.Empty()) return "FixedRect empty";
        if (c.FixedMode) {
            if (c.Signature.empty()) return "Signature";
        } else {
            const auto& a = c.Anchor;
            const auto& r = c.FixedRect;
            // Shared edges count as inside: an Anchor of 0,0,100,100 accepts a right edge of 100
            // but not 101.
            if (r.left < a.left || r.top < a.top || r.right > a.right || r.bottom > a.bottom) return "inside Anchor";
            if (c.Identity.empty() || c.Dpi < 1 || c.Rotation < 0) return "anchored fields";
        }
    }
    // Each text takes one line of the file, so a line feed would split it. A carriage return is
    // not refused here.
    for (const auto* text : {&c.Folder, &c.Pattern, &c.Identity, &c.Signature}) {
        if (text->find(L'\n') != std::wstring::npos || text->find(L'\0') != std::wstring::npos) return "line feed or NUL";
    }
    return {};
}

}  // namespace fwtest
