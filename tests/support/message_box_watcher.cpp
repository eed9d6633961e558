/*
 * Polls for a visible message box of this process on a thread that starts with the object, records
 * what the box shows, and answers it by posting a button command. The list of seen boxes and the
 * callback are shared with the test's threads under one mutex; the stop flag is atomic. The
 * destructor sets that flag and joins, so it returns only after the box in hand has been dealt
 * with.
 */
#include "message_box_watcher.h"

#include <chrono>

namespace fwtest {
namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

HWND OpenBoxOfThisProcess() {
    HWND candidate = nullptr;
    // Passing the previous hit back in continues the search after it, so dialogs of other
    // processes are stepped over.
    while ((candidate = FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(candidate, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(candidate) && GetDlgItem(candidate, kMessageBoxTextId)) {
            return candidate;
        }
    }
    return nullptr;
}

}  // namespace

std::wstring MessageBoxText(HWND box) {
    std::wstring text(4096, L'\0');
    // Trims the buffer to the characters copied; a failed read returns 0 and leaves an empty
    // string.
    text.resize(static_cast<size_t>(GetDlgItemTextW(box, kMessageBoxTextId, text.data(), static_cast<int>(text.size()))));
    return text;
}

// thread_ is declared last in the class, so the mutex, flag and list exist before Run touches
// them.
MessageBoxWatcher::MessageBoxWatcher(int yesNoAnswer) : yesNoAnswer_(yesNoAnswer), thread_([this] { Run(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
}

std::vector<SeenBox> MessageBoxWatcher::Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

std::vector<std::wstring> MessageBoxWatcher::Texts() const {
    std::vector<std::wstring> texts;
    for (const SeenBox& box : Seen()) texts.push_back(box.text);
    return texts;
}

void MessageBoxWatcher::OnOpen(std::function<void(HWND box)> callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    onOpen_ = std::move(callback);
}

void MessageBoxWatcher::Run() {
    while (!stop_) {
        HWND box = OpenBoxOfThisProcess();
        if (!box) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        SeenBox seen;
        seen.text = MessageBoxText(box);
        seen.owner = GetWindow(box, GW_OWNER);
        seen.topmost = (GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        std::function<void(HWND)> onOpen;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back(seen);
            onOpen = onOpen_;
        }
        // Called on a copy with the mutex released, so the callback may itself call Seen() or
        // OnOpen() without deadlock.
        if (onOpen) onOpen(box);
        const int answer = GetDlgItem(box, IDYES) ? yesNoAnswer_ : IDOK;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        // Waits for the box to go before searching again, or the same box would be recorded twice.
        // One still open after five seconds is taken as a new box.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (IsWindow(box) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

}  // namespace fwtest
