// The tables of numeric pattern shapes (see numeric-patterns.h).
#include "native/libs/System.Globalization.Native/numeric-patterns.h"

#include <span>

namespace {

const char* const kNumberNegative[] = {"(n)", "-n", "- n", "n-", "n -"};
const char* const kCurrencyPositive[] = {"Cn", "nC", "C n", "n C"};
const char* const kCurrencyNegative[] = {"(Cn)", "-Cn",  "C-n",  "Cn-",   "(nC)",  "-nC",  "n-C",  "nC-", "-n C",
                                         "-C n", "n C-", "C n-", "C -n", "n- C", "(C n)", "(n C)", "C- n"};
const char* const kPercentNegative[] = {"-n %", "-n%", "-%n", "%-n", "%n-", "n-%", "n%-", "-% n", "n %-", "% n-", "% -n", "n- %"};
const char* const kPercentPositive[] = {"n %", "n%", "%n", "% n"};

std::span<const char* const> entries(NumericPatternTable table) {
  switch (table) {
    case NumericPatternTable::NumberNegative: return kNumberNegative;
    case NumericPatternTable::CurrencyPositive: return kCurrencyPositive;
    case NumericPatternTable::CurrencyNegative: return kCurrencyNegative;
    case NumericPatternTable::PercentNegative: return kPercentNegative;
    case NumericPatternTable::PercentPositive: return kPercentPositive;
  }
  return {};
}

}  // namespace

int32_t FindNumericPattern(const std::string& shape, NumericPatternTable table) {
  if (shape.empty() || shape.size() > 5) return -1;
  std::span<const char* const> list = entries(table);
  for (size_t i = 0; i < list.size(); i++)
    if (shape == list[i]) return static_cast<int32_t>(i);
  return -1;
}
