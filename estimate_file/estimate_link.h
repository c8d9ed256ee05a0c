#pragma once

// An estimate in a web address's fragment (the part after "#", which a browser never sends to
// any server), to share a calculation as a link: the estimate file's fields in a compact form
// under a version, and a check that finds a link cut short or altered. Read as strictly as a
// file, by the file's own reader, with its reasons.
//
//   calc1.<the fields, base64url>.<CRC-32 of all before the last ".", 8 lowercase hex digits>
//
// "calc" and the version say what the rest is; the check comes first whatever the version,
// so that a damaged link is told from one a newer program made. Only unreserved characters
// of an address (letters, digits, "-", "_", "."), so that nothing encodes them on the way;
// and the link ends in hex digits, which no text treats as punctuation after an address.
//
// Version 1 holds the fields of the estimate file's version 1, in its order: every text as
// its length in bytes (LEB128) and its UTF-8 bytes, every whole number in LEB128, the ticks in
// one byte ahead of them; and the comparison's prices only where they are not the catalogue's.

#include <cstddef>
#include <string>
#include <string_view>

#include "estimate_file/estimate_file.h"
#include "estimate_file/form_values.h"

namespace blockcalc {

// The newest version of the link this program writes and reads.
inline constexpr int kEstimateLinkVersion = 1;
// The longest fragment read or written: a whole address of a few more characters still fits
// one message of the common messengers (4,096 characters).
inline constexpr std::size_t kMaxEstimateLinkLength = 4000;

// The fragment, without its "#", for `values` as an estimate file would keep them (a control
// character written as the blank a field shows). Throws EstimateFileError where the texts are
// too long for a link.
std::string WriteEstimateLink(const FormValues& values);

// The estimate a fragment (without its "#") holds, exactly as the estimate file would give
// it, but for the comparison's prices, which are none (the catalogue's) where the link kept
// none. Throws EstimateFileError with the reason, in Russian, as a sentence part without a
// full stop: "ссылка повреждена или обрезана", or a field's as the file's reader names it.
FormValues ReadEstimateLink(std::string_view fragment);

}  // namespace blockcalc
