// Windows-1252, the character set of all text inside the engine and the editor,
// and UTF-8, the character set of fonts, Qt and the file system.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Each byte becomes its Unicode character; the five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
std::string Cp1252ToUtf8(std::string_view text);
char32_t Cp1252ToUnicode(unsigned char byte);

// Characters outside Windows-1252 and malformed UTF-8 become the replacement byte.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');
// The Windows-1252 byte of a character, or -1 when it has none.
int UnicodeToCp1252(char32_t character);

}  // namespace plat
