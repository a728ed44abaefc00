// Text bodies over http and from files, answered on the main thread; dropped requests stay silent.
#include "engine/platform/web_request.h"

#include "tests/engine/core/test_world.h"
#include "tests/services/remote_config/loopback_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using services::testing::LoopbackHttpServer;

class WebRequestTest : public ::testing::Test {
 protected:
  // Runs frames until the answer came (bounded).
  std::optional<engine::WebResponse> Answer(const std::string& i_Url, engine::WebRequestOptions i_Options = {}) {
    std::optional<engine::WebResponse> answer;
    // The request is held in a variable because dropping it cancels it. It is declared after
    // answer and so destroyed before it, which keeps the captured reference valid.
    auto request = engine::WebRequest::Get(i_Url, [&](const engine::WebResponse& i_Response) { answer = i_Response; }, i_Options);
    // Sleeps at most 1000 times 2 ms, about two seconds. Without an answer the result stays empty
    // and the caller's ASSERT_TRUE fails.
    for (int i = 0; i < 1000 && !answer; ++i) {
      World.Frames(1);
      std::this_thread::sleep_for(2ms);
    }
    return answer;
  }
  engine::testing::TestWorld World;
};

TEST_F(WebRequestTest, HttpBodiesAndStatusesReachTheMainThread) {
  LoopbackHttpServer ok("QUJD", 0ms);
  const auto body = Answer(ok.Url("/clip.b64"));
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->Success) << body->Error;
  EXPECT_EQ(body->Body, "QUJD");

  LoopbackHttpServer missing("gone", 0ms, 404);
  const auto notFound = Answer(missing.Url("/clip.b64"));
  ASSERT_TRUE(notFound);
  EXPECT_FALSE(notFound->Success);
  EXPECT_NE(notFound->Error.find("404"), std::string::npos) << notFound->Error;

  LoopbackHttpServer big(std::string(5000, 'A'), 0ms);
  engine::WebRequestOptions small;
  // A body of 5000 bytes against a limit of 1000 must fail as a whole, not arrive cut short.
  small.MaxBytes = 1000;
  const auto tooLarge = Answer(big.Url("/clip.b64"), small);
  ASSERT_TRUE(tooLarge);
  EXPECT_FALSE(tooLarge->Success);
  EXPECT_NE(tooLarge->Error.find("larger than 1000"), std::string::npos) << tooLarge->Error;
}

TEST_F(WebRequestTest, FilesReadByAddressOrPathAndOtherSchemesAreRefused) {
  // The process id keeps test runs at the same time from sharing a file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("sa_web_request_" + std::to_string(::getpid()) + ".txt");
  // The temporary stream closes at the end of this statement, so the text is written before the
  // first request.
  std::ofstream(path, std::ios::trunc) << "body";
  for (const std::string& url : {"file://" + path.string(), path.string()}) {
    const auto answer = Answer(url);
    ASSERT_TRUE(answer) << url;
    EXPECT_TRUE(answer->Success) << answer->Error;
    EXPECT_EQ(answer->Body, "body");
  }
  // An unsupported scheme, a missing file and an empty address still get an answer, with an error
  // text.
  for (const std::string& url : {std::string("ftp://host/x"), std::string("file:///no/such/file"), std::string()}) {
    const auto answer = Answer(url);
    ASSERT_TRUE(answer) << url;
    EXPECT_FALSE(answer->Success) << url;
    EXPECT_FALSE(answer->Error.empty());
  }
}

TEST_F(WebRequestTest, ADroppedRequestNeverCallsBack) {
  LoopbackHttpServer slow("late", 300ms);
  bool called = false;
  {
    auto request = engine::WebRequest::Get(slow.Url(), [&](const engine::WebResponse&) { called = true; });
    // Two frames run while the server still holds back its reply for 300 ms, so the request is
    // dropped unanswered.
    World.Frames(2);
  }  // dropped: the transfer stops and the worker is joined
  // Fifty waits of 10 ms outlast the server's 300 ms, so a late callback would have had time to
  // show up.
  for (int i = 0; i < 50; ++i) {
    World.Frames(1);
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_FALSE(called);
}

}  // namespace
