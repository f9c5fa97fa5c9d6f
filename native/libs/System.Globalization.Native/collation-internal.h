/*
 * The sort handle: one ICU collator per combination of the five comparison
 * options that matter, and per combination a lock-free list of idle ICU
 * string searches (see collation-search.cpp).
 */
#pragma once

#include <stdint.h>

#include <atomic>

#include <unicode/ucol.h>
#include <unicode/usearch.h>

constexpr int32_t kCompareOptionsMask = 0x1F;
constexpr int32_t kOptionIgnoreCase = 0x1;
constexpr int32_t kOptionIgnoreNonSpace = 0x2;
constexpr int32_t kOptionIgnoreSymbols = 0x4;
constexpr int32_t kOptionIgnoreKanaType = 0x8;
constexpr int32_t kOptionIgnoreWidth = 0x10;

// A list node's value: null (never used), kSearchInUse (a thread owns the
// search it reserved this node for), or an idle search.
inline UStringSearch* const kSearchInUse = reinterpret_cast<UStringSearch*>(intptr_t{-1});

struct SearchIteratorNode {
  std::atomic<UStringSearch*> searchIterator{nullptr};
  std::atomic<SearchIteratorNode*> next{nullptr};
};

struct SortHandle {
  std::atomic<UCollator*> collatorsPerOption[kCompareOptionsMask + 1] = {};
  SearchIteratorNode searchIteratorList[kCompareOptionsMask + 1];
};

// The collator for `options`, made and published on first use; null with
// `status` set when ICU cannot make it.
const UCollator* GetCollatorFromSortHandle(SortHandle* sortHandle, int32_t options, UErrorCode* status);

// Takes an idle search of the options' list (or makes one) pointed at target
// and source. Returns the list index, or -1 when no search can be had.
int32_t GetSearchIteratorUsingCollator(SortHandle* sortHandle, const UCollator* collator, const UChar* target,
                                       int32_t targetLength, const UChar* source, int32_t sourceLength,
                                       int32_t options, UStringSearch** search);
// Hands a search taken with GetSearchIteratorUsingCollator back to its list.
void RestoreSearchHandle(SortHandle* sortHandle, UStringSearch* search, int32_t index);
// Closes a search together with its break iterator.
void CloseSearchIterator(UStringSearch* search);
