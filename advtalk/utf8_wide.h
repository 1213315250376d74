// Script text (UTF-8) as wide text, for paths and names that come from talk scripts.
#pragma once

#include <string>

// out := text as UTF-16; empty when text is not UTF-8. Scripts are UTF-8, so the narrow code page does not
// apply to them.
void Utf8ToWide(const std::string& text, std::u16string& out);
