// The window program, started by `orvex` with the same arguments.
#include "shell/COrvexApp.h"

int main(int argc, char** argv)
{
    return orvex::RunWindow(argc, argv);
}
