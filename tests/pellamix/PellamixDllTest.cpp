// Pellamix.dll loaded by full path and driven through its exports, against real windows, files
// and the screen.
#include <windows.h>
// windows.h leaves the media headers out under WIN32_LEAN_AND_MEAN.
#include <mmsystem.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Pellamix.h"
#include "PellamixRules.h"
#include "win32/StackCheck.h"
#include "win32/TempFolder.h"
#include "win32/TestProgramFolder.h"

namespace pellamix {
namespace {

using kvx::test::TempFolder;
using kvx::test::TestProgramFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Owns one load of the DLL. Function pointers taken from it are valid only while the object lives,
// since the destructor gives the module back. A failed load leaves module_ null and is not
// reported here; the fixture's SetUp stops the test in that case.
class Library {
 public:
  Library() : module_(LoadLibraryA((TestProgramFolder() + "Pellamix.dll").c_str())) {}
  ~Library() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  HMODULE module() const { return module_; }
  PellamixListFunction List() const {
    return PellamixFunction<PellamixListFunction>(GetProcAddress(module_, "GetScriptsList"));
  }
  PellamixScriptFunction Script(const char* name) const {
    return PellamixFunction<PellamixScriptFunction>(GetProcAddress(module_, name));
  }
  // The ASSERT leaves only this method, so after a missing export the calling test goes on with
  // its own checks. The script runs in the calling thread, which is why BoxCloser can find its
  // message boxes by that thread's id.
  void Run(const char* name, const char* argument) const {
    PellamixScriptFunction script = Script(name);
    ASSERT_NE(script, nullptr) << name;
    script(argument);
  }

 private:
  HMODULE module_;
};

// Reads this thread's messages until the condition holds; false only after `timeoutMs`, which
// only a broken run reaches.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000) {
  const DWORD start = GetTickCount();
  for (;;) {
    // The queue is emptied before the condition is asked, so the condition sees the state after
    // all waiting messages were handled. It is also asked before the time limit, so a change that
    // came during the last wait still counts.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (condition()) return true;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32 ms.
    if (GetTickCount() - start >= timeoutMs) return false;
    // A message wakes it at once; what the screen shows is asked again soon after.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// No message waiting for this thread: what the steps before caused has been handled.
bool NothingQueued() {
  // The high word holds the kinds of message in the queue now; the low word would hold those added
  // since the last query.
  return HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0;
}

// Whether the screen shows the colour at each point, as a picture taken now would.
bool ScreenShows(COLORREF colour, std::initializer_list<POINT> points) {
  HDC screen = GetDC(nullptr);
  // The screen's device context takes screen coordinates. A point outside the screen gives
  // CLR_INVALID, which equals no RGB colour, so it counts as not shown.
  const bool shown = std::all_of(points.begin(), points.end(),
                                 [&](POINT p) { return GetPixel(screen, p.x, p.y) == colour; });
  ReleaseDC(nullptr, screen);
  return shown;
}

// A window filled with one colour, destroyed with the object.
class TestWindow {
 public:
  TestWindow(const char* title, COLORREF colour, RECT place, DWORD style, HWND owner = nullptr) {
    // The class is registered by the first window made and shared by the later ones, as a second
    // registration under the same name would fail.
    static const ATOM windowClass = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "PellamixTestWindow";
      wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
      return RegisterClassA(&wc);
    }();
    (void)windowClass;
    // Windows without an owner are topmost, so that ordinary windows do not cover the points the
    // tests look at. An owned window needs no such style, since the system keeps it above its
    // owner.
    window_ =
        CreateWindowExA(owner == nullptr ? WS_EX_TOPMOST : 0, "PellamixTestWindow", title, style,
                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                        owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The colour can be stored only once the window exists, so an erase during creation would have
    // used 0, which is black. Invalidating with erase and updating at once paints the window again
    // in its own colour.
    SetWindowLongPtrA(window_, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
  }
  ~TestWindow() { DestroyWindow(window_); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND get() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    // The message carries the device context in w. Returning 1 tells the system that the
    // background is done; otherwise it would be marked as still to be erased.
    if (message == WM_ERASEBKGND) {
      RECT area;
      GetClientRect(window, &area);
      HBRUSH brush =
          CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(window, GWLP_USERDATA)));
      FillRect(reinterpret_cast<HDC>(w), &area, brush);
      DeleteObject(brush);
      return 1;
    }
    return DefWindowProcA(window, message, w, l);
  }
  HWND window_;
};

constexpr DWORD kPlainWindow = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

// Closes the message boxes that the given thread shows and records their texts.
class BoxCloser {
 public:
  // A message box holds the thread that opened it until it is closed, so the watching needs a
  // thread of its own. It starts with the object, before the script under test is called.
  explicit BoxCloser(DWORD thread) : thread_(thread), worker_([this] { Watch(); }) {}
  ~BoxCloser() { Stop(); }
  BoxCloser(const BoxCloser&) = delete;
  BoxCloser& operator=(const BoxCloser&) = delete;

