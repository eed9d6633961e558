/*
 * Guards and performs the replacement of the configuration file, asking first only while the copy
 * found at start counts as unreadable.
 */
#include "app/config_save.h"

#include "app/app.h"
#include "app/message_boxes.h"
#include "config/config_writer.h"

namespace fw {

bool ConfirmConfigOverwrite(App& app, HWND owner) {
    // The file the program started without may hold the user's settings.
    return !app.configUnreadable ||
           AskYesNo(L"配置文件启动时无法读取，保存将用当前设置覆盖它。仍要保存？", owner);
}

bool WriteConfirmedConfigFile(App& app, const Config& config, std::wstring& error) {
    error.clear();
    if (!WriteConfigFile(config, app.configPath, error)) return false;
    // Cleared only after a successful write: a failed one leaves the question in force for the
    // next attempt.
    app.configUnreadable = false;
    return true;
}

bool SaveConfigFile(App& app, const Config& config, HWND owner, std::wstring& error) {
    error.clear();
    if (!ConfirmConfigOverwrite(app, owner)) return false;
    return WriteConfirmedConfigFile(app, config, error);
}

}  // namespace fw
