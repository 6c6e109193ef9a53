// Sets up the program's language: the user's locale, and the message
// catalogues of the `orvex` domain in the data folder's locale/, so texts
// marked with _() appear in the user's language (English when there is no
// catalogue for it). Messages come back in UTF-8 whatever the locale's
// character set, as GTK and the terminal output expect.
#pragma once

namespace orvex {

constexpr const char* kTextDomain = "orvex";

// Call first in main. Reports on standard error when the data folder is
// missing (then the font aliases and translations are too).
void SetUpTranslations();

}  // namespace orvex
