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
constexpr const char* kIsAPipe = "это именованный канал, а не файл";
constexpr const char* kIsADevice = "это устройство, а не файл";
constexpr const char* kIsASocket = "это сокет, а не файл";

// For a code no reason is known for: the user can still look the code up or pass it on.
std::string UnknownError(int systemCode) {
  return "система сообщила об ошибке с кодом " + std::to_string(systemCode);
}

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

// Codes MinGW's headers lack.
constexpr DWORD kErrorVirusInfected = 225;
constexpr DWORD kErrorVirusDeleted = 226;
constexpr DWORD kErrorNoSuchDevice = 433;
constexpr DWORD kErrorFileSystemLimitation = 665;
constexpr DWORD kErrorStoppedOnSymlink = 681;
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

bool SameLetters(std::wstring_view text, std::wstring_view upper) {
  return text.size() == upper.size() &&
         std::equal(text.begin(), text.end(), upper.begin(), [](wchar_t a, wchar_t b) {
           return (a >= L'a' && a <= L'z' ? a - L'a' + L'A' : a) == b;
         });
}

// Why `path` names a device and no file, or null. Windows keeps the names of its devices in
// every folder and with any extension: "NUL.txt", "com1.blockcalc" or "C:\dir\CON" open
// the device. Paths in the device namespace ("\\.\pipe\x", "\\.\COM1") are devices
// too, all but those to a drive, a volume or a network share. Nothing is opened to find
// out: opening a port or a pipe may wait.
const char* DeviceReason(const std::filesystem::path& path) {
  std::wstring text = path.native();
  std::replace(text.begin(), text.end(), L'/', L'\\');
  if (text.starts_with(L"\\\\.\\") || text.starts_with(L"\\\\?\\")) {
    const std::wstring_view rest = std::wstring_view(text).substr(4);
    const std::wstring_view first = rest.substr(0, rest.find(L'\\'));
    const bool drive = first.size() == 2 && first[1] == L':';
    if (SameLetters(first, L"PIPE")) return kIsAPipe;
    if (!drive && !SameLetters(first, L"UNC") && !SameLetters(first.substr(0, 7), L"VOLUME{")) {
      return kIsADevice;
    }
  }
  // "C:\dir\nul.txt", "C:NUL", "NUL:": the name up to its extension or a colon.
  const std::wstring file = path.filename().native();
  std::wstring_view name(file);
  name = name.substr(0, name.find_first_of(L".:"));
  while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
  static constexpr std::wstring_view kDevices[] = {L"CON", L"PRN",    L"AUX",
                                                   L"NUL", L"CONIN$", L"CONOUT$"};
  for (const std::wstring_view device : kDevices) {
    if (SameLetters(name, device)) return kIsADevice;
  }
  // COM0 to COM9 and LPT0 to LPT9, the digits also as superscripts ¹ ² ³.
  if (name.size() == 4 &&
      (SameLetters(name.substr(0, 3), L"COM") || SameLetters(name.substr(0, 3), L"LPT"))) {
    const wchar_t digit = name[3];
    if ((digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
        digit == L'\u00B3') {
      return kIsADevice;
    }
  }
  return nullptr;
}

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
  // A device's name is refused before the file system is asked anything of it: even asking
  // whether it is a link goes to the device.
  if (const char* reason = DeviceReason(path)) throw WholeFileError(reason, ERROR_INVALID_NAME);
  const std::filesystem::path target = Target(path);
  if (const char* reason = DeviceReason(target)) throw WholeFileError(reason, ERROR_INVALID_NAME);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw WholeFileError(kIsAFolder, ERROR_ACCESS_DENIED);
  }
  NewFile file(FolderOf(target));
  file.Write(contents);
  file.TakeName(target);
}

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  if (const char* reason = DeviceReason(path)) throw WholeFileError(reason, ERROR_INVALID_NAME);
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
  // What no name gives away, such as a pipe on another computer, is not read from either.
  if (const DWORD type = GetFileType(file); type != FILE_TYPE_DISK) {
    CloseHandle(file);
    throw WholeFileError(type == FILE_TYPE_PIPE ? kIsAPipe : kIsADevice, ERROR_INVALID_NAME);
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
      return reading ? "файл не найден" : "папка не найдена";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_SEM_TIMEOUT:
      return "сетевая папка недоступна";
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_LOGON_FAILURE:
      return reading ? "нет прав на чтение" : "нет прав на запись";
    case ERROR_FILE_READ_ONLY:
      return "файл доступен только для чтения";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_DRIVE_LOCKED:
    case ERROR_PIPE_BUSY:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return "файл занят другой программой";
    case ERROR_DELETE_PENDING:
      return "файл удаляется";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "на диске недостаточно места";
    case kErrorDiskQuotaExceeded:
      return "превышена дисковая квота";
    case ERROR_FILE_TOO_LARGE:
    case kErrorFileSystemLimitation:
      return reading ? "файл слишком велик" : "файл слишком велик для этого диска";
    case ERROR_WRITE_PROTECT:
      return "диск защищён от записи";
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return "устройство не готово";
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_MEDIA_CHANGED:
    case kErrorNoSuchDevice:
      return "устройство отключено";
    case ERROR_FILENAME_EXCED_RANGE:
      return "слишком длинное имя файла";
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_BAD_PATHNAME:
      return "недопустимое имя файла";
    case ERROR_CANT_RESOLVE_FILENAME:
    case kErrorStoppedOnSymlink:
      return "символические ссылки в пути замкнуты в кольцо или их слишком много";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "открыто слишком много файлов";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NOT_ENOUGH_QUOTA:
      return "недостаточно памяти";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "файл с таким именем уже есть";
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SAME_DEVICE:
      return "файловая система этого не поддерживает";
    case ERROR_FILE_INVALID:
      return "файл удалён или перемещён, пока с ним работали";
    case ERROR_FILE_OFFLINE:
      return "файл недоступен без подключения к сети";
    case kErrorVirusInfected:
    case kErrorVirusDeleted:
      return "файл заблокирован антивирусом";
    case ERROR_UNRECOGNIZED_VOLUME:
    case ERROR_FILE_CORRUPT:
    case ERROR_DISK_CORRUPT:
    case ERROR_NOT_DOS_DISK:
      return "файловая система диска повреждена или не распознана";
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_SEEK:
    case ERROR_DISK_OPERATION_FAILED:
      return reading ? "ошибка чтения с устройства" : "ошибка записи на устройство";
    default:
      return UnknownError(systemCode);
  }
}

