#pragma once
// Marks a modal system dialog of ours (save as, colour) as open for as long
// as it runs, also when it ends by an exception: an exit or another task's
// end waits until it is answered.
#include "app/app.h"

namespace fw {

class ModalDialogScope {
public:
    explicit ModalDialogScope(App& app) : app_(app) { app_.saveDialogOpen = true; }
    ~ModalDialogScope() { app_.saveDialogOpen = false; }
    ModalDialogScope(const ModalDialogScope&) = delete;
    ModalDialogScope& operator=(const ModalDialogScope&) = delete;

private:
    App& app_;
};

}  // namespace fw
