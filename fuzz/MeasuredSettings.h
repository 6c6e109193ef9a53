// The display settings the layout fuzzers start from, measured with the
// program's own fonts. Include it in one file of a fuzzer.
#pragma once

#include "layout/DisplaySettings.h"
#include "render/PangoDevice.h"

// The font configuration the settings are measured with lives as long as
// the process; it is no leak of the code under test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace orvex::fuzz {

// Made at the first input and kept: measuring the default fonts fills the
// font library's caches, which live as long as the process.
inline DisplaySettings& MeasuredSettings()
{
    static DisplaySettings* const settings = new DisplaySettings(*CreateMeasuringDevice());
    return *settings;
}

}  // namespace orvex::fuzz
