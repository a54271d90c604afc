#pragma once
// How oddly a set of names reads in a code page: the measure by which the code page of an
// archive's names is chosen. Any 8-bit code page decodes almost any byte, so "converts" says
// little; what tells is whether the result looks like names people write: letters of one
// script with their usual accents, an ordinary case pattern, no box-drawing, symbol or
// control character inside a word, common characters rather than rare ones.
//
// The score is a sum of penalties (0 reads cleanly; more is worse). It is comparable between
// code pages for the same names only.

#include <cstddef>
#include <string_view>

namespace quorvane::engine::names {

// `raw`: the names as stored, one per line; `text`: the same decoded to UTF-8 by `charset`
// (iconv's name of a page of commonCodePages()).
std::size_t oddnessOf(std::string_view raw, std::string_view text, std::string_view charset);

} // namespace quorvane::engine::names
