// Writing a file whole or not at all: what lands under the name, what a failure leaves
// behind (nothing new, an older file untouched), and the reason the user is given.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "files/whole_file.h"

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#endif

namespace blockcalc {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// Every entry under `folder` with its size: what a failed save must leave as it was.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries.insert(entry.path().generic_string() + " " +
                   (entry.is_regular_file() ? std::to_string(entry.file_size()) : "folder"));
  }
  return entries;
}

// A folder of the test's own, removed afterwards.
class Folder {
 public:
  // ctest runs each test in a process of its own, several at once: the name must differ
  // between processes, which a random device's number does.
  Folder() {
    do {
      path_ =
          fs::temp_directory_path() / ("whole-file-test-" + std::to_string(std::random_device{}()));
    } while (!fs::create_directory(path_));
  }
  explicit Folder(fs::path existing) : path_(std::move(existing)), own_(false) {}
  ~Folder() {
    std::error_code ignored;
    if (own_) {
      fs::remove_all(path_, ignored);
    } else {
      for (const auto& entry : fs::directory_iterator(path_, ignored))
        fs::remove_all(entry, ignored);
    }
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool own_ = true;
};

// A PDF-sized text that is the same on every run.
std::string Contents(std::size_t size) {
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; text.size() < size; ++i) text += "строка " + std::to_string(i) + "\n";
  text.resize(size);
  return text;
}

std::string Failure(const fs::path& path, const std::string& contents) {
  try {
    WriteWholeFile(path, contents);
  } catch (const WholeFileError& e) {
    return e.what();
  }
  return "written";
}

TEST(WholeFile, WritesTheBytesUnderTheName) {
  const Folder folder;
  const fs::path path = folder.path() / u8"Расчет 2026-12-14.pdf";
  const std::string contents = Contents(100000) + std::string("\0\r\n\x1a", 4);
  WriteWholeFile(path, contents);
  EXPECT_EQ(Read(path), contents);
  EXPECT_EQ(Listing(folder.path()).size(), 1u) << "nothing beside the file";
}

TEST(WholeFile, AnEmptyFileIsAFileToo) {
  const Folder folder;
  WriteWholeFile(folder.path() / "empty", "");
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "empty"));
  EXPECT_EQ(fs::file_size(folder.path() / "empty"), 0u);
}

TEST(WholeFile, ReplacesAnOlderFile) {
  const Folder folder;
  const fs::path path = folder.path() / "report.pdf";
  Write(path, "a much longer report saved yesterday, which the new one replaces");
#ifndef _WIN32
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
#endif
  WriteWholeFile(path, "today's");
  EXPECT_EQ(Read(path), "today's");
  EXPECT_EQ(Listing(folder.path()).size(), 1u);
#ifndef _WIN32
  struct stat replaced {};
  ASSERT_EQ(::stat(path.c_str(), &replaced), 0);
  EXPECT_EQ(replaced.st_mode & 0777, 0640u) << "the permissions of the file it replaced";
#endif
}

#ifndef _WIN32
TEST(WholeFile, ALinkKeepsPointingAtTheNewFile) {
  const Folder folder;
  Write(folder.path() / "target.pdf", "old");
  fs::create_symlink("target.pdf", folder.path() / "link.pdf");
  WriteWholeFile(folder.path() / "link.pdf", "new");
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.pdf"));
  EXPECT_EQ(Read(folder.path() / "target.pdf"), "new");
}
#endif

enum class Obstacle { MissingFolder, FolderIsAFile, NameIsAFolder, ReadOnlyFolder, ReadOnlyFile };

struct FailureCase {
  const char* name;
  Obstacle obstacle;
  const char* reason;
};

