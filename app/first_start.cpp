#include "app/first_start.h"

#include "app/app.h"
#include "app/tray_icon.h"
#include "app/tray_texts.h"
#include "config/config_writer.h"

namespace fw {

void GreetFirstStart(App& app) {
    // A folder that cannot be written greets again next time; that is all
    // it costs, so the failure is not reported.
    std::wstring error;
    WriteConfigFile(app.liveConfig, app.configPath, error);
    ShowTrayBalloon(FirstRunGreetingText(app.liveConfig.Hotkeys[0]), false);
}

}  // namespace fw
