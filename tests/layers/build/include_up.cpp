// Compiled with the layout library's include folders: the window, two
// layers above, is not there, so this must not compile.
#include "ui/MainWindow.h"