// Names the case in the test's name and its messages.
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class WholeFileFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WholeFileFailure, LeavesEverythingAsItWas) {
  const FailureCase& c = GetParam();
  const Folder folder;
  fs::path path = folder.path() / "report.pdf";
  Write(path, "the report saved yesterday");
  switch (c.obstacle) {
    case Obstacle::MissingFolder:
      path = folder.path() / u8"нет такой папки" / "report.pdf";
      break;
    case Obstacle::FolderIsAFile:
      path = folder.path() / "report.pdf" / "report.pdf";
      break;
    case Obstacle::NameIsAFolder:
      fs::create_directories(folder.path() / "folder.pdf" / "inside");
      path = folder.path() / "folder.pdf";
      break;
    case Obstacle::ReadOnlyFolder:
#ifndef _WIN32
      if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
      fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
#endif
      break;
    case Obstacle::ReadOnlyFile:
#ifdef _WIN32
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
      // Wine run by root writes read-only files all the same; Windows does not.
      if (const HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
          probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this system lets a read-only file be written";
      }
#endif
      break;
  }
  const auto before = Listing(folder.path());

  EXPECT_EQ(Failure(path, Contents(20000)), c.reason);

#ifdef _WIN32
  SetFileAttributesW((folder.path() / "report.pdf").c_str(), FILE_ATTRIBUTE_NORMAL);
#else
  fs::permissions(folder.path(), fs::perms::owner_all);
#endif
  EXPECT_EQ(Listing(folder.path()), before);
  EXPECT_EQ(Read(folder.path() / "report.pdf"), "the report saved yesterday");
}

// (Outside the macro: a directive inside a macro's arguments is not portable.)
const FailureCase kFailureCases[] = {
    {"MissingFolder", Obstacle::MissingFolder, "папка не найдена"},
#ifdef _WIN32
    {"FolderIsAFile", Obstacle::FolderIsAFile, "папка не найдена"},
    // Windows keeps a read-only file from being replaced, whoever asks.
    {"ReadOnlyFile", Obstacle::ReadOnlyFile, "нет прав на запись"},
#else
    {"FolderIsAFile", Obstacle::FolderIsAFile, "в пути вместо папки указан файл"},
    {"ReadOnlyFolder", Obstacle::ReadOnlyFolder, "нет прав на запись"},
#endif
    {"NameIsAFolder", Obstacle::NameIsAFolder, "под этим именем уже есть папка"},
};

INSTANTIATE_TEST_SUITE_P(Obstacles, WholeFileFailure, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& row) {
                           return row.param.name;
                         });

struct CodeCase {
  int code;
  FileAccess access;
  std::string reason;
};

void PrintTo(const CodeCase& c, std::ostream* out) {
  *out << c.code << (c.access == FileAccess::Read ? " reading" : " writing");
}

class WholeFileReason : public ::testing::TestWithParam<CodeCase> {};

// Every error a user can meet opening or saving a file reads as words.
TEST_P(WholeFileReason, ForTheSystemsCode) {
  EXPECT_EQ(FileErrorReason(GetParam().code, GetParam().access), GetParam().reason);
}

constexpr FileAccess kRead = FileAccess::Read;
constexpr FileAccess kWrite = FileAccess::Write;
constexpr const char* kLoop = "символические ссылки в пути замкнуты в кольцо или их слишком много";

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Codes, WholeFileReason,
    ::testing::Values(
        CodeCase{ERROR_FILE_NOT_FOUND, kRead, "файл не найден"},
        CodeCase{ERROR_PATH_NOT_FOUND, kRead, "файл не найден"},
        CodeCase{ERROR_PATH_NOT_FOUND, kWrite, "папка не найдена"},
        CodeCase{ERROR_ACCESS_DENIED, kRead, "нет прав на чтение"},
        CodeCase{ERROR_ACCESS_DENIED, kWrite, "нет прав на запись"},
        CodeCase{ERROR_SHARING_VIOLATION, kRead, "файл занят другой программой"},
        CodeCase{ERROR_LOCK_VIOLATION, kWrite, "файл занят другой программой"},
        CodeCase{ERROR_DISK_FULL, kWrite, "на диске недостаточно места"},
        CodeCase{ERROR_HANDLE_DISK_FULL, kWrite, "на диске недостаточно места"},
        CodeCase{1295 /* ERROR_DISK_QUOTA_EXCEEDED */, kWrite, "превышена дисковая квота"},
        CodeCase{ERROR_WRITE_PROTECT, kWrite, "диск защищён от записи"},
        CodeCase{ERROR_NOT_READY, kRead, "устройство не готово"},
        CodeCase{ERROR_FILENAME_EXCED_RANGE, kWrite, "слишком длинное имя файла"},
        CodeCase{ERROR_INVALID_NAME, kRead, "недопустимое имя файла"},
        CodeCase{ERROR_BAD_NETPATH, kRead, "сетевая папка недоступна"},
        CodeCase{ERROR_BAD_NET_NAME, kWrite, "сетевая папка недоступна"},
        CodeCase{ERROR_CANT_RESOLVE_FILENAME, kRead, kLoop},
        CodeCase{ERROR_TOO_MANY_OPEN_FILES, kRead, "открыто слишком много файлов"},
        CodeCase{ERROR_GEN_FAILURE, kRead, "ошибка чтения с устройства"},
        CodeCase{ERROR_CRC, kWrite, "ошибка записи на устройство"},
        CodeCase{ERROR_DEV_NOT_EXIST, kWrite, "устройство отключено"},
        CodeCase{ERROR_FILE_EXISTS, kWrite, "файл с таким именем уже есть"},
        CodeCase{225 /* ERROR_VIRUS_INFECTED */, kRead, "файл заблокирован антивирусом"},
        CodeCase{ERROR_NOT_SUPPORTED, kWrite, "файловая система этого не поддерживает"},
        // Only a code no file operation gives is left to a general sentence.
        CodeCase{ERROR_PROC_NOT_FOUND, kRead, "система сообщила об ошибке с кодом 127"}));
