// Windows-1252 text as UTF-8, for the files the program writes for other
// programs (the HTML export declares UTF-8). Built on the code page table
// of platform/codec.cpp, without Qt, so that every layer may call it.
#pragma once

#include <string>

// The UTF-8 form of a Windows-1252 text; null reads as empty.
std::string cp_to_utf8(const char *text);
