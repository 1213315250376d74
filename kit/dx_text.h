// The kit's text services: code-page conversion (iconv), a bounded printf over UTF-16, bounded copies.
#pragma once

#include <cstddef>
#include <cstdint>

/// Converts zero-terminated text from one Windows code page to another (932 Shift-JIS, 1200 UTF-16LE,
/// 1201 UTF-16BE, 65001 UTF-8, 936, 949, 950). Returns the size in bytes of the converted text including
/// its terminating zero (one unit of the target encoding), or -1 when a code page is unknown or the text
/// does not convert. With dst null only the size is computed; otherwise at most dstBytes bytes are written
/// and -1 is returned when they do not suffice.
int DxConvertCodePage(int srcCodePage, const void* src, int dstCodePage, void* dst, size_t dstBytes);

/// printf over UTF-16 that never writes past dst[capacity - 1] and always terminates (when capacity > 0).
/// %s takes const char16_t*; %d %i %u %x %X %c %f %e %g %% with flags "-+ 0#", width, precision, '*',
/// and the length modifiers l, ll, h, z. Returns the number of units written, without the terminator.
int DxFormatString(char16_t* dst, size_t capacity, const char16_t* format, ...);

/// Copies src into dst[capacity], cutting it to capacity - 1 units; returns the units copied.
size_t DxCopyStringN(char16_t* dst, size_t capacity, const char16_t* src);
