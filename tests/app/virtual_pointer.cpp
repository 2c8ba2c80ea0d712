// virtual_pointer — a pointer device for a wlroots compositor that has none (sway on its headless
// backend), through the compositor's virtual-pointer protocol (zwlr_virtual_pointer_v1). It stays
// connected while it reads lines from stdin, so the compositor's seat keeps a pointer and its
// clients keep theirs:
//   click X Y W H   moves to (X, Y) of a layout W x H logical pixels and clicks the left button
//   move X Y W H    only moves there
// Each command is answered "ok" on stdout once the compositor has handled it.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The protocol's requests in its order, as wayland-scanner would describe them (only requests:
// the protocol has no events).
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface kPointerInterface;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kPointerInterface};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},       {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes}, {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                        kPointerRequests,          0, nullptr};
const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};
enum PointerRequest : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4, kDestroy = 8 };

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface, kManagerInterface.name) == 0)
    globals->manager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

uint32_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "virtual_pointer: cannot connect to the Wayland display\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (!globals.seat || !globals.manager) {
    std::fprintf(stderr, "virtual_pointer: the compositor has no seat or no virtual pointers\n");
    return 1;
  }
  wl_proxy* pointer =
      wl_proxy_marshal_constructor(globals.manager, 0, &kPointerInterface, globals.seat, nullptr);
  wl_display_roundtrip(display);
  std::printf("ready\n");
  std::fflush(stdout);

  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    unsigned x = 0, y = 0, width = 0, height = 0;
    char command[16] = {};
    if (std::sscanf(line, "%15s %u %u %u %u", command, &x, &y, &width, &height) != 5 ||
        (std::strcmp(command, "click") != 0 && std::strcmp(command, "move") != 0) || x >= width ||
        y >= height) {
      std::printf("error: expected click or move, then X Y W H inside the layout\n");
      std::fflush(stdout);
      continue;
    }
    wl_proxy_marshal(pointer, kMotionAbsolute, Now(), x, y, width, height);
    wl_proxy_marshal(pointer, kFrame);
    wl_display_roundtrip(display);
    if (std::strcmp(command, "move") == 0) {
      std::printf("ok\n");
      std::fflush(stdout);
      continue;
    }
    wl_proxy_marshal(pointer, kButton, Now(), uint32_t(BTN_LEFT),
                     uint32_t(WL_POINTER_BUTTON_STATE_PRESSED));
    wl_proxy_marshal(pointer, kFrame);
    wl_display_roundtrip(display);
    wl_proxy_marshal(pointer, kButton, Now(), uint32_t(BTN_LEFT),
                     uint32_t(WL_POINTER_BUTTON_STATE_RELEASED));
    wl_proxy_marshal(pointer, kFrame);
    wl_display_roundtrip(display);
    std::printf("ok\n");
    std::fflush(stdout);
  }
  wl_proxy_marshal(pointer, kDestroy);
  wl_proxy_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
