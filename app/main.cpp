/*
 * Sets the locale first, because OrvexMain's messages are translated.
 */
#include "app/OrvexMain.h"
#include "app/Translations.h"

int main(int argc, char** argv)
{
    orvex::SetUpTranslations();
    return orvex::OrvexMain(argc, argv);
}