  // May be called more than once, as the destructor calls it again. After the join nothing more is
  // added, so tests stop the closer before they judge boxes(). A box is recorded before it is
  // closed, and the script returns only after that, so stopping after the call loses none.
  void Stop() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
  }
  struct Box {
    std::string text;
    bool owned;
  };
  std::vector<Box> boxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }

 private:
  void Watch() {
    while (!stop_) {
      EnumThreadWindows(thread_, Found, reinterpret_cast<LPARAM>(this));
      Sleep(20);
    }
  }
  static BOOL CALLBACK Found(HWND window, LPARAM self) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    // "#32770" is the system's class for dialogs, message boxes among them. A box that is not
    // visible yet is passed over and found on a later round, 20 ms on.
    if (std::strcmp(name, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    auto* closer = reinterpret_cast<BoxCloser*>(self);
    std::string text;
    EnumChildWindows(window, StaticText, reinterpret_cast<LPARAM>(&text));
    {
      // The lock ends before the SendMessage below, which waits for the watched thread. If that
      // thread were inside boxes() waiting for the same lock, neither could go on.
      std::lock_guard<std::mutex> lock(closer->mutex_);
      closer->boxes_.push_back({text, GetWindow(window, GW_OWNER) != nullptr});
    }
    // Acts as a press of OK. Because it is sent and not posted, the worker goes on only after the
    // box has handled it.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
  }
  static BOOL CALLBACK StaticText(HWND child, LPARAM text) {
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    char buffer[256] = "";
    GetWindowTextA(child, buffer, sizeof buffer);
    // Only static controls count, so button captions stay out of the text, and so does a static
    // control without text. Several texts would be joined without a separator, and each is cut at
    // 255 characters by the buffer.
    if (_stricmp(name, "Static") == 0 && buffer[0] != '\0') {
      *reinterpret_cast<std::string*>(text) += buffer;
    }
    return TRUE;
  }

  DWORD thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Box> boxes_;
  // Declared last because the thread starts as soon as it is initialised and uses the members
  // above: stop_, mutex_ and boxes_ must exist by then.
  std::thread worker_;
};

// Holds a whole BMP file. The width and height start at 0 and are filled in by the test once it
// knows the header is there; At() needs both.
struct Picture {
  std::string bytes;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Reads four bytes with the lowest first, so 36 00 00 00 gives 54. The cast keeps bytes of 0x80
  // and above from turning negative. The range is not checked: at + 4 must not exceed the size.
  std::uint32_t U32(std::size_t at) const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  }
  // The colour at a screen point, from the bottom-up 32-bit rows.
  COLORREF At(int x, int y) const {
    // The pixels follow 14 + 40 bytes of headers, and four bytes per pixel leave no padding
    // between rows. On a 1920 by 1080 screen the point (101, 121) lies in stored row 958, so at is
    // 54 + (958 * 1920 + 101) * 4 = 7357898. Each pixel is stored as blue, green, red.
    const std::size_t at = 54 + (std::size_t(height - 1 - y) * std::size_t(width) + x) * 4;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    return RGB(byte(2), byte(1), byte(0));
  }
};

// Each test gets its own load of the DLL and its own folder. The assertion in SetUp is fatal, so
// no test body runs without the module.
class PellamixDll : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(library.module(), nullptr); }
  Library library;
  TempFolder dir;
};

