// The one reader of colour numbers written as text (a draw object's SetColor, the markup's "color" tag).
#pragma once

#include <cstdint>

// Reads text as strtoul does with base 0, at 32 bits: leading white space, an optional sign, then "0x"
// hexadecimal, a leading 0 octal, or decimal. A value above 0xFFFFFFFF gives 0xFFFFFFFF, a minus sign
// negates modulo 2^32, and null text or text without digits gives 0.
uint32_t ParseColorNumber(const char* text);
