#pragma once
// Why a scrolling capture ended, in the words its one balloon (or the
// editor's title) gives together with what was kept.
#include <cstdint>
#include <string>

namespace fw {

enum class ScrollEnd : int {
    EndOfContent,  // notches brought nothing new
    Full,          // the picture reached its largest size
    Ambiguous,     // the distance of a step could not be told, also after reading it again
    NotScrolled,   // the window never moved
    ByUser,        // 完成 or 标注
};

// One sentence naming the reason and the height of the picture kept.
std::wstring ScrollEndNote(ScrollEnd reason, int32_t height);

}  // namespace fw
