#include "files/whole_file.h"

#include <algorithm>
#include <cstdint>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace blockcalc {

WholeFileError::WholeFileError(const std::string& reason, int systemCode)
    : std::runtime_error(reason), systemCode_(systemCode) {}

namespace {

constexpr const char* kIsAFolder = "под этим именем уже есть папка";

[[noreturn]] void Fail(int systemCode, FileAccess access = FileAccess::Write) {
  throw WholeFileError(FileErrorReason(systemCode, access), systemCode);
}

// "файл больше 1 МиБ": the limit in the largest unit that writes it whole.
std::string TooLarge(std::size_t maxBytes) {
  if (maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0) {
    return "файл больше " + std::to_string(maxBytes >> 20) + " МиБ";
  }
  if (maxBytes >= 1024 && maxBytes % 1024 == 0) {
    return "файл больше " + std::to_string(maxBytes >> 10) + " КиБ";
  }
  return "файл больше " + std::to_string(maxBytes) + " байт";
}

// A name for the new file beside the target that no other file has. It is short and of a
// fixed length, so it fits wherever the target's own name fits.
std::filesystem::path TemporaryName(const std::filesystem::path& folder) {
  static std::mt19937_64 random{std::random_device{}()};
  static const char digits[] = "0123456789abcdef";
  std::string name = ".blockcalc-";
  std::uint64_t bits = random();
  for (int i = 0; i < 16; ++i, bits >>= 4) name += digits[bits & 15];
  name += ".tmp";
  return folder / name;
}

// The file a link points to is the one the user means to replace, not the link.
std::filesystem::path Target(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_symlink(path, error)) {
    std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (!error) return resolved;
  }
  return path;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

#ifdef _WIN32

namespace {

// Removes the new file again on every way out but the one where it took its name.
class NewFile {
 public:
  explicit NewFile(const std::filesystem::path& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = TemporaryName(folder);
      handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) return;
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
        Fail(static_cast<int>(error));
    }
    Fail(ERROR_FILE_EXISTS);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!named_) DeleteFileW(path_.c_str());
  }

  void Write(std::string_view contents) {
    while (!contents.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(handle_, contents.data(), chunk, &written, nullptr)) FailLast();
      contents.remove_prefix(written);
    }
    if (!FlushFileBuffers(handle_)) FailLast();
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) FailLast();
  }

  void TakeName(const std::filesystem::path& target) {
    if (!MoveFileExW(path_.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      FailLast();
    }
    named_ = true;
  }

 private:
  [[noreturn]] static void FailLast() { Fail(static_cast<int>(GetLastError())); }

  std::filesystem::path path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool named_ = false;
};

}  // namespace

void WriteWholeFile(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path target = Target(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw WholeFileError(kIsAFolder, ERROR_ACCESS_DENIED);
  }
  NewFile file(FolderOf(target));
  file.Write(contents);
  file.TakeName(target);
}

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      throw WholeFileError("это папка, а не файл", static_cast<int>(error));
    }
    Fail(static_cast<int>(error), FileAccess::Read);
  }
  std::string contents;
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
      const DWORD error = GetLastError();
      CloseHandle(file);
      Fail(static_cast<int>(error), FileAccess::Read);
    }
    if (read == 0) break;
    if (contents.size() + read > maxBytes) {
      CloseHandle(file);
      throw WholeFileError(TooLarge(maxBytes), ERROR_FILE_TOO_LARGE);
    }
    contents.append(buffer, read);
  }
  CloseHandle(file);
  return contents;
}

std::string FileErrorReason(int systemCode, FileAccess access) {
  const bool reading = access == FileAccess::Read;
  switch (static_cast<DWORD>(systemCode)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return reading ? "файл не найден" : "папка не найдена";
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return reading ? "нет прав на чтение" : "нет прав на запись";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return "файл занят другой программой";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "на диске недостаточно места";
    case ERROR_WRITE_PROTECT:
      return "диск защищён от записи";
    case ERROR_NOT_READY:
      return "устройство не готово";
    case ERROR_FILENAME_EXCED_RANGE:
      return "слишком длинное имя файла";
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return "недопустимое имя файла";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "открыто слишком много файлов";
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_IO_DEVICE:
      return reading ? "ошибка чтения с устройства" : "ошибка записи на устройство";
    default:
      return "системная ошибка " + std::to_string(systemCode);
  }
}

