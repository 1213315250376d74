// Text encodings: UTF-8 sequences, UTF-16 code points, character-set ids and narrow-to-wide conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The character-set ids the program keeps its text in (CharsetToCodePage gives their code pages).
inline constexpr int kCharsetShiftJis = 2;
inline constexpr int kCharsetUtf16Le = 6;

// Character-set ids of narrow and wide text, set at program start; ids 2 to 11 only (0 and 1 name these).
extern int g_CharsetNarrow;
extern int g_CharsetWide;

// Length (0 to 4) of the UTF-8 sequence at bytes: 0 for the terminating zero and for lead bytes that start
// no valid sequence; a cut-short sequence answers the bytes it has. Reads at most `available` bytes and
// never past a zero byte.
int Utf8SequenceLength(const char* bytes, size_t available = SIZE_MAX);
// Decodes the sequence at bytes into one UTF-16 unit (a four-byte sequence keeps only the low 16 bits of
// its code point). False for a malformed or cut-short sequence.
bool Utf8ToUtf16Unit(const char* bytes, char16_t* unit, size_t available = SIZE_MAX);
// The code point of the unit at units, or of the surrogate pair there. A high surrogate not followed by a
// low one is its own code point. Reads at most `available` units and never past a zero unit.
uint32_t Utf16ToCodePoint(const char16_t* units, size_t available = SIZE_MAX);
// Both ids back to their start values: narrow text Shift-JIS, wide text UTF-16LE.
void ResetEncodingState();
// Windows code page of a character-set id (0 narrow, 1 wide, 2..11 fixed); 0 for an unknown id.
int CharsetToCodePage(int charset);
// Narrow zero-terminated text (in g_CharsetNarrow) as wide text; empty when it does not convert.
std::u16string NarrowToWide(const char* text);
// ASCII text (digits, reasons from the libraries) widened unit by unit.
std::u16string AsciiToWide(const std::string& ascii);
// UTF-8 text (script text, paths given on the command line) as wide text in `out`, whose capacity is kept
// for the next call; `out` is empty when the text is not UTF-8.
void Utf8ToWide(const std::string& text, std::u16string& out);
// Wide text as UTF-8 (a script's spelling of a path the engine built); empty when it does not convert.
std::string WideToUtf8(const std::u16string& text);
// An ASCII capital as its small letter, any other unit as it is: the case the file layer's lookups ignore.
inline char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }
