#pragma once

// The question asked before unsaved inputs are lost (a new estimate, another opened, the
// window or page closed), in the same words on the desktop and on the page.

#include <string>
#include <string_view>

namespace blockcalc {

struct SaveChangesWording {
  std::string Text;
  std::string_view Detail;  // what not saving means
};

// An estimate never saved (`documentName` empty) is asked about as new; one with a file, by
// its name without the extension.
inline SaveChangesWording SaveChangesQuestion(std::string_view documentName) {
  if (documentName.empty()) {
    return {"Сохранить новый расчёт?", "Если не сохранить его, он будет потерян."};
  }
  return {"Сохранить изменения в расчёте «" + std::string(documentName) + "»?",
          "Если не сохранить их, они будут потеряны."};
}

}  // namespace blockcalc
