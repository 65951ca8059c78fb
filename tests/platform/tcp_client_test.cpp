/*
 * Checks the test for dotted addresses, then connects to a local listener to send lines, and last
 * to a port whose listener is gone.
 */
#include "platform/tcp_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/braille_server.h"

namespace {

// Gives the same path each time within one test, so the folder can be named again for removal.
std::filesystem::path TestFolder() {
  return std::filesystem::temp_directory_path() /
         ("tcp_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// A text passes with four or more parts of one to three digits up to 255: 1.2.3.4.5 does, while
// 256 and 0001 do not.
TEST(TcpClient, DottedAddresses) {
  struct Case {
    const char* host;
    bool dotted;
  } cases[] = {
      {"127.0.0.1", true},      {"255.255.255.255", true}, {"0.0.0.0", true},   {"1.2.3.4.5", true},
      {"localhost", false},     {"1.2.3", false},          {".1.2.3", false},   {"1.2.3.", false},
      {"1..2.3", false},        {"1.2.3.256", false},      {"1.2.3.0001", false}, {"10.0.0.1a", false},
      {"", false},              {"100.100.100.1000", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsDottedAddress(c.host), c.dotted) << c.host;
}

TEST(TcpClient, SendsLinesToALocalListener) {
  braille_test::ListeningServer server(TestFolder(), "listener");
  for (const char* host : {"127.0.0.1", "localhost"}) {
    int socket = platform::ConnectTcp(host, server.port());
    ASSERT_GE(socket, 0) << host;
    EXPECT_TRUE(platform::SendLine(socket, std::string("linha ") + host));
    platform::CloseTcp(socket);
  }
  std::string expected = "linha 127.0.0.1\r\nlinha localhost\r\n";
  // SendLine adds the CR LF that ends each line.
  EXPECT_EQ(server.ReceivedWhenAtLeast(expected.size()), expected);
  std::filesystem::remove_all(TestFolder());
}

TEST(TcpClient, RefusedConnectionGivesNoSocket) {
  int port;
  {
    braille_test::ListeningServer server(TestFolder(), "listener");
    port = server.port();
  }
  // The listener went at the end of the block, leaving a port number where nobody answers.
  EXPECT_EQ(platform::ConnectTcp("127.0.0.1", port), -1);
  std::filesystem::remove_all(TestFolder());
}

}  // namespace
