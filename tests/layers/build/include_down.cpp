// Compiled with the layout library's include folders: its own layer and the
// ones below it are there.
#include "document/Document.h"
#include "layout/BodyLayout.h"
#include "platform/Profile.h"
