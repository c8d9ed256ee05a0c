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
// A symbolic link is followed: the file it points to is replaced. A folder, a named pipe, a
// socket or a device of that name (on Windows also a device's name such as "NUL.pdf") is
// refused and left as it is.
void WriteWholeFile(const std::filesystem::path& path, std::string_view contents);

// The whole of the file `path`, which may hold at most `maxBytes`; a larger one is refused
// unread, with the reason "файл больше …". Whatever is no regular file (a folder, a named
// pipe, a socket, a device; on Windows also a device's name such as "NUL.blockcalc" or
// "com1.txt" in any folder) is refused at once, never waited on. Throws WholeFileError.
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

enum class FileAccess { Read, Write };

// The reason for a system error code (errno, or GetLastError() on Windows) met while reading
// or writing a file, in Russian words; only a code no file operation gives is told by its
// number.
std::string FileErrorReason(int systemCode, FileAccess access = FileAccess::Write);

}  // namespace blockcalc
