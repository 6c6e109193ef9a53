// Compiled with the include folders of the GTK-free core (everything but
// the window side): GTK is not there, so this must not compile.
#include <gtkmm.h>
