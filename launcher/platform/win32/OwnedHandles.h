// Handles of the window system that free themselves: each font, brush or icon a window makes is
// held by one of these, which frees it when it is replaced or goes.
#pragma once

#include <windows.h>

#include <utility>

namespace kvx {

template <typename Handle, auto Free>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(Handle handle) : handle_(handle) {}
  ~OwnedHandle() { reset(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  // Takes `handle` and frees the one held before.
  void reset(Handle handle = nullptr) {
    if (handle_ && handle_ != handle) Free(handle_);
    handle_ = handle;
  }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  Handle handle_ = nullptr;
};

// A stock object freed so is left as it is: the system ignores the call.
using OwnedFont = OwnedHandle<HFONT, &DeleteObject>;
using OwnedBrush = OwnedHandle<HBRUSH, &DeleteObject>;
using OwnedIcon = OwnedHandle<HICON, &DestroyIcon>;

}  // namespace kvx
