/*
 * Turns the bytes of the settings file into a Config in stages. ReadConfigBytes loads the file and
 * classifies the outcome, ParseConfigFileBytes checks the content as a whole, CollectSection
 * reduces the text to a key/value map, and ConfigFromKeys reads that map through a KeyReader. A
 * problem with the whole file ends in a default Config, while a bad single value is replaced by a
 * fallback. Checks that involve several settings, such as duplicate hotkeys and a usable fixed
 * region, have to run after the single values are known.
 */
#include "config/config_reader.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>

#include "app/unique_handle.h"
#include "config/file_name_pattern.h"
#include "config/folder_path.h"
#include "config/utf16_text.h"
#include "output/path_utils.h"

namespace fw {
namespace {

constexpr wchar_t kByteOrderMark = 0xFEFF;
// Applied to both signs, so two accepted coordinates differ by at most 2000000 and a width or
// height fits in 32 bits.
constexpr int32_t kMaxCoordinate = 1000000;

using KeyValues = std::map<std::wstring, std::wstring, std::less<>>;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The result is a view into the caller's text and lives no longer than that text. Text of blanks
// only gives an empty view.
std::wstring_view Trim(std::wstring_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Optional sign, decimal digits only, within 32 bits; blanks around are allowed.
bool ParseInteger(std::wstring_view text, int32_t& out) {
    text = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    // Catches an empty text and a lone sign, so a key with nothing after its "=" counts as
    // unusable, not as zero.
    if (i == text.size()) return false;
    // One more than INT32_MAX, because the magnitude of INT32_MIN must get through: "-2147483648"
    // is accepted, while "2147483648" fails the range check at the end.
    constexpr int64_t kLimit = int64_t(1) << 31;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9') return false;
        // Saturate instead of overflowing: any value past the limit is rejected.
        magnitude = magnitude * 10 + (c - L'0');
        // The value is held at 2147483649 at most, so the next digit can bring it to no more than
        // 21474836499, however long the text is.
        if (magnitude > kLimit) magnitude = kLimit + 1;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Exactly `count` integers separated by single commas.
bool ParseIntegerList(std::wstring_view text, size_t count, int32_t* out) {
    size_t parsed = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(L',', start);
        const std::wstring_view element =
            text.substr(start, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - start);
        // The count is tested first because `out` has room for `count` values only. With a count
        // of 4, "1,2,3,4,5" stops at the fifth element before storing it, and "1,,3,4" fails on
        // its empty second element.
        if (parsed == count || !ParseInteger(element, out[parsed])) return false;
        ++parsed;
        if (comma == std::wstring_view::npos) break;
        start = comma + 1;
    }
    // Too few elements fail here. `out` may then already hold the leading values, so the callers
    // parse into a local array and copy it on success.
    return parsed == count;
}

// The key/value pairs of every "[Fernwick]" section; the last occurrence wins.
KeyValues CollectSection(std::wstring_view text) {
    KeyValues values;
    bool inSection = false;
    size_t start = 0;
    for (;;) {
        const size_t newline = text.find(L'\n', start);
        std::wstring_view line =
            text.substr(start, newline == std::wstring_view::npos ? std::wstring_view::npos : newline - start);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        line = Trim(line);
        if (!line.empty() && line[0] != L'#' && line[0] != L';') {
            if (line[0] == L'[') {
                // The comparison is exact, letter case included. Another header closes the
                // section, and a later "[Fernwick]" opens it again.
                inSection = line == L"[Fernwick]";
            } else if (inSection) {
                // Splitting at the first equals sign lets a value contain more of them:
                // "Folder=C:\a=b" gives the value "C:\a=b". A line without one is ignored.
                const size_t equals = line.find(L'=');
                if (equals != std::wstring_view::npos)
                    values[std::wstring(Trim(line.substr(0, equals)))] = std::wstring(Trim(line.substr(equals + 1)));
            }
        }
        if (newline == std::wstring_view::npos) break;
        start = newline + 1;
    }
    return values;
}

// Typed lookups over the collected map. It keeps a reference, so the map must outlive it. Rect and
// Hotkey write their output only on success.
class KeyReader {
public:
    explicit KeyReader(const KeyValues& values) : values_(values) {}

    // Null means the key is missing. The pointer aims into the map, whose std::less<> allows a
    // lookup by view without building a string.
    const std::wstring* Find(std::wstring_view key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? nullptr : &found->second;
    }

    // The value if present and in [low, high], else the fallback.
    int32_t Integer(std::wstring_view key, int32_t low, int32_t high, int32_t fallback) const {
        int32_t value = 0;
        const std::wstring* text = Find(key);
        if (text && ParseInteger(*text, value) && value >= low && value <= high) return value;
        return fallback;
    }

    // Text that does not parse to 0 or 1, such as "true" or "2", gives the fallback.
    bool Boolean(std::wstring_view key, bool fallback) const { return Integer(key, 0, 1, fallback ? 1 : 0) == 1; }

    // A rectangle with every coordinate within the stored range.
    bool Rect(std::wstring_view key, PixelRect& out) const {
        const std::wstring* text = Find(key);
        int32_t v[4] = {};
        if (!text || !ParseIntegerList(*text, 4, v)) return false;
        for (const int32_t coordinate : v) {
            if (coordinate < -kMaxCoordinate || coordinate > kMaxCoordinate) return false;
        }
        out = PixelRect{v[0], v[1], v[2], v[3]};
        return true;
    }

    // The text is "key,modifiers", in the order ConfigFileText writes it. Negative numbers are
    // refused before IsValidHotkeyBinding is asked.
    bool Hotkey(std::wstring_view key, HotkeyBinding& out) const {
        const std::wstring* text = Find(key);
        int32_t v[2] = {};
        if (!text || !ParseIntegerList(*text, 2, v)) return false;
        if (v[0] < 0 || v[1] < 0 || !IsValidHotkeyBinding(v[0], v[1])) return false;
        out = HotkeyBinding{v[0], v[1]};
        return true;
    }

private:
    const KeyValues& values_;
};

// Validates by a trial expansion: a reason thrown by ExpandPattern becomes false here.
bool PatternExpands(const std::wstring& pattern) {
    try {
        ExpandPattern(pattern, PatternSampleValues(10, 10));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// An earlier slot keeps a contested combination; a later one falls back to its
// own default, or to none when that is taken too.
void ResolveDuplicateHotkeys(std::array<HotkeyBinding, kHotkeyCount>& hotkeys) {
    HotkeyBinding used[kHotkeyCount];
    size_t usedCount = 0;
    const auto taken = [&](const HotkeyBinding& binding) {
        for (size_t i = 0; i < usedCount; ++i) {
            if (used[i] == binding) return true;
        }
        return false;
    };
    for (int slot = 0; slot < kHotkeyCount; ++slot) {
        HotkeyBinding& binding = hotkeys[slot];
        if (binding.key == 0) continue;
        if (taken(binding)) {
            const HotkeyBinding fallback = DefaultHotkey(slot);
            // If slots 0 and 1 hold the same combination, slot 0 keeps it and slot 1 gets its own
            // default. If that default is the very combination slot 0 holds, slot 1 ends up with
            // none.
            binding = fallback.key == 0 || taken(fallback) ? HotkeyBinding{} : fallback;
        }
        if (binding.key != 0) used[usedCount++] = binding;
    }
}

// Shared edges count as contained.
bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

Config ConfigFromKeys(const KeyValues& values) {
    const Config defaults;
    Config config = defaults;
    const KeyReader keys(values);

    config.StartupTray = keys.Boolean(L"StartupTray", true);
    config.AutoRun = keys.Boolean(L"AutoRun", false);
    config.IncludeCursor = keys.Boolean(L"IncludeCursor", false);
    config.FullVirtual = keys.Boolean(L"FullVirtual", false);
    config.FixedAbsolute = keys.Boolean(L"FixedAbsolute", false);
    config.Snap = keys.Boolean(L"Snap", false);
    config.SaveMode = keys.Integer(L"SaveMode", 0, 2, SaveModeAuto);
    config.AfterCopy = keys.Integer(L"AfterCopy", 0, 2, AfterCopyNone);
    const int32_t delay = keys.Integer(L"Delay", 0, 10, 3);
    // The range alone would let 4 through; a value outside the four choices becomes 3.
    config.Delay = delay == 0 || delay == 3 || delay == 5 || delay == 10 ? delay : 3;
    config.DelayMode = keys.Integer(L"DelayMode", 0, 2, DelayModeRegion);
    const int32_t fps = keys.Integer(L"RecordFps", 10, 30, 15);
    config.RecordFps = fps == 10 || fps == 15 || fps == 20 || fps == 30 ? fps : 15;
    config.RecordSeconds = keys.Integer(L"RecordSeconds", 5, 600, 60);

    if (const std::wstring* folder = keys.Find(L"Folder")) config.Folder = *folder;
    if (!IsValidFolderPath(config.Folder)) config.Folder = defaults.Folder;

    if (const std::wstring* pattern = keys.Find(L"Pattern")) config.Pattern = *pattern;
    if (!PatternExpands(config.Pattern)) config.Pattern = defaults.Pattern;

    for (int slot = 0; slot < kHotkeyCount; ++slot) {
        if (!keys.Hotkey(L"Hotkey" + std::to_wstring(slot), config.Hotkeys[slot]))
            config.Hotkeys[slot] = DefaultHotkey(slot);
    }
    // Runs once all slots are filled, because a default given to a slot without a valid entry can
    // itself collide with a combination read from the file.
    ResolveDuplicateHotkeys(config.Hotkeys);

    config.FixedValid = keys.Boolean(L"FixedValid", false);
    config.FixedMode = keys.Boolean(L"FixedMode", false);
    // The rectangle is read only while the region is switched on; an empty or unreadable one
    // switches it off.
    if (config.FixedValid) {
        PixelRect rect;
        if (keys.Rect(L"FixedRect", rect)) {
            config.FixedRect = rect;
            config.FixedValid = !rect.Empty();
        } else {
            config.FixedValid = false;
        }
    }
    PixelRect anchor;
    const bool anchorPresent = keys.Rect(L"Anchor", anchor);
    if (anchorPresent) config.Anchor = anchor;
    if (const std::wstring* identity = keys.Find(L"Identity")) config.Identity = *identity;
    if (const std::wstring* signature = keys.Find(L"Signature")) config.Signature = *signature;
    // The fallbacks 0 and -1 lie outside the accepted ranges on purpose of the test below, which
    // takes them as "not known" and drops an anchored region.
    config.Dpi = keys.Integer(L"Dpi", 1, 10000, 0);
    config.Rotation = keys.Integer(L"Rotation", 0, 3, -1);

    // A region is only usable when it can be placed again: on its monitor
    // (anchored) or on the same layout (absolute).
    if (config.FixedValid) {
        // An anchored region 100,100,500,400 fits the anchor 0,0,1920,1080; with a right edge of
        // 2000 it would be dropped. An absolute region needs only a signature here.
        const bool usable =
            config.FixedMode
                ? !config.Signature.empty()
                : anchorPresent && !config.FixedRect.Empty() && Contains(config.Anchor, config.FixedRect) &&
                      !config.Identity.empty() && config.Dpi >= 1 && config.Rotation >= 0;
        config.FixedValid = usable;
    }
    return config;
}

}  // namespace

Config ParseConfigFileBytes(std::string_view bytes) {
    // Two bytes are the mark alone, and an odd length cannot be whole code units. The minimum also
    // makes reading text[0] valid.
    if (bytes.size() < 2 || bytes.size() > kMaxConfigFileBytes || bytes.size() % 2 != 0) return Config();
    std::wstring text(bytes.size() / 2, L'\0');
    std::memcpy(text.data(), bytes.data(), bytes.size());  // the file is little-endian, like the machine
    if (text[0] != kByteOrderMark) return Config();
    // Left in place, the mark would stick to the first line and a "[Fernwick]" there would not
    // match.
    const std::wstring_view body = std::wstring_view(text).substr(1);
    if (!IsWellFormedUtf16(body)) return Config();
    return ConfigFromKeys(CollectSection(body));
}

namespace {

// Done also covers a file of unsuitable size, which leaves the bytes empty; only Unreadable is
// worth another attempt.
enum class FileRead { Done, Missing, Unreadable };

// The file's bytes; empty when its size rules it out as a configuration file.
FileRead ReadConfigBytes(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    UniqueHandle file(CreateFileW(ExtendedLengthPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                              : FileRead::Unreadable;
    }
    // The 64-bit size, so that a file of 4 GiB and a few bytes is not
    // mistaken for a small one.
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.get(), &size)) return FileRead::Unreadable;
    if (size.QuadPart < 2 || size.QuadPart > static_cast<LONGLONG>(kMaxConfigFileBytes) || size.QuadPart % 2 != 0)
        return FileRead::Done;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // A short read counts as a failure, and the bytes are cleared so that no partial content gets
    // parsed.
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size()) {
        bytes.clear();
        return FileRead::Unreadable;
    }
    return FileRead::Done;
}

}  // namespace

Config ReadConfigFile(const std::wstring& path) {
    std::string bytes;
    if (ReadConfigBytes(path, bytes) != FileRead::Done || bytes.empty()) return Config();
    return ParseConfigFileBytes(bytes);
}

StartConfigRead ReadConfigFileAtStart(const std::wstring& path, int attempts, unsigned pauseMs) {
    StartConfigRead result;
    std::string bytes;
    // With 6 attempts and 200 ms there are five pauses, 1000 ms in all. The first read takes place
    // even when `attempts` is zero or negative.
    for (int attempt = 1;; ++attempt) {
        const FileRead read = ReadConfigBytes(path, bytes);
        if (read == FileRead::Missing) {
            result.missing = true;
            return result;
        }
        if (read == FileRead::Done) break;
        if (attempt >= attempts) {
            result.unreadable = true;
            return result;
        }
        Sleep(pauseMs);
    }
    // Empty bytes mean an unsuitable size: the defaults stay, with neither flag set.
    if (!bytes.empty()) result.config = ParseConfigFileBytes(bytes);
    return result;
}

}  // namespace fw
