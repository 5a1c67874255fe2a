// The program's texts are byte strings. Its files and literals are
// Windows-1252; texts typed or pasted here are UTF-8.
// Decoding tries strict UTF-8 first and falls back to Windows-1252 byte by
// byte, so every byte string shows as something readable.
#pragma once

#include <QString>

#include <string>

namespace platform {

QString DecodeProgramText(const std::string& text);
std::string EncodeProgramText(const QString& text);  // UTF-8
// Single bytes where Windows-1252 holds every character, else UTF-8: keys typed
// into text windows and the clipboard's 8-bit text.
std::string EncodeProgramTextAnsi(const QString& text);

}  // namespace platform
