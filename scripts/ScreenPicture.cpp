/*
 * Captures the screen into a DIB section and stores its memory as a BMP file. SaveScreenPicture
 * builds a ScreenBitmap, then checks, copies and saves in that order; the first failing step ends
 * the chain with false, and the destructor releases the GDI objects. Save hands headers and pixels
 * to WriteFileReplacing, which goes through a temporary file.
 */
#include "ScreenPicture.h"

#include <windows.h>

#include "PellamixRules.h"

namespace pellamix {
namespace {

// A short write counts as failure; size 0 succeeds without calling WriteFile.
bool WriteAll(HANDLE file, const void* data, DWORD size) {
  DWORD written = 0;
  return size == 0 || (WriteFile(file, data, size, &written, nullptr) && written == size);
}

// The screen drawing context and a 32-bit DIB section as large as the screen, released together.
class ScreenBitmap {
 public:
  ScreenBitmap() {
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
    screen_ = GetDC(nullptr);
    if (screen_ == nullptr || width_ <= 0 || height_ <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = height_;  // bottom-up, the row order of the BMP file
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(screen_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    memory_ = CreateCompatibleDC(screen_);
    // old_ stays null unless both objects exist and the selection worked, so Ready can test it for
    // the whole setup.
    if (bitmap_ != nullptr && memory_ != nullptr) old_ = SelectObject(memory_, bitmap_);
  }
  ~ScreenBitmap() {
    // A bitmap cannot be deleted while selected into a context, so the former one goes back first.
    if (old_ != nullptr) SelectObject(memory_, old_);
    if (memory_ != nullptr) DeleteDC(memory_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (screen_ != nullptr) ReleaseDC(nullptr, screen_);
  }
  ScreenBitmap(const ScreenBitmap&) = delete;
  ScreenBitmap& operator=(const ScreenBitmap&) = delete;

  bool Ready() const { return old_ != nullptr && bits_ != nullptr; }

  // The clip box of the screen context is the source; it is stretched only when its size differs
  // from the bitmap's (the metrics can lag behind a mode change).
  bool CopyScreen() {
    RECT clip{};
    if (GetClipBox(screen_, &clip) == ERROR) return false;
    const int w = clip.right - clip.left;
    const int h = clip.bottom - clip.top;
    const BOOL ok =
        (w == width_ && h == height_)
            ? BitBlt(memory_, 0, 0, width_, height_, screen_, clip.left, clip.top, SRCCOPY)
            : StretchBlt(memory_, 0, 0, width_, height_, screen_, clip.left, clip.top, w, h,
                         SRCCOPY);
    // GDI may batch drawing calls; the flush completes the copy before Save reads bits_ directly.
    GdiFlush();
    return ok != FALSE;
  }

  bool Save(const std::string& fileName) const {
    const std::string headers = BmpHeaders(width_, height_);
    if (headers.empty()) return false;
    // BmpHeaders has refused sizes beyond 32 bits, so this cannot wrap: 1920 x 1080 gives 8294400.
    const DWORD pixelBytes = static_cast<DWORD>(width_) * static_cast<DWORD>(height_) * 4;
    return WriteFileReplacing(fileName, headers.data(), static_cast<DWORD>(headers.size()), bits_,
                              pixelBytes);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  HDC screen_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

}  // namespace

bool WriteFileReplacing(const std::string& fileName, const void* head, unsigned long headSize,
                        const void* body, unsigned long bodySize) noexcept {
  try {
    // A rename gets past a read-only target under Wine, where a direct write would not: refuse.
    const DWORD attributes = GetFileAttributesA(fileName.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set; without the first test a target that does not
    // exist yet would be refused.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
      return false;
    }
    char temp[MAX_PATH];
    // Given 0 as the unique number, the call also creates the file, so each later failure has to
    // delete it.
    if (GetTempFileNameA(FolderOf(fileName).c_str(), "pmx", 0, temp) == 0) return false;
    HANDLE file =
        CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
      ok = WriteAll(file, head, headSize) && WriteAll(file, body, bodySize);
      // CloseHandle stands first so that it runs even after a failed write; the unshared handle
      // would block the move.
      ok = CloseHandle(file) && ok;
    }
    ok = ok &&
         MoveFileExA(temp, fileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(temp);
    return ok;
  } catch (...) {
    return false;
  }
}

bool SaveScreenPicture(const std::string& fileName) noexcept {
  try {
    ScreenBitmap bitmap;
    return bitmap.Ready() && bitmap.CopyScreen() && bitmap.Save(fileName);
  } catch (...) {
    return false;
  }
}

}  // namespace pellamix
