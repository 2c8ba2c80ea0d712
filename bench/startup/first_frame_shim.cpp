// first_frame_shim.cpp — preloaded into a Qt widgets program to end it at its first frame.
//
// Widgets hand every finished frame to the window through QBackingStore::flush(), a call from
// libQt6Widgets into libQt6Gui that a preloaded library can interpose. When the first such call
// has returned, the frame is with the platform: on offscreen its backing store holds it; on xcb
// its pixels were sent with xcb_put_image or xcb_shm_put_image (also interposed here, to learn
// the connection), and a round trip to the X server makes sure the server has drawn them.
// Then the shim writes the CLOCK_MONOTONIC time in nanoseconds and the process's Pss and private
// dirty memory at that moment (from /proc/self/smaps_rollup, in KiB) to descriptor 3, which the
// launcher (startup_probe) opened for it, and ends the process at once with status 0. The
// program itself is unchanged and gets no arguments; the launcher reads the peak resident
// memory from the kernel when it reaps the process.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

class QRegion;
class QWindow;
class QPoint;
class QBackingStore;

namespace {

constexpr int kReportFd = 3;

struct VoidCookie {
  unsigned int sequence;
};
struct FocusCookie {
  unsigned int sequence;
};

void* xcbConnection = nullptr;  // the connection a frame's pixels went through, if any

// The definition this shim interposes. The platform plugin loads libxcb-shm in a local scope,
// where RTLD_NEXT does not look, so the library that defines it is asked too (it is loaded by
// the time its function is called).
template <typename F>
F Next(const char* name, const char* library = nullptr) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (!symbol && library)
    if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) symbol = dlsym(handle, name);
  if (!symbol) {
    static const char message[] = "first_frame_shim: a symbol it forwards to is missing\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(126);
  }
  return reinterpret_cast<F>(symbol);
}

// Waits until the X server has handled every request sent so far.
void SyncWithServer(void* connection) {
  using Flush = int (*)(void*);
  using GetFocus = FocusCookie (*)(void*);
  using GetFocusReply = void* (*)(void*, FocusCookie, void**);
  void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!xcb) return;
  auto flush = reinterpret_cast<Flush>(dlsym(xcb, "xcb_flush"));
  auto getFocus = reinterpret_cast<GetFocus>(dlsym(xcb, "xcb_get_input_focus"));
  auto getFocusReply = reinterpret_cast<GetFocusReply>(dlsym(xcb, "xcb_get_input_focus_reply"));
  if (!flush || !getFocus || !getFocusReply) return;
  flush(connection);
  void* error = nullptr;
  void* reply = getFocusReply(connection, getFocus(connection), &error);
  free(reply);
  free(error);
}

// The process's proportional memory (Pss) and the memory it wrote itself (Private_Dirty: heap,
// stacks, relocated data; unlike clean pages of libraries and fonts, these are its own whatever
// else runs) in KiB, from the kernel's sum over its mappings; -1 where the kernel does not say.
void ReadMemory(long& pss, long& privateKiB) {
  pss = privateKiB = -1;
  FILE* rollup = fopen("/proc/self/smaps_rollup", "r");
  if (!rollup) return;
  char line[128];
  while (fgets(line, sizeof line, rollup)) {
    long value = 0;
    if (sscanf(line, "Pss: %ld kB", &value) == 1) pss = value;
    if (sscanf(line, "Private_Dirty: %ld kB", &value) == 1) privateKiB = value;
  }
  fclose(rollup);
}

[[noreturn]] void ReportFirstFrame() {
  if (xcbConnection) SyncWithServer(xcbConnection);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long pss = -1, privateKiB = -1;
  ReadMemory(pss, privateKiB);
  char line[96];
  const int n =
      snprintf(line, sizeof line, "%lld %ld %ld\n",
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, pss, privateKiB);
  if (n > 0) (void)!write(kReportFd, line, static_cast<size_t>(n));
  _exit(0);
}

}  // namespace

extern "C" {

// void QBackingStore::flush(const QRegion&, QWindow*, const QPoint&)
void _ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(QBackingStore* self,
                                                           const QRegion& region, QWindow* window,
                                                           const QPoint& offset) {
  using Flush = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);
  static const Flush real = Next<Flush>("_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
  real(self, region, window, offset);
  ReportFirstFrame();
}

VoidCookie xcb_put_image(void* c, std::uint8_t format, std::uint32_t drawable, std::uint32_t gc,
                         std::uint16_t width, std::uint16_t height, std::int16_t dstX,
                         std::int16_t dstY, std::uint8_t leftPad, std::uint8_t depth,
                         std::uint32_t dataLength, const std::uint8_t* data) {
  using PutImage = VoidCookie (*)(void*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint16_t,
                                  std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
                                  std::uint8_t, std::uint32_t, const std::uint8_t*);
  static const PutImage real = Next<PutImage>("xcb_put_image", "libxcb.so.1");
  xcbConnection = c;
  return real(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, dataLength, data);
}

VoidCookie xcb_shm_put_image(void* c, std::uint32_t drawable, std::uint32_t gc,
                             std::uint16_t totalWidth, std::uint16_t totalHeight,
                             std::uint16_t srcX, std::uint16_t srcY, std::uint16_t srcWidth,
                             std::uint16_t srcHeight, std::int16_t dstX, std::int16_t dstY,
                             std::uint8_t depth, std::uint8_t format, std::uint8_t sendEvent,
                             std::uint32_t shmseg, std::uint32_t offset) {
  using PutImage = VoidCookie (*)(void*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t,
                                  std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                  std::int16_t, std::int16_t, std::uint8_t, std::uint8_t,
                                  std::uint8_t, std::uint32_t, std::uint32_t);
  static const PutImage real = Next<PutImage>("xcb_shm_put_image", "libxcb-shm.so.0");
  xcbConnection = c;
  return real(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY,
              depth, format, sendEvent, shmseg, offset);
}

}  // extern "C"
