#pragma once

// An estimate in a web address's fragment (the part after "#", which a browser never sends to
// any server), to share a calculation as a link: the estimate file's fields in a compact form
// under a version, and a check that finds a link cut short or altered. Read as strictly as a
// file, by the file's own reader, with its reasons.
//
//   calc2.<the fields, base64url>.<CRC-32 of all before the last ".", 8 lowercase hex digits>
//
// "calc" and the version say what the rest is; the check comes first whatever the version,
// so that a damaged link is told from one a newer program made. Only unreserved characters
// of an address (letters, digits, "-", "_", "."), so that nothing encodes them on the way;
// and the link ends in hex digits, which no text treats as punctuation after an address.
//
// The payload (base64url without padding, the spare bits of its last character 0). Every
// whole number is LEB128 in its shortest form (seven bits a byte, the lowest first, the high
// bit on every byte but the last), zigzagged where the field is signed (0, -1, 1, -2… as 0,
// 1, 2, 3…); every text is its length in bytes, so, and its UTF-8 bytes, as the file keeps it:
//
//   1. The ticks, one byte: bit 0 the building's «Ввести общую площадь», bits 1 to 3 the
//      gables', windows' and doors', bit 4 that the comparison's prices follow; the rest 0.
//   2. The form's fields in the file's order, the ticks left out: the building's four texts;
//      the block's list item (zigzag), its five texts, the three masonry lists' items (zigzag);
//      the gables' count (zigzag) and three texts; the windows' and the doors' count and size
//      item (zigzag) and three texts each.
//   3. Where bit 4 is set, the comparison's prices, one text for each of the catalogue's
//      blocks; only where they are not the catalogue's own.
//   4. Version 2 only: the order sheet's settings that differ from their defaults. Their
//      count, then for each, by its place in the link's table of settings (estimate_link.cpp:
//      the sheet's 28 in the order they had when version 2 began, blockReserve 0 to tripPrice
//      27, with the defaults of then) in ascending order, each once: its key, the place × 2,
//      + 1 for an item picked from a list, and its value, an item as a zigzagged number or a
//      text as a text. A setting at its default is never written; a value of the other kind
//      than the setting's goes to the file's reader as it is, which refuses it by name.
//   5. Nothing more.
//
// So every estimate has exactly one link, and a link the reader takes is the link the writer
// gives for what it read. A link of version 1 has no part 4 and opens with the settings at
// their defaults, as a file of version 1 does.

#include <cstddef>
#include <string>
#include <string_view>

#include "estimate_file/estimate_file.h"
#include "estimate_file/form_values.h"

namespace blockcalc {

// The newest version of the link this program writes and reads.
inline constexpr int kEstimateLinkVersion = 2;
// The longest fragment read or written: a whole address of a few more characters still fits
// one message of the common messengers (4,096 characters).
inline constexpr std::size_t kMaxEstimateLinkLength = 4000;

// The fragment, without its "#", for `values` as an estimate file would keep them (a control
// character written as the blank a field shows). Throws EstimateFileError where the texts are
// too long for a link.
std::string WriteEstimateLink(const FormValues& values);

// The estimate a fragment (without its "#") holds, exactly as the estimate file would give
// it, but for the comparison's prices, which are none (the catalogue's) where the link kept
// none; the order sheet's settings at their defaults in a link of version 1. Throws
// EstimateFileError with the reason, in Russian, as a sentence part without a full stop: "ссылка
// повреждена или обрезана", or a field's as the file's reader names it.
FormValues ReadEstimateLink(std::string_view fragment);

}  // namespace blockcalc
