#pragma once
// What App keeps of the annotation editor while it is open.
#include <windows.h>

namespace fw {

struct EditorState {
    HWND window = nullptr;  // null while no editor is open
};

}  // namespace fw
