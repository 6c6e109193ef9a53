// The window program, started by `orvex` with the same arguments.
#include "app/Application.h"

int main(int argc, char** argv)
{
    return orvex::RunWindow(argc, argv);
}