TEST_F(PellamixDll, ScriptListStaysTheSameAndNamesTheExportsAtTheirOrdinals) {
  const PellamixListFunction list = library.List();
  ASSERT_NE(list, nullptr);
  const char* first = list();
  const std::string text = first;
  EXPECT_EQ(text,
            "SnapShot|ChangeDisplayResolution|SetVolumeLevel|MinimizeWindow|MaximizeWindow|"
            "MinimizeAllWindows|EjectCDTray|CloseCDTray|RunScreenSaver");
  for (int i = 0; i < 3; ++i) {
    // Two pointers are compared here, so the list must stay at one address; the next line compares
    // the text, so it must not change there either.
    EXPECT_EQ(list(), first);
    EXPECT_EQ(list(), text);
  }
  const struct {
    const char* name;
    WORD ordinal;
  } exports[] = {
      {"GetScriptsList", 10}, {"SnapShot", 9},           {"ChangeDisplayResolution", 8},
      {"SetVolumeLevel", 7},  {"MinimizeAllWindows", 6}, {"MinimizeWindow", 5},
      {"MaximizeWindow", 4},  {"EjectCDTray", 3},        {"CloseCDTray", 2},
      {"RunScreenSaver", 1},
  };
  for (const auto& e : exports) {
    FARPROC byName = GetProcAddress(library.module(), e.name);
    EXPECT_NE(byName, nullptr) << e.name;
    EXPECT_EQ(GetProcAddress(library.module(), MAKEINTRESOURCEA(e.ordinal)), byName) << e.name;
  }
  // The exports take ordinals 1 to 10, and nothing follows them.
  EXPECT_EQ(GetProcAddress(library.module(), MAKEINTRESOURCEA(11)), nullptr);
}

#if defined(__i386__)
// What a 32-bit host of any make relies on: each export found by its ordinal as by its name, and
// called as stdcall, taking its one argument (none for the list) off the stack itself.
TEST_F(PellamixDll, ExportsByOrdinalRemoveTheirArgumentThemselves) {
  // Turns a pointer into the 32-bit word that goes on the stack; null becomes 0. It loses nothing
  // because this test is built for 32-bit x86 only.
  const auto word = [](const char* text) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text));
  };
  const FARPROC list = GetProcAddress(library.module(), MAKEINTRESOURCEA(10));
  ASSERT_NE(list, nullptr);
  const kvx::test::StackCall listed =
      kvx::test::CallMeasuringStack(reinterpret_cast<const void*>(list), {});
  EXPECT_EQ(listed.moved, 0);
  EXPECT_EQ(listed.result, word(library.List()()));

  TestWindow window("Foreground", RGB(0, 0, 128), {50, 50, 250, 200}, kPlainWindow);
  SetForegroundWindow(window.get());
  PumpUntil([&] { return GetForegroundWindow() == window.get(); });
  ASSERT_EQ(GetForegroundWindow(), window.get());
  // The table below keeps a pointer into this string, so it must outlive the calls.
  const std::string picture = dir / "by ordinal.png";
  // The calls run in this order. MaximizeWindow comes before MinimizeWindow because both work on
  // the foreground window, and a minimised window gives that place up.
  const struct {
    WORD ordinal;
    const char* name;
    const char* argument;
  } calls[] = {
      {9, "SnapShot", picture.c_str()},
      {8, "ChangeDisplayResolution", "123,45,6"},  // no such mode: nothing changes
      {7, "SetVolumeLevel", "-5"},                 // negative: the volume stays
      {4, "MaximizeWindow", nullptr},
      {5, "MinimizeWindow", nullptr},
      {6, "MinimizeAllWindows", ""},
      {3, "EjectCDTray", "Q"},  // no drive there: nothing happens
      {2, "CloseCDTray", nullptr},
      {1, "RunScreenSaver", nullptr},
  };
  for (const auto& c : calls) {
    const FARPROC script = GetProcAddress(library.module(), MAKEINTRESOURCEA(c.ordinal));
    ASSERT_NE(script, nullptr) << c.name;
    EXPECT_EQ(script, GetProcAddress(library.module(), c.name)) << c.name;
    BoxCloser closer(GetCurrentThreadId());
    const kvx::test::StackCall made =
        kvx::test::CallMeasuringStack(reinterpret_cast<const void*>(script), {word(c.argument)});
    closer.Stop();
    EXPECT_EQ(made.moved, 0) << c.name;
    EXPECT_TRUE(closer.boxes().empty()) << c.name;
  }
  // The calls did their work: the picture is there, the window went up and down.
  EXPECT_EQ(dir.Read("by ordinal.bmp").substr(0, 2), "BM");
  EXPECT_TRUE(IsIconic(window.get()));
}
#endif

