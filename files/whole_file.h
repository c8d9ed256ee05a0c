#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace blockcalc {

// A file that could not be written. what() is the reason in Russian (UTF-8), without a final
// full stop, as a sentence part: "на диске недостаточно места".
class WholeFileError : public std::runtime_error {
 public:
  WholeFileError(const std::string& reason, int systemCode);
  // errno, or GetLastError() on Windows.
  int systemCode() const { return systemCode_; }

 private:
  int systemCode_;
};

// Writes `contents` as the file `path`, whole or not at all. The bytes go to a new file
// beside `path`, are flushed to the disk, and only then take the name, replacing a file of
// that name at once; whatever fails on the way (no such folder, no rights, a full disk) leaves
// no new file behind and an older file of that name as it was, and throws WholeFileError.
// A symbolic link is followed: the file it points to is replaced.
void WriteWholeFile(const std::filesystem::path& path, std::string_view contents);

// The reason for a system error code (errno, or GetLastError() on Windows), in Russian.
std::string FileErrorReason(int systemCode);

}  // namespace blockcalc
