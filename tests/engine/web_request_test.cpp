/*
 * Sends web requests to a small HTTP server on the loopback address, and to local files and
 * addresses that fail, and checks what each request reports. The server answers on its own thread
 * while the test thread steps the engine. A transfer's bytes can arrive between frames, but its
 * result shows only once a frame has run, so the tests wait through Pump or WaitFor. Abort and the
 * end of an engine are the exceptions: they finish a request without a frame.
 */
#include "engine/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/main_thread.h"
#include "engine/routine.h"
#include "engine/time.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A local HTTP server on a free port, and an engine to pump.
class WebRequestTest : public ::testing::Test {
 protected:
  // Routes are set before the listening thread starts, and binding comes first so that the port is
  // known by the time a test builds its address.
  void SetUp() override {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Tidy", "nest");
      res.set_content("hello world", "text/plain");
    });
    server.Post("/demand/getConfig", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // A copy, because the handler's request is gone by the time the test looks at it.
      received = req;
      res.set_content(R"({"data":{}})", "application/json");
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      // Holds the answer back until TearDown sets the flag, or for 10 seconds at most. The wait
      // gives up the mutex meanwhile, and its predicate also covers a flag set before the wait
      // began.
      released.wait_for(lock, 10s, [this] { return release; });
      res.set_content("late", "text/plain");
    });
    server.set_keep_alive_max_count(1);  // no idle connections to wait for at stop
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server.listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    ASSERT_TRUE(WaitFor([this] { return server.is_running(); }));
  }
  // The flag is set and announced before the server stops; otherwise a handler still waiting in
  // "/slow" could hold up the shutdown for the rest of its 10 seconds.
  void TearDown() override {
    {
      std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  // Runs frames until the request is done, letting the worker run between
  // frames; false when a minute of wall time ran out first (a loaded machine
  // with sanitizers can take seconds over a loopback answer).
  bool Pump(const WebRequest& r) {
    // WaitFor calls this once more after it has held, so the check before Step keeps an extra
    // frame from running. The frame that finished the request is therefore still the current one
    // when Pump returns.
    return WaitFor([&] {
      if (!r.isDone()) e.Step();
      return r.isDone();
    });
  }
  // Polls `done` until it holds or a minute of wall time has passed.
  template <class Done>
  static bool WaitFor(Done done) {
    // A steady clock, so a change of the system time can't shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Asked again rather than assumed, so a condition that comes true right at the deadline still
    // counts.
    return done();
  }

  Engine e;
  httplib::Server server;
  int port = 0;
  std::thread thread;
  // Guards release and received, which the server's handlers and the test thread share.
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  httplib::Request received;
};

TEST_F(WebRequestTest, GetReceivesBodyCodeAndHeaders) {
  auto r = WebRequest::Get(Url("/hello"));
  auto op = r->SendWebRequest();
  ASSERT_TRUE(Pump(*r));
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(r->result(), WebRequestResult::Success);
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->text(), "hello world");
  // "hello world" is 11 bytes.
  EXPECT_EQ(r->downloadedBytes(), 11u);
  EXPECT_EQ(r->downloadProgress(), 1.0f);
  // The server sent "X-Tidy", so header names match whatever their case; a header that is absent
  // reads as empty text.
  EXPECT_EQ(r->GetResponseHeader("x-tidy"), "nest");
  EXPECT_EQ(r->GetResponseHeader("Content-Type"), "text/plain");
  EXPECT_EQ(r->GetResponseHeader("X-Missing"), "");
}

TEST_F(WebRequestTest, PostSendsBodyAndHeaders) {
  const std::string json = R"({"app":"tidynest","v":1})";
  auto r = WebRequest::Post(Url("/demand/getConfig"), json, "application/json");
  r->SetRequestHeader("X-Device", "abc");
  r->SetRequestHeader("x-device", "def");  // the same header, replaced
  r->SendWebRequest();
  ASSERT_TRUE(Pump(*r));
  EXPECT_EQ(r->result(), WebRequestResult::Success);
  EXPECT_EQ(r->text(), R"({"data":{}})");
  // The handler fills received on a server thread, so the test reads it under the same mutex.
  std::lock_guard lock(mutex);
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.body, json);
  EXPECT_EQ(received.get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(received.get_header_value("X-Device"), "def");
}

TEST_F(WebRequestTest, PostSendsBinaryBodies) {
  // Zeros at both ends show that the body goes by its length and isn't cut at a zero byte, and 255
  // that high bytes pass unchanged.
  const std::vector<uint8_t> bytes{0, 1, 2, 255, 0};
  auto r = WebRequest::Post(Url("/demand/getConfig"), bytes, "application/octet-stream");
  r->SendWebRequest();
  ASSERT_TRUE(Pump(*r));
  std::lock_guard lock(mutex);
  EXPECT_EQ(received.body, std::string(bytes.begin(), bytes.end()));
}

