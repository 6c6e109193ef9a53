// The layout modes of the program on the terminal, for scripts, tests and
// people without a display:
//
//   orvex --lines [--entry SERIAL] [--vertical|--horizontal] FILE
//     prints one row per laid-out line of the entry:
//     POSITION EXTENT OFFSET ADVANCE BEGAN TEXT, tab-separated, TEXT the
//     base text alone, then a "<TAB>link BEGIN END TARGET" field for each
//     link span of the line, a "<TAB>ruby BEGIN END TEXT" field for each
//     ruby and a "<TAB>emphasis BEGIN END SHAPE" field for each stretch of
//     emphasis marks or side line (LineMarkFieldsUtf8).
//   orvex --render OUT.png [--entry SERIAL] [--vertical|--horizontal] [--size WxH] FILE
//     draws the entry's whole page (or its first WxH pixels as the window
//     shows them scrolled to the start) on white into a PNG file.
//
// Without --entry the first entry whose body is document text is taken.
// Both use the profile's display settings; a direction option overrides
// the stored one. Exit status 0 on success, 1 on failure (with a reason
// on standard error), 2 on a usage error.
#pragma once

#include "document/TextOptions.h"

namespace orvex {

// `argv[1]` is "--lines" or "--render"; `options` say how the text is read.
int RunLinesMode(int argc, char** argv, const TextOptions& options = TextOptions());
int RunRenderMode(int argc, char** argv, const TextOptions& options = TextOptions());

}  // namespace orvex
