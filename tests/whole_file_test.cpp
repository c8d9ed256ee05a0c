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
#else
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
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

INSTANTIATE_TEST_SUITE_P(
    Obstacles, WholeFileFailure,
    ::testing::Values(FailureCase{"MissingFolder", Obstacle::MissingFolder, "папка не найдена"},
#ifdef _WIN32
                      FailureCase{"FolderIsAFile", Obstacle::FolderIsAFile, "папка не найдена"},
                      // Windows keeps a read-only file from being replaced, whoever asks.
                      FailureCase{"ReadOnlyFile", Obstacle::ReadOnlyFile, "нет прав на запись"},
#else
                      FailureCase{"FolderIsAFile", Obstacle::FolderIsAFile,
                                  "в пути вместо папки указан файл"},
                      FailureCase{"ReadOnlyFolder", Obstacle::ReadOnlyFolder, "нет прав на запись"},
#endif
                      FailureCase{"NameIsAFolder", Obstacle::NameIsAFolder,
                                  "под этим именем уже есть папка"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(WholeFile, ReasonsForTheSystemsCodes) {
#ifdef _WIN32
  EXPECT_EQ(FileErrorReason(ERROR_PATH_NOT_FOUND), "папка не найдена");
  EXPECT_EQ(FileErrorReason(ERROR_ACCESS_DENIED), "нет прав на запись");
  EXPECT_EQ(FileErrorReason(ERROR_SHARING_VIOLATION), "файл занят другой программой");
  EXPECT_EQ(FileErrorReason(ERROR_DISK_FULL), "на диске недостаточно места");
  EXPECT_EQ(FileErrorReason(ERROR_HANDLE_DISK_FULL), "на диске недостаточно места");
  EXPECT_EQ(FileErrorReason(ERROR_WRITE_PROTECT), "диск защищён от записи");
  EXPECT_EQ(FileErrorReason(ERROR_FILENAME_EXCED_RANGE), "слишком длинное имя файла");
  EXPECT_EQ(FileErrorReason(ERROR_INVALID_NAME), "недопустимое имя файла");
  EXPECT_EQ(FileErrorReason(ERROR_GEN_FAILURE), "системная ошибка 31");
#else
  EXPECT_EQ(FileErrorReason(ENOENT), "папка не найдена");
  EXPECT_EQ(FileErrorReason(EACCES), "нет прав на запись");
  EXPECT_EQ(FileErrorReason(ENOSPC), "на диске недостаточно места");
  EXPECT_EQ(FileErrorReason(EDQUOT), "на диске недостаточно места");
  EXPECT_EQ(FileErrorReason(EROFS), "диск доступен только для чтения");
  EXPECT_EQ(FileErrorReason(ENAMETOOLONG), "слишком длинное имя файла");
  EXPECT_EQ(FileErrorReason(EBADF), "системная ошибка " + std::to_string(EBADF));
#endif
}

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