#else
INSTANTIATE_TEST_SUITE_P(
    Codes, WholeFileReason,
    ::testing::Values(
        CodeCase{ENOENT, kRead, "файл не найден"}, CodeCase{ENOENT, kWrite, "папка не найдена"},
        CodeCase{EACCES, kRead, "нет прав на чтение"},
        CodeCase{EACCES, kWrite, "нет прав на запись"},
        CodeCase{ENOSPC, kWrite, "на диске недостаточно места"},
        CodeCase{EDQUOT, kWrite, "превышена дисковая квота"},
        CodeCase{EROFS, kWrite, "диск доступен только для чтения"},
        CodeCase{ENAMETOOLONG, kRead, "слишком длинное имя файла"}, CodeCase{ELOOP, kRead, kLoop},
        CodeCase{ELOOP, kWrite, kLoop}, CodeCase{ENOTDIR, kRead, "в пути вместо папки указан файл"},
        CodeCase{EMFILE, kRead, "открыто слишком много файлов"},
        CodeCase{ENFILE, kWrite, "открыто слишком много файлов"},
        CodeCase{EIO, kRead, "ошибка чтения с устройства"},
        CodeCase{EIO, kWrite, "ошибка записи на устройство"},
        CodeCase{ETXTBSY, kWrite, "файл занят другой программой"},
        CodeCase{EBUSY, kWrite, "файл занят другой программой"},
        CodeCase{EISDIR, kRead, "это папка, а не файл"},
        CodeCase{EISDIR, kWrite, "под этим именем уже есть папка"},
        CodeCase{ENXIO, kRead, "это устройство или сокет, а не файл"},
        CodeCase{EFBIG, kWrite, "файл слишком велик для этого диска"},
        CodeCase{ENOMEM, kRead, "недостаточно памяти"},
        CodeCase{ESTALE, kRead, "сетевая папка недоступна"},
        CodeCase{EEXIST, kWrite, "файл с таким именем уже есть"},
        // Only a code no file operation gives is left to a general sentence.
        CodeCase{EBADF, kRead, "система сообщила об ошибке с кодом " + std::to_string(EBADF)}));
#endif

std::string ReadFailure(const fs::path& path, std::size_t maxBytes) {
  try {
    ReadWholeFile(path, maxBytes);
  } catch (const WholeFileError& e) {
    return e.what();
  }
  return "read";
}