#else

namespace {

[[noreturn]] void FailErrno(FileAccess access = FileAccess::Write) {
  Fail(errno, access);
}

class NewFile {
 public:
  NewFile(const std::filesystem::path& folder, const struct stat* replaced) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = TemporaryName(folder);
      descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor_ >= 0) break;
      if (errno != EEXIST) FailErrno();
    }
    if (descriptor_ < 0) Fail(EEXIST);
    // The new file keeps the permissions of the one it replaces. Where that cannot be done,
    // it has the usual ones for a new file, which is no reason to fail.
    if (replaced) (void)::fchmod(descriptor_, replaced->st_mode & 07777);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!named_) ::unlink(path_.c_str());
  }

  void Write(std::string_view contents) {
    while (!contents.empty()) {
      const ssize_t written = ::write(descriptor_, contents.data(), contents.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        FailErrno();
      }
      contents.remove_prefix(static_cast<std::size_t>(written));
    }
    // A file system may take bytes and find out only now that it has no room for them.
    // (EINVAL: a file system that cannot be synchronised, which loses nothing here.)
    if (::fsync(descriptor_) != 0 && errno != EINVAL) FailErrno();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) FailErrno();
  }

  void TakeName(const std::filesystem::path& target, const std::filesystem::path& folder) {
    if (::rename(path_.c_str(), target.c_str()) != 0) FailErrno();
    named_ = true;
    // The new name reaches the disk with its folder; the file is complete either way.
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
      (void)::fsync(directory);
      ::close(directory);
    }
  }

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
  bool named_ = false;
};

}  // namespace

void WriteWholeFile(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path target = Target(path);
  struct stat existing {};
  const bool replaces = ::stat(target.c_str(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) throw WholeFileError(kIsAFolder, EISDIR);
  const std::filesystem::path folder = FolderOf(target);
  NewFile file(folder, replaces ? &existing : nullptr);
  file.Write(contents);
  file.TakeName(target, folder);
}

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) FailErrno(FileAccess::Read);
  struct Closer {
    int descriptor;
    ~Closer() { ::close(descriptor); }
  } closer{descriptor};
  std::string contents;
  char buffer[65536];
  for (;;) {
    const ssize_t read = ::read(descriptor, buffer, sizeof buffer);
    if (read < 0) {
      if (errno == EINTR) continue;
      FailErrno(FileAccess::Read);
    }
    if (read == 0) break;
    if (contents.size() + static_cast<std::size_t>(read) > maxBytes) {
      throw WholeFileError(TooLarge(maxBytes), EFBIG);
    }
    contents.append(buffer, static_cast<std::size_t>(read));
  }
  return contents;
}

std::string FileErrorReason(int systemCode, FileAccess access) {
  const bool reading = access == FileAccess::Read;
  switch (systemCode) {
    case ENOENT:
      return reading ? "файл не найден" : "папка не найдена";
    case ENOTDIR:
      return "в пути вместо папки указан файл";
    case EACCES:
    case EPERM:
      return reading ? "нет прав на чтение" : "нет прав на запись";
    case ENOSPC:
    case EDQUOT:
      return "на диске недостаточно места";
    case EFBIG:
      return "файл слишком велик для этого диска";
    case EROFS:
      return "диск доступен только для чтения";
    case EISDIR:
      return reading ? "это папка, а не файл" : kIsAFolder;
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case EINVAL:
    case EILSEQ:
      return "недопустимое имя файла";
    case EBUSY:
    case ETXTBSY:
      return "файл занят другой программой";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case EIO:
      return reading ? "ошибка чтения с устройства" : "ошибка записи на устройство";
    default:
      return "системная ошибка " + std::to_string(systemCode);
  }
}

#endif

}  // namespace blockcalc
