// The window program, started by `orvex` with the same arguments.
#include "app/Application.h"
#include "app/Translations.h"

int main(int argc, char** argv)
{
    orvex::SetUpTranslations();
    return orvex::RunWindow(argc, argv);
}
