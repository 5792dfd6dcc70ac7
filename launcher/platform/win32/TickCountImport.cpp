// The thread runtime that the compiler links into every binary calls GetTickCount64, which
// Windows XP lacks: an import of it alone would stop the binary from loading there. This file
// fills the runtime's import slot itself, so the import table names no GetTickCount64; the call
// goes to the system's function where there is one, and to a 64-bit count made from
// GetTickCount where there is not.
#include <windows.h>

#include <atomic>
#include <cstdint>

namespace {

using TickCount64Function = ULONGLONG WINAPI();

// Plain atomics without dynamic initialisation: the runtime may call before any constructor ran,
// and a guarded static would itself wait on the thread runtime.
std::atomic<TickCount64Function*> systemFunction{nullptr};
std::atomic<bool> lookedUp{false};
std::atomic<std::uint64_t> lastCount{0};

std::uint64_t CountFromTickCount() {
  // GetTickCount wraps after 49.7 days: the high half counts the wraps seen since the last call.
  std::uint64_t previous = lastCount.load();
  for (;;) {
    std::uint64_t next = (previous & ~std::uint64_t{0xFFFFFFFF}) | GetTickCount();
    if (next < previous) next += std::uint64_t{1} << 32;
    if (lastCount.compare_exchange_weak(previous, next)) return next;
  }
}

ULONGLONG WINAPI TickCount64() {
  if (!lookedUp.load(std::memory_order_acquire)) {
    if (const HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
      systemFunction.store(reinterpret_cast<TickCount64Function*>(
          reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetTickCount64"))));
    }
    lookedUp.store(true, std::memory_order_release);
  }
  if (TickCount64Function* f = systemFunction.load()) return f();
  return CountFromTickCount();
}

}  // namespace

// The import slot under the name the runtime's code refers to.
#if defined(_WIN64)
extern "C" TickCount64Function* const tickCount64Slot __asm__("__imp_GetTickCount64");
#else
extern "C" TickCount64Function* const tickCount64Slot __asm__("__imp__GetTickCount64@0");
#endif
extern "C" TickCount64Function* const tickCount64Slot = &TickCount64;
