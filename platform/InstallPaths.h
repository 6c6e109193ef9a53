// Where the program's own files are. Everything is found from the path of
// the running program, so an installation works under any prefix (/usr,
// /opt/orvex, a folder that was moved) and the build tree works like one:
// its programs sit in build/ beside build/share/.
#pragma once

#include <string>

namespace orvex {

// The running program's absolute path, "" when the system does not say.
std::string ProgramPath();

// The data folder ("PREFIX/share") for a program at `programPath`: the first
// of the program's folder, its parent and its grandparent that holds
// share/orvex/fonts.conf, with "/share" appended. This covers PREFIX/bin,
// PREFIX/libexec/orvex and the build tree with its test folders. "" when
// none does.
std::string FindDataFolder(const std::string& programPath);

// FindDataFolder(ProgramPath()), looked up once.
const std::string& DataFolder();

// The bundled collection of sample texts, whose first text is a guide to
// the reader: DATA/orvex/samples/orvex.ctt, "" when there is no data folder.
std::string BundledCollection();

// The command that starts the program for the desktop, given the path of
// the window program: PREFIX/bin/orvex for PREFIX/libexec/orvex/orvex-window,
// or `orvex` beside it in the build tree; `windowPath` itself when neither
// exists.
std::string CommandForWindowProgram(const std::string& windowPath);

// The window program for the command at `commandPath`: `orvex-window` beside
// it (the build tree), else PREFIX/libexec/orvex/orvex-window.
std::string WindowProgramForCommand(const std::string& commandPath);

// The same for the program of the layout modes, `orvex-layout`.
std::string LayoutProgramForCommand(const std::string& commandPath);

}  // namespace orvex
