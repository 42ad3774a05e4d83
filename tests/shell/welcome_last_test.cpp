// The welcome offers "Open last schedule" only for a regular file it can
// read: a schedule that is gone, a folder or a pipe at the last path is not
// offered, and a pipe is never opened (that would hold the start until some
// other process wrote to it).
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/settings.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace {

class WelcomeLast : public ScratchTest {
  protected:
    char saved_last[sizeof settings.last_path];
    void SetUp() override {
        ScratchTest::SetUp();
        snprintf(saved_last, sizeof saved_last, "%s", settings.last_path);
    }
    void TearDown() override {
        snprintf(settings.last_path, sizeof settings.last_path, "%s", saved_last);
        ScratchTest::TearDown();
    }
    void set_last(const std::string &path) {
        snprintf(settings.last_path, sizeof settings.last_path, "%s", path.c_str());
    }
};

TEST_F(WelcomeLast, OnlyAReadableRegularFileIsOffered) {
    std::string sched = dir + "last.sch", folder = dir + "folder.sch";
    write_all(sched, "RS\n");
    std::filesystem::create_directory(folder);
    struct {
        std::string path;
        int offered;
    } cases[] = {{sched, 1}, {"", 0}, {dir + "gone.sch", 0}, {folder, 0}};
    for (const auto &c : cases) {
        set_last(c.path);
        EXPECT_EQ(last_schedule_offered(), c.offered) << c.path;
    }
}

TEST_F(WelcomeLast, APipeAtTheLastPathIsNotOfferedAndNotWaitedOn) {
    std::string pipe = dir + "pipe.sch";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    set_last(pipe);
    auto answer = std::async(std::launch::async, [] { return last_schedule_offered(); });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // It opened the pipe and waits for a writer: give it one so the test ends.
        int w = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) close(w);
        ADD_FAILURE() << "the welcome waited on the pipe at the last path";
    }
    EXPECT_EQ(answer.get(), 0);
}

} // namespace
