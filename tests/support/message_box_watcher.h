#pragma once
// Message boxes that this process shows, answered from a second thread while
// the code under test sits in the box's modal loop.
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fwtest {

// The message text of a message box (of any process).
std::wstring MessageBoxText(HWND box);

struct SeenBox {
    std::wstring text;
    HWND owner = nullptr;
    bool topmost = false;
};

class MessageBoxWatcher {
public:
    // A Yes/No box gets yesNoAnswer (IDYES or IDNO); an OK box is closed.
    explicit MessageBoxWatcher(int yesNoAnswer = IDNO);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<SeenBox> Seen() const;
    std::vector<std::wstring> Texts() const;
    // Runs while a box is open, on the watcher's thread, before it is answered.
    void OnOpen(std::function<void(HWND box)> callback);

private:
    void Run();

    const int yesNoAnswer_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<SeenBox> seen_;
    std::function<void(HWND)> onOpen_;
    std::thread thread_;
};

}  // namespace fwtest