TEST(WholeFile, ReadsAFileUpToItsLimit) {
  const Folder folder;
  const fs::path path = folder.path() / u8"расчёт.blockcalc";
  const std::string contents = Contents(1024);
  Write(path, contents);
  EXPECT_EQ(ReadWholeFile(path, 1024), contents);
  EXPECT_EQ(ReadWholeFile(path, 1 << 20), contents);
  EXPECT_EQ(ReadFailure(path, 1023), "файл больше 1023 байт");
  Write(path, Contents(1025));
  EXPECT_EQ(ReadFailure(path, 1024), "файл больше 1 КиБ");
  Write(path, Contents((1 << 20) + 1));
  EXPECT_EQ(ReadFailure(path, 1 << 20), "файл больше 1 МиБ");
  Write(path, "");
  EXPECT_EQ(ReadWholeFile(path, 1024), "");
}

TEST(WholeFile, ReadingTellsWhyNot) {
  const Folder folder;
  EXPECT_EQ(ReadFailure(folder.path() / "missing.blockcalc", 1024), "файл не найден");
  EXPECT_EQ(ReadFailure(folder.path() / u8"нет папки" / "a.blockcalc", 1024), "файл не найден");
  EXPECT_EQ(ReadFailure(folder.path(), 1024), "это папка, а не файл");
}

#ifndef _WIN32
TEST(WholeFile, ASymbolicLinkLoopIsToldInWords) {
  const Folder folder;
  fs::create_symlink("b.blockcalc", folder.path() / "a.blockcalc");
  fs::create_symlink("a.blockcalc", folder.path() / "b.blockcalc");
  EXPECT_EQ(ReadFailure(folder.path() / "a.blockcalc", 1024), kLoop);
}

// Lets a reader that waits for the pipe's writer go on after a while, with nothing read: a
// reader that blocks then fails its test instead of hanging it.
class PipeWatchdog {
 public:
  explicit PipeWatchdog(const fs::path& pipe)
      : thread_([this, pipe] {
          std::unique_lock lock(mutex_);
          if (stop_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
          // A writer's end opens without waiting only while a reader waits at the other.
          while (!stop_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; })) {
            const int end = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (end >= 0) {
              ::close(end);
              return;
            }
          }
        }) {}
  ~PipeWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    stop_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable stop_;
  bool done_ = false;
  std::thread thread_;
};

enum class Kind { Pipe, Socket, Device, Folder };

struct KindCase {
  const char* name;
  Kind kind;
  const char* readReason;
  const char* writeReason;
};

void PrintTo(const KindCase& c, std::ostream* out) {
  *out << c.name;
}

class WholeFileNotAFile : public ::testing::TestWithParam<KindCase> {};

