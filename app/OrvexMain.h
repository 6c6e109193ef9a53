// The program's entry: the headless modes on the terminal, or the window.
#pragma once

namespace orvex {

int OrvexMain(int argc, char** argv);

}  // namespace orvex
