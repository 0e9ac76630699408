// URL escapes of raw path bytes, as the trash's info files and file URLs carry them. Every byte
// outside the unreserved set and '/' is written as %XX, so names in any encoding survive.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

std::string percentEncodePath(std::string_view path);

// The value of one hex digit (either case), or -1.
int hexDigitValue(char c);

// nullopt when a '%' is not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text);

// "file://" + the escaped path. path must be absolute.
std::string fileUrlFromPath(std::string_view path);

// The raw path of a local file URL ("file:///x" or "file://localhost/x"); nullopt for others.
std::optional<std::string> pathFromFileUrl(std::string_view url);

} // namespace shell
