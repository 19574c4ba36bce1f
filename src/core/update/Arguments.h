#pragma once
// Splitting a parameter string into program arguments the way a Windows program splits its
// command line: blanks (space, tab) separate arguments, double quotes group blanks into one
// argument and are removed. There is no escape character.

#include <string>
#include <string_view>
#include <vector>

namespace cf {

// "a b" -> {a, b}; "\"x y\" z" -> {x y, z}; "a\"b c\"d" -> {ab cd}; "\"\"" -> {""}.
// A quote left open runs to the end of the string.
std::vector<std::string> Split_Arguments(std::string_view parameters);

} // namespace cf
