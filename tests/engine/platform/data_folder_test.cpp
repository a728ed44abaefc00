/*
 * Checks how ResolveDataFolder picks and creates the folder for an application's data. An explicit
 * override comes first, then an absolute XDG_DATA_HOME, then .local/share under HOME; if none can
 * be used it throws. Each test works in its own temporary directory, and EnvOverride restores the
 * process-wide variables when its scope ends.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvOverride {
 public:
  EnvOverride(const char* i_Name, const char* i_Value) : m_Name(i_Name) {
    // The value is copied because setenv or unsetenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(i_Name)) m_Old = old;
    if (i_Value) {
      setenv(i_Name, i_Value, 1);
    } else {
      unsetenv(i_Name);
    }
  }
  ~EnvOverride() {
    if (m_Old) {
      setenv(m_Name, m_Old->c_str(), 1);
    } else {
      unsetenv(m_Name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* m_Name;
  // Empty means the variable was not set, which differs from being set to an empty string.
  std::optional<std::string> m_Old;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "sa_data_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }
  fs::path m_Dir;
};

TEST_F(DataFolderTest, OverrideWinsAndIsCreated) {
  EnvOverride xdg("XDG_DATA_HOME", (m_Dir / "xdg").c_str());
  const fs::path folder = ResolveDataFolder(m_Dir / "custom" / "nested", "Org", "App");
  EXPECT_EQ(folder, m_Dir / "custom" / "nested");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(m_Dir / "xdg"));
}

TEST_F(DataFolderTest, FollowsXdgDataHomeThenHomeAsSdlPrefPathDoes) {
  EnvOverride home("HOME", (m_Dir / "home").c_str());
  {
    EnvOverride xdg("XDG_DATA_HOME", (m_Dir / "xdg").c_str());
    EXPECT_EQ(ResolveDataFolder({}, "Org", "App"), m_Dir / "xdg" / "Org" / "App");
    EXPECT_TRUE(fs::is_directory(m_Dir / "xdg" / "Org" / "App"));
  }
  const fs::path fallback = m_Dir / "home" / ".local" / "share" / "Org" / "App";
  // An empty or relative value counts as unset. The cast lets the list deduce const char* for its
  // elements.
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    SCOPED_TRACE(xdgValue ? xdgValue : "(unset)");
    EnvOverride xdg("XDG_DATA_HOME", xdgValue);
    EXPECT_EQ(ResolveDataFolder({}, "Org", "App"), fallback);
    EXPECT_TRUE(fs::is_directory(fallback));
  }
}

TEST_F(DataFolderTest, FailsWithAClearMessage) {
  {
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    EXPECT_THROW(ResolveDataFolder({}, "Org", "App"), std::runtime_error);
  }
  EXPECT_THROW(ResolveDataFolder({}, "Org", ""), std::runtime_error) << "no application name";
  // A regular file in the middle of the path makes creating the folder fail whatever the
  // permissions.
  std::ofstream(m_Dir / "file") << "not a folder";
  try {
    ResolveDataFolder(m_Dir / "file" / "below", "Org", "App");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find((m_Dir / "file" / "below").string()),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace engine
