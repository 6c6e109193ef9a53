#include "app/Translations.h"

#include "platform/InstallPaths.h"

#include <clocale>
#include <cstdio>
#include <libintl.h>
#include <string>

namespace orvex {

void SetUpTranslations()
{
    // Only what the messages need, the character type and their language,
    // so a start loads two parts of the locale rather than all of it.
    // Numbers printed for scripts keep the C form in every language.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    const std::string& data = DataFolder();
    if (data.empty()) {
        const std::string program = ProgramPath();
        // untranslated: without the data folder there is no catalogue either
        std::fprintf(stderr,
                     "orvex: no data folder share/orvex/ near %s: the fonts are the system's choice and "
                     "the texts English\n",
                     program.c_str());
    } else {
        bindtextdomain(kTextDomain, (data + "/locale").c_str());
    }
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);
}

}  // namespace orvex