TEST_F(PellamixDll, SnapShotNamesThePictureAfterTheArgument) {
  // The folder name has a dot and the file name in it has none, so a search for the last dot in
  // the whole path would cut inside the folder: "shot.s\inner" must become "shot.s\inner.bmp", not
  // "shot.bmp".
  ASSERT_TRUE(CreateDirectoryA((dir / "shot.s").c_str(), nullptr));
  library.Run("SnapShot", (dir / "desk.png").c_str());
  library.Run("SnapShot", (dir / "plain").c_str());
  library.Run("SnapShot", (dir / "shot.s\\inner").c_str());
  std::set<std::string> names;
  for (const std::string& name : dir.List()) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"desk.bmp", "plain.bmp", "shot.s"}));
  EXPECT_EQ(dir.Read("shot.s\\inner.bmp").substr(0, 2), "BM");
  DeleteFileA((dir / "shot.s\\inner.bmp").c_str());
}

TEST_F(PellamixDll, SnapShotWithoutANameWritesTheLocalDateAndTimeUnderC) {
  // Takes the names of the pictures in the root of C:, so that a set from before the calls can be
  // told from one after. FindFirstFile already delivers the first name, hence the do loop; with no
  // match the set is empty.
  const auto pictures = [] {
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("C:\\*.bmp", &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.insert(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
  };
  const std::set<std::string> before = pictures();
  FILETIME start;
  GetSystemTimeAsFileTime(&start);
  library.Run("SnapShot", nullptr);
  library.Run("SnapShot", "");
  FILETIME end;
  GetSystemTimeAsFileTime(&end);

  // Every name the clock could have given between the start and the end, second by second.
  std::set<std::string> possible;
  ULARGE_INTEGER t{{start.dwLowDateTime, start.dwHighDateTime}};
  const ULARGE_INTEGER last{{end.dwLowDateTime, end.dwHighDateTime}};
  // File times count units of 100 ns, so 10000000 is one second. The steps keep the fraction of
  // the start, so the loop runs one second past the end: from 0.9 to 2.1 it visits 0.9, 1.9 and
  // 2.9, and without the extra second the names of second 2 would be missing.
  for (; t.QuadPart <= last.QuadPart + 10000000; t.QuadPart += 10000000) {
    const FILETIME utc{t.LowPart, t.HighPart};
    FILETIME local;
    SYSTEMTIME s;
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, &s);
    char name[32];
    // Day, month, hour, minute and second, two digits each: 5 March at 14:07:09 gives
    // "05.03_14.07.09.bmp".
    std::snprintf(name, sizeof name, "%02u.%02u_%02u.%02u.%02u.bmp", s.wDay, s.wMonth, s.wHour,
                  s.wMinute, s.wSecond);
    possible.insert(name);
  }
  std::vector<std::string> added;
  for (const std::string& name : pictures()) {
    if (before.count(name) == 0) added.push_back(name);
  }
  // Two calls half a second apart or more: one or two names.
  EXPECT_GE(added.size(), 1u);
  EXPECT_LE(added.size(), 2u);
  for (const std::string& name : added) {
    EXPECT_EQ(possible.count(name), 1u) << name;
    // Starts as two zero bytes, so a picture that cannot be opened fails the comparison with "BM"
    // below.
    std::string bytes(2, '\0');
    if (FILE* f = std::fopen(("C:\\" + name).c_str(), "rb")) {
      EXPECT_EQ(std::fread(bytes.data(), 1, 2, f), 2u);
      std::fclose(f);
    }
    EXPECT_EQ(bytes, "BM");
    DeleteFileA(("C:\\" + name).c_str());
  }
}

TEST_F(PellamixDll, SnapShotWritesTheScreenAsABmpFile) {
  // The three parts differ, so a picture with red and blue exchanged would not match.
  const COLORREF colour = RGB(0x1E, 0xB4, 0x5A);
  TestWindow window("Known colour", colour, {100, 120, 300, 260}, WS_POPUP | WS_VISIBLE);
  PumpUntil([&] { return ScreenShows(colour, {{101, 121}, {200, 190}, {298, 258}}); });
  library.Run("SnapShot", (dir / "screen").c_str());

  Picture p{dir.Read("screen.bmp")};
  // U32 does not check its range, so the test must stop here if the file is shorter than its
  // headers.
  ASSERT_GE(p.bytes.size(), 54u);
  p.width = static_cast<std::int32_t>(p.U32(18));
  p.height = static_cast<std::int32_t>(p.U32(22));
  EXPECT_EQ(p.bytes.substr(0, 2), "BM");
  EXPECT_EQ(p.U32(2), p.bytes.size());
  EXPECT_EQ(p.U32(10), 54u);
  EXPECT_EQ(p.U32(14), 40u);
  EXPECT_EQ(p.width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(p.height, GetSystemMetrics(SM_CYSCREEN));
  // Two 16-bit fields are read as one number: 1 in the low half and 32 in the high half,
  // 0x00200001.
  EXPECT_EQ(p.U32(26), 1u | (32u << 16));  // one plane, 32 bits per pixel
  EXPECT_EQ(p.U32(30), 0u);                // uncompressed
  // Fatal, because At() below indexes the pixels by width and height and would read past the end
  // of a shorter file.
  ASSERT_EQ(p.bytes.size(), 54u + std::size_t(p.width) * std::size_t(p.height) * 4);
  // The window covers x from 100 to 299 and y from 120 to 259. These three points lie inside it
  // and the two after them just outside opposite corners, so a picture that is shifted or upside
  // down is noticed.
  EXPECT_EQ(p.At(101, 121), colour);
  EXPECT_EQ(p.At(200, 190), colour);
  EXPECT_EQ(p.At(298, 258), colour);
  EXPECT_NE(p.At(99, 119), colour);
  EXPECT_NE(p.At(301, 261), colour);
}

TEST_F(PellamixDll, SnapShotHidesTheToviKaWindow) {
  TestWindow window("Tovi-Ka!", RGB(200, 0, 200), {400, 400, 600, 500}, WS_POPUP | WS_VISIBLE);
  PumpUntil([] { return ScreenShows(RGB(200, 0, 200), {{500, 450}}); });
  ASSERT_TRUE(IsWindowVisible(window.get()));
  library.Run("SnapShot", (dir / "hidden.bmp").c_str());
  EXPECT_FALSE(IsWindowVisible(window.get()));
  EXPECT_EQ(dir.Read("hidden.bmp").substr(0, 2), "BM");
  // A request to show the window again could still be waiting in the queue, so the messages are
  // handled before the second look.
  PumpUntil(NothingQueued);
  EXPECT_FALSE(IsWindowVisible(window.get()));  // and nothing shows it again
}

TEST_F(PellamixDll, APictureThatCannotBeWrittenLeavesNothingBehind) {
  library.Run("SnapShot", (dir / "no\\such\\folder\\x.png").c_str());
  EXPECT_THAT(dir.List(), IsEmpty());

  dir.Write("kept.bmp", "old");
  SetFileAttributesA((dir / "kept.bmp").c_str(), FILE_ATTRIBUTE_READONLY);
  library.Run("SnapShot", (dir / "kept.png").c_str());
  EXPECT_TRUE(dir.Read("kept.bmp") == "old");
  // The list must hold the old picture alone, so a partly written or temporary file left in the
  // folder would fail here too.
  EXPECT_THAT(dir.List(), ElementsAre("kept.bmp"));

  // A folder of the picture's name cannot be replaced either.
  ASSERT_TRUE(CreateDirectoryA((dir / "busy.bmp").c_str(), nullptr));
  library.Run("SnapShot", (dir / "busy").c_str());
  // The two entries are kept.bmp and the folder busy.bmp.
  EXPECT_EQ(dir.List().size(), 2u);
}

TEST_F(PellamixDll, MessageBoxesForMissingArguments) {
  const struct {
    const char* script;
    const char* argument;
    const char* message;  // null: no box
  } cases[] = {
      {"ChangeDisplayResolution", nullptr, "Define parmeters to set"},
      {"ChangeDisplayResolution", "", "Define parmeters to set"},
      {"SetVolumeLevel", nullptr, "No volume preset"},
      {"SetVolumeLevel", "", nullptr},                   // empty is not null: it reads as 0 percent
      {"ChangeDisplayResolution", "123,45,6", nullptr},  // no such mode: silent
      {"EjectCDTray", "Q", nullptr},                     // no such drive: silent
      {"CloseCDTray", nullptr, nullptr},
  };
  // The screen size is compared again after the last case, to show that the mode "123,45,6"
  // changed nothing.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  for (const auto& c : cases) {
    BoxCloser closer(GetCurrentThreadId());
    library.Run(c.script, c.argument);
    closer.Stop();
    const auto boxes = closer.boxes();
    const std::string label =
        std::string(c.script) + "(" + (c.argument ? c.argument : "null") + ")";
    if (c.message == nullptr) {
      // The message after << is built only when the check fails, so boxes[0] is read only when
      // there is a box.
      EXPECT_TRUE(boxes.empty()) << label << ": " << boxes[0].text;
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << label;
    EXPECT_EQ(boxes[0].text, c.message) << label;
    EXPECT_FALSE(boxes[0].owned) << label;
  }
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
}

TEST_F(PellamixDll, VolumeLevelsOfTheFirstWaveDevice) {
  // The wave functions accept a device number in place of an open handle; this is device 0.
  const auto device = reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(0));
  DWORD original = 0;
  if (waveOutGetNumDevs() == 0 || waveOutGetVolume(device, &original) != MMSYSERR_NOERROR) {
    GTEST_SKIP() << "no wave output device with a volume";
  }
  // The low word is the left channel and the high word the right. 50 percent of 0xFFFF is 32767.5,
  // cut to 0x7FFF, and 25 percent is 16383.75, cut to 0x3FFF. The order matters: "-5" must find
  // the level that "50" set. Values over 100 count as 100, and "25%" is read up to the sign.
  const struct {
    const char* argument;
    DWORD volume;
  } cases[] = {
      {"100", 0xFFFFFFFF},
      {"50", 0x7FFF7FFF},
      {"-5", 0x7FFF7FFF},  // negative: unchanged
      {"0", 0},
      {"250", 0xFFFFFFFF},
      {"", 0},
      {"25%", 0x3FFF3FFF},
  };
  for (const auto& c : cases) {
    library.Run("SetVolumeLevel", c.argument);
    DWORD volume = 1;
    ASSERT_EQ(waveOutGetVolume(device, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, c.volume) << c.argument;
  }
  waveOutSetVolume(device, original);
}

TEST_F(PellamixDll, MinimizeAndMaximizeTheForegroundWindowOrItsOwner) {
  {
    TestWindow plain("Plain", RGB(0, 0, 128), {50, 50, 250, 200}, kPlainWindow);
    SetForegroundWindow(plain.get());
    PumpUntil([&] { return GetForegroundWindow() == plain.get(); });
    // The scripts act on whatever window is in the foreground, and the system may refuse the
    // request above. Without this stop they would change a window of another program.
    ASSERT_EQ(GetForegroundWindow(), plain.get());
    library.Run("MaximizeWindow", nullptr);
    EXPECT_TRUE(IsZoomed(plain.get()));
    library.Run("MinimizeWindow", "ignored");
    EXPECT_TRUE(IsIconic(plain.get()));
  }
  for (const char* script : {"MinimizeWindow", "MaximizeWindow"}) {
    TestWindow owner("Owner", RGB(0, 128, 0), {50, 50, 450, 400}, kPlainWindow);
    // Declared after its owner, so it is destroyed first; destroying the owner first would take
    // the dialog with it.
    TestWindow dialog("Dialog", RGB(128, 0, 0), {100, 100, 300, 200},
                      WS_POPUP | WS_CAPTION | WS_VISIBLE, owner.get());
    SetForegroundWindow(dialog.get());
    PumpUntil([&] { return GetForegroundWindow() == dialog.get(); });
    ASSERT_EQ(GetForegroundWindow(), dialog.get());
    library.Run(script, nullptr);
    const bool minimise = std::strcmp(script, "MinimizeWindow") == 0;
    EXPECT_EQ(IsIconic(owner.get()) != FALSE, minimise) << script;
    EXPECT_EQ(IsZoomed(owner.get()) != FALSE, !minimise) << script;
    EXPECT_FALSE(IsIconic(dialog.get())) << script;
    EXPECT_FALSE(IsZoomed(dialog.get())) << script;
  }
}

TEST_F(PellamixDll, MinimizeAllWindowsPostsToShownTopLevelWindows) {
  TestWindow first("First", RGB(10, 10, 10), {10, 10, 200, 200}, kPlainWindow);
  TestWindow second("Second", RGB(20, 20, 20), {220, 10, 400, 200}, kPlainWindow);
  TestWindow hidden("Hidden", RGB(30, 30, 30), {10, 220, 200, 400}, WS_OVERLAPPEDWINDOW);
  TestWindow owned("Owned", RGB(40, 40, 40), {220, 220, 400, 400},
                   WS_POPUP | WS_CAPTION | WS_VISIBLE, first.get());
  // Messages from creating the windows are handled first, so that what happens later comes from
  // the script.
  PumpUntil(NothingQueued);
  library.Run("MinimizeAllWindows", nullptr);
  // Posted, not sent: nothing has happened until the messages are handled.
  EXPECT_FALSE(IsIconic(first.get()));
  // Waiting for an empty queue as well lets a message posted to the hidden or the owned window
  // take effect before the checks below.
  PumpUntil([&] { return IsIconic(first.get()) && IsIconic(second.get()) && NothingQueued(); });
  EXPECT_TRUE(IsIconic(first.get()));
  EXPECT_TRUE(IsIconic(second.get()));
  EXPECT_FALSE(IsIconic(hidden.get()));
  EXPECT_FALSE(IsWindowVisible(hidden.get()));
  EXPECT_FALSE(IsIconic(owned.get()));  // it has an owner: it goes with the owner
}

// Registers a driver for the "CDAudio" device type under one key of the local machine's media
// driver lists, and puts back what was there before.
class CdAudioDriver {
 public:
  // fallback: the value to put back when a run that stopped half-way left the stand-in behind;
  // empty to remove the value.
  CdAudioDriver(const char* key, const std::string& driver, const char* fallback) {
    DWORD created = 0;
    // Writing under the local machine's keys needs the rights for it. On failure key_ stays null
    // and ok_ false: SetUp then stops the test, and the destructor has nothing to put back.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key_, &created) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    // Remembered only when the key was not there before, so the destructor never removes a key
    // that it found.
    if (created == REG_CREATED_NEW_KEY) created_ = key;
    char value[MAX_PATH] = "";
    DWORD size = sizeof value - 1;
    if (RegQueryValueExA(key_, "CDAudio", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                         &size) == ERROR_SUCCESS) {
      // A registry string may be stored without its closing zero, so the length is limited by the
      // size that was read.
      original_.assign(value, strnlen(value, size));
    }
    if (original_ == driver) original_ = fallback;
    ok_ = Set(driver);
  }
  ~CdAudioDriver() {
    if (key_ == nullptr) return;
    // An empty original_ stands for no earlier value, so the value is deleted, not set to an empty
    // text. The key itself goes last, after its handle is closed.
    if (original_.empty()) {
      RegDeleteValueA(key_, "CDAudio");
    } else {
      Set(original_);
    }
    RegCloseKey(key_);
    if (!created_.empty()) RegDeleteKeyA(HKEY_LOCAL_MACHINE, created_.c_str());
  }
  CdAudioDriver(const CdAudioDriver&) = delete;
  CdAudioDriver& operator=(const CdAudioDriver&) = delete;
  bool ok() const { return ok_; }

 private:
  bool Set(const std::string& value) {
    // The size of a registry string includes its closing zero, hence the + 1.
    return RegSetValueExA(key_, "CDAudio", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
  }
  HKEY key_ = nullptr;
  std::string created_;
  std::string original_;
  bool ok_ = false;
};

// The tray scripts against a stand-in CD audio driver that writes down what it is asked.
class CdTray : public PellamixDll {
 protected:
  void SetUp() override {
    PellamixDll::SetUp();
    // Windows reads the "MCI32" list; Wine reads "MCI" first.
    ASSERT_TRUE(windowsList.ok());
    ASSERT_TRUE(wineList.ok());
    // The driver is loaded into this process, so it sees the variable set here. TearDown removes
    // it, after which the driver writes no log.
    SetEnvironmentVariableA("PELLAMIX_FAKE_CD_LOG", (dir / "cd.log").c_str());
  }
  void TearDown() override { SetEnvironmentVariableA("PELLAMIX_FAKE_CD_LOG", nullptr); }
  // Deletes the log after reading it, so each case sees its own commands only; the driver creates
  // the file again at its next line.
  std::string TakeLog() {
    const std::string log = dir.Read("cd.log");
    DeleteFileA((dir / "cd.log").c_str());
    return log;
  }
  // Must stay above the two registrations, whose initialisers use it. They are undone when the
  // fixture is destroyed, which also happens when SetUp stops half-way.
  const std::string fake = TestProgramFolder() + "pellamix_fake_cd.dll";
  CdAudioDriver windowsList{"Software\\Microsoft\\Windows NT\\CurrentVersion\\MCI32", fake,
                            "mcicda.dll"};
  CdAudioDriver wineList{"Software\\Microsoft\\Windows NT\\CurrentVersion\\MCI", fake, ""};
};

TEST_F(CdTray, OpensTheDeviceSetsTheDoorAndClosesIt) {
  const struct {
    const char* script;
    const char* argument;
    const char* log;
  } cases[] = {
      {"EjectCDTray", "E", "open E:\nset door open\nclose\n"},
      {"CloseCDTray", "E", "open E:\nset door closed\nclose\n"},
      {"EjectCDTray", "E:", "open E::\nset door open\nclose\n"},  // the bare letter is expected
      {"CloseCDTray", nullptr, "open :\nset door closed\nclose\n"},
      {"EjectCDTray", "Q", "open Q:\n"},  // the device does not open: nothing more is asked
  };
  for (const auto& c : cases) {
    BoxCloser closer(GetCurrentThreadId());
    library.Run(c.script, c.argument);
    closer.Stop();
    EXPECT_EQ(TakeLog(), c.log) << c.script << " " << (c.argument ? c.argument : "null");
    EXPECT_TRUE(closer.boxes().empty());
  }
}

// The console host, run as a user would.
class Host : public PellamixDll {
 protected:
  DWORD Run(const std::string& arguments, std::string& output) {
    // Makes the file handle inheritable. Together with the TRUE passed to CreateProcess it lets
    // the child write into the file.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // A file of its own for every run: under Wine the last run's child may still hold its file
    // for a moment after it has ended.
    const std::string name = "out" + std::to_string(++runs_) + ".txt";
    const std::string log = dir / name;
    HANDLE file = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      ADD_FAILURE() << "cannot create " << log << ": " << GetLastError();
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    // Both streams go to one file, so the output holds normal lines and error messages together.
    si.hStdOutput = file;
    si.hStdError = file;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // The program path is quoted because the folder may contain spaces. The line is a std::string
    // of its own because CreateProcess takes a buffer that it may write to.
    std::string line = "\"" + TestProgramFolder() + "pellamix-run.exe\" " + arguments;
    PROCESS_INFORMATION pi{};
    // This code stays when the host cannot be started, and no test expects it. A host still
    // running after 60 seconds gives STILL_ACTIVE, 259, which no test expects either.
    DWORD code = 999;
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                       &pi)) {
      WaitForSingleObject(pi.hProcess, 60000);
      GetExitCodeProcess(pi.hProcess, &code);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    } else {
      ADD_FAILURE() << "cannot start " << line << ": " << GetLastError();
    }
    CloseHandle(file);
    output = dir.Read(name);
    return code;
  }

 private:
  int runs_ = 0;
};

TEST_F(Host, ListsAndRunsScriptsByName) {
  std::string output;
  EXPECT_EQ(Run("", output), 0u);
  EXPECT_EQ(output,
            "SnapShot\r\nChangeDisplayResolution\r\nSetVolumeLevel\r\nMinimizeWindow\r\n"
            "MaximizeWindow\r\nMinimizeAllWindows\r\nEjectCDTray\r\nCloseCDTray\r\n"
            "RunScreenSaver\r\n");

  // The quotes keep the path with its space together as one argument; as the last case shows, a
  // third argument is refused with code 1.
  EXPECT_EQ(Run("SnapShot \"" + (dir / "by host.png") + "\"", output), 0u);
  EXPECT_EQ(dir.Read("by host.bmp").substr(0, 2), "BM");

  EXPECT_EQ(Run("Nothing x", output), 3u);
  EXPECT_NE(output.find("no script named Nothing"), std::string::npos) << output;
  // The name is an export of the DLL but does not stand in the list it returns, so finding an
  // export is not enough to run it.
  EXPECT_EQ(Run("GetScriptsList", output), 3u);  // not a script
  EXPECT_EQ(Run("snapshot", output), 3u);        // names are exact
  EXPECT_EQ(Run("a b c", output), 1u);
}

}  // namespace
}  // namespace pellamix
