#include "app/config_save.h"

#include "app/app.h"
#include "config/config_writer.h"

namespace fw {

bool SaveConfigFile(App& app, const Config& config, HWND /*owner*/, std::wstring& error) {
    return WriteConfigFile(config, app.configPath, error);
}

}  // namespace fw