// What is no file is refused at once, unread, and a save over it leaves it as it was: a pipe
// is not waited on, a device is not written to nor replaced.
TEST_P(WholeFileNotAFile, IsRefusedAtOnce) {
  const KindCase& c = GetParam();
  const Folder folder;
  fs::path path = folder.path() / "x.blockcalc";
  bool canSave = true;
  switch (c.kind) {
    case Kind::Pipe:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Kind::Socket: {
      const int end = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(end, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.native().size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      ASSERT_EQ(::bind(end, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
      ::close(end);  // the socket's name stays
      break;
    }
    case Kind::Device:
      // A null device of the test's own, which a failed save may not harm; where none can be
      // made, the system's own is only read.
      if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        path = "/dev/null";
        canSave = false;
      }
      break;
    case Kind::Folder:
      fs::create_directory(path);
      break;
  }
  const fs::file_type type = fs::symlink_status(path).type();
  {
    const PipeWatchdog watchdog(path);
    EXPECT_EQ(ReadFailure(path, 1024), c.readReason);
  }
  if (canSave) {
    const auto before = Listing(folder.path());
    EXPECT_EQ(Failure(path, "report"), c.writeReason);
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    EXPECT_EQ(Listing(folder.path()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WholeFileNotAFile,
    ::testing::Values(
        KindCase{"Pipe", Kind::Pipe, "это именованный канал, а не файл",
                 "это именованный канал, а не файл"},
        KindCase{"Socket", Kind::Socket, "это сокет, а не файл", "это сокет, а не файл"},
        KindCase{"Device", Kind::Device, "это устройство, а не файл", "это устройство, а не файл"},
        KindCase{"Folder", Kind::Folder, "это папка, а не файл", "под этим именем уже есть папка"}),
    [](const ::testing::TestParamInfo<KindCase>& row) { return row.param.name; });
#endif

#ifdef _WIN32
// What `call` returns, or "waits" when it has not returned after a minute: a call that waits
// on a port or a console fails its test instead of hanging it, and is left to the process's
// exit. A minute, since under Wine on a loaded machine a refusal that takes no time here once
// took over 20 s to come back from its thread.
std::string Within(std::function<std::string()> call) {
  auto task = std::make_shared<std::packaged_task<std::string()>>(std::move(call));
  std::future<std::string> result = task->get_future();
  std::thread thread([task] { (*task)(); });
  if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    thread.detach();
    return "waits";
  }
  // A call that came back is waited for to its end. Left running, the threads of the calls
  // before held up the next ones under Wine: 24 of these tests at once on two cores waited out
  // their minute in 19 runs of 24, and none with each thread joined.
  thread.join();
  return result.get();
}

// Windows opens a device under its name in any folder and with any extension, and the pipe
// and device namespace is no place for files: refused before anything is opened.
TEST(WholeFile, WindowsDeviceNamesAreNoFiles) {
  const Folder folder;
  const std::string device = "это устройство, а не файл";
  const std::string pipe = "это именованный канал, а не файл";
  const std::pair<fs::path, std::string> refused[] = {
      {folder.path() / L"NUL.blockcalc", device},
      {folder.path() / L"com1.txt", device},
      {folder.path() / L"CON", device},
      {folder.path() / L"lpt9.pdf", device},
      {folder.path() / L"Aux .blockcalc", device},
      {folder.path() / L"nul.tar.gz", device},
      {folder.path() / L"PRN:", device},
      {folder.path() / L"COM\u00B9.blockcalc", device},
      {folder.path() / L"conout$.txt", device},
      {L"NUL.blockcalc", device},
      {L"C:NUL", device},
      {L"\\\\.\\COM1", device},
      {L"//./nul", device},
      {L"\\\\?\\GLOBALROOT\\Device\\Null", device},
      {L"\\\\.\\pipe\\blockcalc-test", pipe},
      {L"//./PIPE/blockcalc-test", pipe},
  };
  for (const auto& [path, reason] : refused) {
    EXPECT_EQ(Within([path] { return ReadFailure(path, 1024); }), reason) << path;
    EXPECT_EQ(Within([path] { return Failure(path, "report"); }), reason) << path;
  }
  // Names that only begin like a device's, and a drive's path in the long form, are files.
  const fs::path files[] = {folder.path() / L"console.blockcalc",
                            folder.path() / L"com10.txt",
                            folder.path() / L"nullable.pdf",
                            folder.path() / L"CONIN.txt",
                            folder.path() / L"lpt.blockcalc",
                            folder.path() / L"auxiliary",
                            L"\\\\?\\" + (folder.path() / L"long.txt").native()};
  for (const fs::path& path : files) {
    EXPECT_EQ(Failure(path, "report"), "written") << path;
    EXPECT_EQ(ReadFailure(path, 1024), "read") << path;
  }
}
#endif

// On a disk that is really full: a file system with room for 8 KiB. on_small_disk.sh runs
// this test in a mount namespace of its own with such a disk at BLOCKCALC_FULL_DISK.
TEST(WholeFile, OnAFullDisk) {
  const char* disk = std::getenv("BLOCKCALC_FULL_DISK");
  if (!disk || !*disk) GTEST_SKIP() << "needs a small disk (ctest's whole_file_full_disk_test)";
  const Folder folder{fs::path(disk)};
  const fs::path path = folder.path() / "report.pdf";
  Write(path, "the report saved yesterday");
  const auto before = Listing(folder.path());

  // More than the disk holds: nothing is left of it, and yesterday's file is as it was.
  EXPECT_EQ(Failure(path, Contents(15 * 1024)), "на диске недостаточно места");
  EXPECT_EQ(Listing(folder.path()), before);
  EXPECT_EQ(Read(path), "the report saved yesterday");

  // What fits is written, on the same disk.
  const std::string small = Contents(3000);
  WriteWholeFile(path, small);
  EXPECT_EQ(Read(path), small);
  EXPECT_EQ(Listing(folder.path()).size(), 1u);
}

}  // namespace
}  // namespace blockcalc
