// The analytics logs on a hostile machine: a disk that fills up mid-line, and logs that would grow
// without end.
#include "services/analytics/event_log.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place with a unique suffix, so it needs a writable string, and
    // that string then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "sa_event_log_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
    engine::Log::SetSink([this](engine::eLogLevel i_Level, std::string_view i_Line) {
      if (i_Level >= engine::eLogLevel::Warning) m_Errors.emplace_back(i_Line);
    });
  }
  void TearDown() override {
    // The sink refers to this fixture, so it has to go before the fixture does.
    engine::Log::SetSink({});
    fs::remove_all(m_Dir);
  }

  // Every line of the file, each checked to be a whole JSON object.
  static std::vector<nlohmann::json> Lines(const fs::path& i_Path) {
    std::ifstream file(i_Path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The loop below stops at the last newline and would silently skip a partial line after it, so
    // the ending is checked here.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends mid-line";
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    }
    return lines;
  }

  fs::path m_Dir;
  std::vector<std::string> m_Errors;
};

// The file-size limit makes the kernel stop a write part way, as a full disk does.
class FileSizeLimit {
 public:
  // The limit holds for the whole process. By default SIGXFSZ would end the process at the first
  // write past it; with the signal ignored, the write fails with an error instead. Lowering the
  // soft limit alone lets the destructor raise it again without privileges.
  explicit FileSizeLimit(rlim_t i_Bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_Old);
    m_OldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_Old;
    limit.rlim_cur = i_Bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_Old);
    ::signal(SIGXFSZ, m_OldSignal);
  }

 private:
  rlimit m_Old{};
  sighandler_t m_OldSignal;
};

TEST_F(EventLogTest, AFullDiskNeverLeavesATornLineAndTheLineIsWrittenLater) {
  services::EventLog log("svc");
  log.SetFolder(m_Dir);
  log.Write("First", {{"n", 1}});
  const auto size = fs::file_size(log.FilePath());
  {
    // 40 bytes leave room to begin the line but not for its 200 characters of padding, so the
    // write stops part way. "Third" has to wait behind "Second", or the order would be lost.
    FileSizeLimit full(size + 40);
    log.Write("Second", {{"padding", std::string(200, 'x')}});
    log.Write("Third", {{"n", 3}});
    EXPECT_EQ(fs::file_size(log.FilePath()), size) << "the part written was cut back off";
    EXPECT_EQ(log.WaitingLines(), 2u);
  }
  // Two lines failed to reach the file, but the trouble was logged once.
  EXPECT_EQ(m_Errors.size(), 1u);
  // The next write after space returns also brings out the waiting lines, ahead of its own.
  log.Write("Fourth", {{"n", 4}});
  EXPECT_EQ(log.WaitingLines(), 0u);
  const std::vector<nlohmann::json> lines = Lines(log.FilePath());
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["call"], (std::vector<std::string>{"First", "Second", "Third", "Fourth"}[i]));
  }
}

TEST_F(EventLogTest, LogsRotateAtTheirSizeCap) {
  services::EventLog log("svc");
  log.SetFolder(m_Dir);
  log.SetMaxFileBytes(4096);
  // A line holds at least its call and level, over 20 bytes, so 500 of them pass 10,000 bytes.
  // That is more than two files of 4096 can hold, so the older file must be replaced at least
  // once.
  for (int i = 0; i < 500; ++i) log.Write("Event", {{"level", i}});
  EXPECT_LE(fs::file_size(log.FilePath()), 4096u);
  const fs::path older = log.FilePath().string() + ".1";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(older), 4096u);
  EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()), 2) << "one older file, no more";
  const std::vector<nlohmann::json> newest = Lines(log.FilePath());
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(newest.back()["level"], 499);
  const std::vector<nlohmann::json> previous = Lines(older);
  ASSERT_FALSE(previous.empty());
  // The levels count up by one, so the newest file has to start right after the number at which
  // the older one ends.
  EXPECT_EQ(previous.back()["level"].get<int>() + 1, newest.front()["level"].get<int>()) << "no line lost at the cut";
}

}  // namespace
