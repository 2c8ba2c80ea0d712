// startup_probe.cpp — starts a program with the first-frame shim preloaded and reports, for one
// run, the time from exec to its first frame, its memory at that frame and its peak resident
// memory.
//
//   startup_probe SHIM PROGRAM
//
// The child opens a pipe on descriptor 3, reads CLOCK_MONOTONIC just before execve and runs
// PROGRAM with no arguments, with LD_PRELOAD=SHIM added to the environment it inherits (the
// platform, QT_QPA_PLATFORM and DISPLAY, comes from the caller). The shim writes the time of the
// first frame and the program's Pss and private dirty memory (smaps_rollup) at that moment to
// descriptor 3 and ends the program. The peak resident set is the kernel's ru_maxrss from wait4,
// the figure /usr/bin/time prints as %M. Prints one line:
//   first_frame_ms=<ms> cpu_ms=<ms> max_rss_kib=<KiB> pss_kib=<KiB> private_dirty_kib=<KiB>
// where cpu_ms is the user and system time the program used up to its first frame (from wait4).
// and exits non-zero when the program ended without a frame or took longer than 60 s.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SHIM PROGRAM\n", argv[0]);
    return 2;
  }
  const std::string preload = std::string("LD_PRELOAD=") + argv[1];

  int report[2];  // the shim's first-frame time
  int start[2];   // the child's time just before execve
  if (pipe(report) != 0 || pipe2(start, O_CLOEXEC) != 0) {
    std::perror("pipe");
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    close(report[0]);
    close(start[0]);
    if (report[1] != 3) {
      dup2(report[1], 3);
      close(report[1]);
    }
    putenv(const_cast<char*>(preload.c_str()));
    char* const args[] = {argv[2], nullptr};
    const long long t0 = NowNs();
    (void)!write(start[1], &t0, sizeof t0);
    execv(argv[2], args);
    std::perror("execv");
    _exit(127);
  }
  close(report[1]);
  close(start[1]);

  long long t0 = 0;
  if (read(start[0], &t0, sizeof t0) != static_cast<ssize_t>(sizeof t0)) t0 = 0;
  close(start[0]);

  // The program may hang instead of drawing; give it a minute.
  signal(SIGALRM, [](int) {});
  alarm(60);
  char text[64] = {};
  std::size_t used = 0;
  while (used + 1 < sizeof text) {
    const ssize_t n = read(report[0], text + used, sizeof text - 1 - used);
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used == 0) kill(child, SIGKILL);
  alarm(0);

  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
  }
  if (used == 0 || t0 == 0) {
    std::fprintf(stderr, "%s: no first frame (status %d)\n", argv[2], status);
    return 1;
  }
  char* rest = nullptr;
  const long long t1 = std::strtoll(text, &rest, 10);
  const long pss = std::strtol(rest, &rest, 10);
  const long privateKiB = std::strtol(rest, &rest, 10);
  const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  std::printf("first_frame_ms=%.3f cpu_ms=%.3f max_rss_kib=%ld pss_kib=%ld private_dirty_kib=%ld\n",
              (t1 - t0) / 1e6, cpuMs, usage.ru_maxrss, pss, privateKiB);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