#else

namespace {

[[noreturn]] void FailErrno(FileAccess access = FileAccess::Write) {
  Fail(errno, access);
}

// Why a name that is not a regular file cannot be read or replaced as one.
const char* NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "это папка, а не файл";
  if (S_ISFIFO(mode)) return kIsAPipe;
  if (S_ISSOCK(mode)) return kIsASocket;
  return kIsADevice;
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
  // A pipe or a device would be replaced by a file, and /dev/null with it when root saves.
  if (replaces && !S_ISREG(existing.st_mode)) {
    throw WholeFileError(NotAFile(existing.st_mode), ENXIO);
  }
  const std::filesystem::path folder = FolderOf(target);
  NewFile file(folder, replaces ? &existing : nullptr);
  file.Write(contents);
  file.TakeName(target, folder);
}

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // Without waiting: a named pipe opens at once, with no writer at its other end, and a
  // device does not wait for a line or a medium; either is then refused unread.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    const int error = errno;
    // A socket cannot be opened at all (ENXIO); the reason names what is there.
    struct stat there {};
    if (error == ENXIO && ::stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
      throw WholeFileError(NotAFile(there.st_mode), error);
    }
    Fail(error, FileAccess::Read);
  }
  struct Closer {
    int descriptor;
    ~Closer() { ::close(descriptor); }
  } closer{descriptor};
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0) FailErrno(FileAccess::Read);
  if (!S_ISREG(opened.st_mode)) {
    throw WholeFileError(NotAFile(opened.st_mode), S_ISDIR(opened.st_mode) ? EISDIR : ENXIO);
  }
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
      return "на диске недостаточно места";
    case EDQUOT:
      return "превышена дисковая квота";
    case EFBIG:
      return reading ? "файл слишком велик" : "файл слишком велик для этого диска";
    case EOVERFLOW:
      return "файл слишком велик";
    case EROFS:
      return "диск доступен только для чтения";
    case EISDIR:
      return reading ? "это папка, а не файл" : kIsAFolder;
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case ELOOP:
      return "символические ссылки в пути замкнуты в кольцо или их слишком много";
    case EINVAL:
    case EILSEQ:
      return "недопустимое имя файла";
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
    case ENOLCK:
      return "файл занят другой программой";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case ENOMEM:
      return "недостаточно памяти";
    case ENXIO:
    case ENODEV:
      return "это устройство или сокет, а не файл";
    case EEXIST:
      return "файл с таким именем уже есть";
    case EIO:
      return reading ? "ошибка чтения с устройства" : "ошибка записи на устройство";
    case ENOTSUP:
      return "файловая система этого не поддерживает";
    case ESTALE:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNREFUSED:
    case ECONNRESET:
    case ENOTCONN:
    case ECONNABORTED:
      return "сетевая папка недоступна";
    default:
      return UnknownError(systemCode);
  }
}

#endif

}  // namespace blockcalc
