/*
 * Maps a key to a pin action; C without ctrl gives None.
 */
#include "pin/pin_keys.h"

namespace fw {

PinKeyAction PinKeyActionFor(WPARAM key, bool ctrl) {
    if (key == VK_ESCAPE) return PinKeyAction::Close;
    if (key == 'C' && ctrl) return PinKeyAction::Copy;
    return PinKeyAction::None;
}

}  // namespace fw
