/*
 * The managed side's numeric pattern numbers. A number format pattern is
 * reduced to a short shape ("n" the number, "C" the currency sign, "%",
 * "-", "(", ")" and one space) and the shape is looked up in the table of
 * its kind: the index is the pattern number.
 */
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

enum class NumericPatternTable { NumberNegative, CurrencyPositive, CurrencyNegative, PercentNegative, PercentPositive };

// The shape of one part of a pattern. Works on UTF-16 units or on UTF-8
// bytes alike: the no-break space (U+00A0) and the currency sign (U+00A4)
// are recognised by their last unit.
template <typename Unit>
std::string NumericPatternShape(std::basic_string_view<Unit> pattern, bool negative) {
  size_t separator = pattern.rfind(Unit{';'});
  std::basic_string_view<Unit> part = pattern;
  if (separator != pattern.npos) part = negative ? pattern.substr(separator + 1) : pattern.substr(0, separator);
  std::string shape;
  if (negative && part.find(Unit{'('}) == part.npos && part.find(Unit{')'}) == part.npos &&
      part.find(Unit{'-'}) == part.npos)
    shape += '-';
  bool space = false, number = false, currency = false;
  for (Unit unit : part) {
    auto c = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
    if (c == ' ' || c == 0xA0) {
      if (!space) shape += ' ';
      space = true;
    } else if (c == '#' || c == '0') {
      if (!number) shape += 'n';
      number = true;
    } else if (c == 0xA4) {
      if (!currency) shape += 'C';
      currency = true;
    } else if (c == '%' || c == '(' || c == ')' || c == '-') {
      shape += static_cast<char>(c);
    }
  }
  return shape;
}

// The index of a shape of 1 to 5 characters in the table, or -1.
int32_t FindNumericPattern(const std::string& shape, NumericPatternTable table);