TEST_F(WebRequestTest, FailuresAreClassified) {
  // A bound socket that does not listen refuses connections.
  int refusing = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port lets the system choose a free one, which getsockname then reads back for the
  // address.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(refusing, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(refusing, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

  struct Case {
    std::string url;
    WebRequestResult result;
    // Stays 0 when no HTTP answer came at all; the 404 is an answer, so it counts as a protocol
    // error and keeps its code.
    long code;
    std::string error;  // part of the error text
  } cases[] = {
      {Url("/nothing-here"), WebRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
      {refusedUrl, WebRequestResult::ConnectionError, 0, "Couldn't connect"},
      {"nope://example", WebRequestResult::ConnectionError, 0, "nope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = WebRequest::Get(c.url);
    r->SendWebRequest();
    ASSERT_TRUE(Pump(*r));
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(r->responseCode(), c.code);
    EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
  }
  // Kept open until the cases are done, so that no other program can take the port and answer on
  // it.
  close(refusing);
}

TEST_F(WebRequestTest, FileAddressesReadLocalFiles) {
  // The process number keeps test runs going on side by side out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("tn-web-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of this statement, so the text is in the file before the
  // request reads it.
  std::ofstream(dir / "settingasset.json") << R"({"language":"English"})";

  auto r = WebRequest::Get("file://" + (dir / "settingasset.json").string());
  r->SendWebRequest();
  ASSERT_TRUE(Pump(*r));
  EXPECT_EQ(r->result(), WebRequestResult::Success);
  EXPECT_EQ(r->text(), R"({"language":"English"})");

  // A missing file is reported like a failed connection, with its name in the error text.
  auto missing = WebRequest::Get("file://" + (dir / "missing.json").string());
  missing->SendWebRequest();
  ASSERT_TRUE(Pump(*missing));
  EXPECT_EQ(missing->result(), WebRequestResult::ConnectionError);
  EXPECT_NE(missing->error().find("missing.json"), std::string::npos) << missing->error();
  std::filesystem::remove_all(dir);
}

TEST_F(WebRequestTest, ResultsArriveOnTheMainThreadInAFrame) {
  auto r = WebRequest::Get(Url("/hello"));
  auto op = r->SendWebRequest();
  int calls = 0, frame = -1;
  bool onMain = false, doneThen = false;
  op->completed.AddListener([&] {
    ++calls;
    frame = Time::frameCount();
    onMain = MainThread::IsMainThread();
    doneThen = r->isDone() && r->text() == "hello world";
  });
  // The bytes arrive on the worker; nothing changes until a frame runs.
  WaitFor([&] { return r->downloadedBytes() >= 11; });
  ASSERT_EQ(r->downloadedBytes(), 11u);
  // Gives the worker time to finish after the last byte, so a request that is still not done is
  // waiting for a frame and not for the transfer.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(r->isDone());
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(Pump(*r));
  EXPECT_EQ(calls, 1);
  // Holds because Pump runs no frame after the one that completed the request.
  EXPECT_EQ(frame, Time::frameCount());
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(doneThen);
  e.RunFrames(3);
  EXPECT_EQ(calls, 1);
}

struct Fetcher : Component {
  TN_COMPONENT(Fetcher)
  std::string text;
  // Stays -1 until the routine has ended; it is set after text, so a frame of 0 or more means the
  // text is there too.
  int frame = -1;
  // The address is taken by value because the routine can outlive the caller's temporary string.
  Routine Fetch(std::string url) {
    auto request = WebRequest::Get(std::move(url));
    co_await request->SendWebRequest();
    text = request->text();
    frame = Time::frameCount();
  }
};

TEST_F(WebRequestTest, RoutinesAwaitTheRequest) {
  auto* f = GameObject::Create("fetcher").AddComponent<Fetcher>();
  f->StartCoroutine(f->Fetch(Url("/hello")));
  EXPECT_TRUE(WaitFor([&] {
    if (f->frame < 0) e.Step();
    return f->frame >= 0;
  }));
  EXPECT_EQ(f->text, "hello world");
}

// No frame runs inside the block, so the request can only complete after both local handles are
// gone. The listener takes a plain pointer, as holding op itself would make the operation keep
// itself alive.
TEST_F(WebRequestTest, ADroppedRequestStillCompletes) {
  std::string text;
  {
    auto r = WebRequest::Get(Url("/hello"));
    auto op = r->SendWebRequest();
    WebRequestAsyncOperation* raw = op.get();
    op->completed.AddListener([&text, raw] { text = raw->webRequest()->text(); });
  }
  EXPECT_TRUE(WaitFor([&] {
    if (text.empty()) e.Step();
    return !text.empty();
  }));
  EXPECT_EQ(text, "hello world");
}

// The server is still holding its answer, so only Abort can end the request. It raises completed
// before it returns, without a frame, and the later frames don't raise it again.
TEST_F(WebRequestTest, AbortEndsTheRequestAtOnce) {
  auto r = WebRequest::Get(Url("/slow"));
  auto op = r->SendWebRequest();
  int calls = 0;
  op->completed.AddListener([&] { ++calls; });
  e.RunFrames(2);
  r->Abort();
  EXPECT_TRUE(r->isDone());
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(r->error(), "Request aborted");
  e.RunFrames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, TimeoutEndsASlowAnswer) {
  auto r = WebRequest::Get(Url("/slow"));
  // Runs out well before the 10 seconds for which "/slow" can hold its answer.
  r->timeout = 1;
  r->SendWebRequest();
  ASSERT_TRUE(Pump(*r));
  EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
}

// The request and the counter are declared outside the block so they can be checked after the
// inner engine is gone. Unlike Abort, shutdown marks the request as aborted without calling its
// listeners.
TEST_F(WebRequestTest, EngineShutdownAbortsTransfersInFlight) {
  std::shared_ptr<WebRequest> r;
  int calls = 0;
  {
    Engine inner;
    r = WebRequest::Get(Url("/slow"));
    r->SendWebRequest()->completed.AddListener([&] { ++calls; });
    inner.RunFrames(3);
  }
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "Request aborted");
  EXPECT_EQ(calls, 0);
  // Nothing of it reaches the engine that runs on.
  e.RunFrames(5);
  EXPECT_EQ(calls, 0);
}

}  // namespace
