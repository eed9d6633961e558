// Mode "png_save TARGET once|loop": saves the pattern picture onto TARGET
// (replacing it) once, or over and over until killed, so that a test can kill
// it at any moment of a save. Exit codes: 0 done, 2 bad arguments, 3 COM
// failed, 4 a save failed.
#include <windows.h>
#include <objbase.h>

#include "helper_main.h"
#include "output/png_file_publish.h"
#include "png_save_pattern.h"

namespace {

int Run(const std::vector<std::wstring>& args) {
    if (args.size() != 2 || (args[1] != L"once" && args[1] != L"loop")) return 2;
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 3;
    fw::SaveRequest request;
    request.image = fw::CreateImage(fwhelper::kPngSaveWidth, fwhelper::kPngSaveHeight);
    fwhelper::FillPngSavePattern(*request.image);
    request.target = args[0];
    request.replace = true;
    int code = 0;
    do {
        ++request.sequence;
        if (!fw::SavePngFile(request).published) {
            code = 4;
            break;
        }
    } while (args[1] == L"loop");
    request.image.reset();
    CoUninitialize();
    return code;
}

}  // namespace

static fwhelper::Mode mode(L"png_save", &Run);
