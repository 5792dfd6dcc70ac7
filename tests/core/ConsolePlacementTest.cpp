/*
 * Checks on which monitor the console appears, where it lands there, and how a place out of sight
 * is brought back. Constant monitor layouts and a pointer or active window rectangle go into the
 * placement functions, and the resulting rectangle, rescue flag and stored place are compared. In
 * primary mode the stored place is a screen coordinate; in the other modes it counts from the
 * corner of the chosen monitor's work area. Placing and storing must therefore be exact inverses,
 * which one test checks by a round trip.
 */
#include "console/ConsolePlacement.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

// Monitors in virtual-screen coordinates, the primary's top-left corner at 0,0.
MonitorArea Monitor(ScreenEdges bounds, int taskbar = 0, bool primary = false) {
  // The taskbar is taken off the bottom only: 1080 with a taskbar of 40 leaves a work area ending
  // at 1040. Without one, work area and bounds are equal.
  return {bounds, {bounds.left, bounds.top, bounds.right, bounds.bottom - taskbar}, primary};
}

// The layouts the rules must serve.
const std::vector<MonitorArea> kSingle = {Monitor({0, 0, 1024, 768}, 30, true)};
// A large primary with a taskbar and a smaller monitor to its right.
const std::vector<MonitorArea> kSideBySide = {Monitor({0, 0, 1920, 1080}, 40, true),
                                              Monitor({1920, 0, 3200, 1024})};
// A monitor above the primary, listed first.
const std::vector<MonitorArea> kStacked = {Monitor({0, -1024, 1280, 0}),
                                           Monitor({0, 0, 1024, 768}, 30, true)};
// A monitor left of the primary.
const std::vector<MonitorArea> kLeft = {Monitor({-1280, 0, 0, 1024}),
                                        Monitor({0, 0, 1920, 1080}, 40, true)};
// The side-by-side desk after its right monitor was unplugged.
const std::vector<MonitorArea> kRemoved = {Monitor({0, 0, 1920, 1080}, 40, true)};
// A shorter monitor right of the primary: below it lies a corner no monitor shows.
const std::vector<MonitorArea> kCorner = {Monitor({0, 0, 1920, 1080}, 40, true),
                                          Monitor({1920, 0, 2944, 768})};

// The text is read as an ini file; empty text gives the defaults the cases below count on: half
// the width, 19 high, a border of 1, centred both ways.
TSettingsShow Show(std::string_view file = {}) {
  TSettings settings;
  settings.LoadFrom(IniFile(file), true);
  return settings.Show;
}

// A console 300 x 19 pixels at a stored place.
TSettingsShow StoredAt(int x, int y) {
  TSettingsShow show = Show();
  // Centring must be off on both axes, or the stored coordinates would not be used.
  show.CenterScreenX = show.CenterScreenY = false;
  // With percent on, 300 would be read as a percentage of the monitor's width.
  show.ConsoleWidthPercent = false;
  show.ConsoleWidth = 300;
  show.ConsoleX = x;
  show.ConsoleY = y;
  return show;
}

ShowContext Context(const std::vector<MonitorArea>& monitors, ScreenPoint pointer = {10, 10},
                    std::optional<ScreenEdges> active = std::nullopt) {
  // Leaving out the active rectangle means that no window is active.
  return {monitors, pointer, active};
}

TEST(ConsolePlacement, TheSettingPicksTheMonitor) {
  EXPECT_EQ(ConsoleMonitorOf(0), ConsoleMonitor::Primary);
  EXPECT_EQ(ConsoleMonitorOf(1), ConsoleMonitor::Pointer);
  EXPECT_EQ(ConsoleMonitorOf(2), ConsoleMonitor::ActiveWindow);
  // Numbers outside 0 to 2 select the primary, so an odd value in the ini still gives a usable
  // monitor.
  EXPECT_EQ(ConsoleMonitorOf(3), ConsoleMonitor::Primary);
  EXPECT_EQ(ConsoleMonitorOf(-1), ConsoleMonitor::Primary);

  using M = ConsoleMonitor;
  struct Case {
    const char* what;
    const std::vector<MonitorArea>* layout;
    M mode;
    ScreenPoint pointer;
    std::optional<ScreenEdges> active;
    // The index into the layout's list, which is not always 0 for the primary: kStacked and kLeft
    // list it second.
    std::size_t expected;
  };
  // Left edges belong to a monitor and right edges do not, so x 0 is on the primary of kLeft and
  // -1 on its neighbour. A point on no monitor goes to the nearest: 2000,1000 is about 80 pixels
  // right of the primary but over 230 below the shorter monitor. An active window goes where more
  // of it lies: from 1800 to 2100 it has 120 columns on the primary and 180 on the right monitor.
  // It also outranks the pointer, which is consulted only without such a window.
  const Case cases[] = {
      {"primary, listed second", &kStacked, M::Primary, {10, -10}, {}, 1},
      {"pointer on the right monitor", &kSideBySide, M::Pointer, {2500, 500}, {}, 1},
      {"pointer on the primary", &kSideBySide, M::Pointer, {100, 100}, {}, 0},
      {"pointer on the left edge of the primary", &kLeft, M::Pointer, {0, 500}, {}, 1},
      {"pointer on the monitor left of it", &kLeft, M::Pointer, {-1, 500}, {}, 0},
      {"pointer on the monitor above", &kStacked, M::Pointer, {640, -500}, {}, 0},
      {"pointer in the corner no monitor shows", &kCorner, M::Pointer, {2000, 1000}, {}, 0},
      {"pointer right of the corner", &kCorner, M::Pointer, {2900, 800}, {}, 1},
      {"active window on the right monitor",
       &kSideBySide,
       M::ActiveWindow,
       {100, 100},
       ScreenEdges{2000, 100, 2600, 500},
       1},
      {"active window mostly on the right monitor",
       &kSideBySide,
       M::ActiveWindow,
       {100, 100},
       ScreenEdges{1800, 0, 2100, 400},
       1},
      {"active window mostly on the primary",
       &kSideBySide,
       M::ActiveWindow,
       {2500, 100},
       ScreenEdges{1700, 0, 2000, 400},
       0},
      {"active window on the monitor left of it",
       &kLeft,
       M::ActiveWindow,
       {100, 100},
       ScreenEdges{-900, 200, -100, 700},
       0},
      {"no active window: the pointer tells", &kSideBySide, M::ActiveWindow, {2500, 100}, {}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseConsoleMonitor(c.mode, Context(*c.layout, c.pointer, c.active)), c.expected)
        << c.what;
  }
}

TEST(ConsolePlacement, SizeAndPlaceWithinTheChosenMonitor) {
  using M = ConsoleMonitor;
  struct Case {
    const char* what;
    const std::vector<MonitorArea>* layout;
    TSettingsShow show;
    M mode;
    ScreenPoint pointer;
    ConsoleGeometry expected;
    // The place to keep in the settings: equal to the geometry's corner in primary mode, relative
    // to the work area's corner in the others.
    ScreenPoint stored;
  };
  // Primary mode centres on the full screen, 1080/2 - 19/2 = 531, while pointer mode on the same
  // monitor uses the work area, 1040/2 - 9 = 511. Percent widths follow the chosen monitor: half
  // of 1280 is 640, so the left edge is 1920 + 640 - 320 = 2240 and the stored x is 320. Monitors
  // at negative coordinates work alike: 401 pixels wide on kLeft gives -1280 + 640 - 200 = -840.
  const Case cases[] = {
      // The primary as always: half the screen's width, centred on the screen, taskbar or not.
      {"primary, centred",
       &kSideBySide,
       Show(),
       M::Primary,
       {2500, 500},
       {480, 531, 960, 19, 1},
       {480, 531}},
      {"primary of one monitor",
       &kSingle,
       Show(),
       M::Primary,
       {5, 5},
       {256, 375, 512, 19, 1},
       {256, 375}},
      {"primary, stored place",
       &kSideBySide,
       StoredAt(100, 50),
       M::Primary,
       {2500, 500},
       {100, 50, 300, 19, 1},
       {100, 50}},
      {"primary, stored place on the monitor left of it",
       &kLeft,
       StoredAt(-1000, 400),
       M::Primary,
       {5, 5},
       {-1000, 400, 300, 19, 1},
       {-1000, 400}},
      {"primary, stored across two monitors",
       &kLeft,
       StoredAt(-150, 400),
       M::Primary,
       {5, 5},
       {-150, 400, 300, 19, 1},
       {-150, 400}},
      // Elsewhere within the chosen monitor's work area, the stored place counting from its corner.
      {"pointer's monitor, centred",
       &kSideBySide,
       Show(),
       M::Pointer,
       {2500, 500},
       {2240, 503, 640, 19, 1},
       {320, 503}},
      {"pointer on the primary: its work area",
       &kSideBySide,
       Show(),
       M::Pointer,
       {100, 100},
       {480, 511, 960, 19, 1},
       {480, 511}},
      {"pointer's monitor, stored place",
       &kSideBySide,
       StoredAt(100, 50),
       M::Pointer,
       {2500, 500},
       {2020, 50, 300, 19, 1},
       {100, 50}},
      {"monitor above the primary",
       &kStacked,
       Show(),
       M::Pointer,
       {640, -500},
       {320, -521, 640, 19, 1},
       {320, 503}},
      {"monitor above, stored place",
       &kStacked,
       StoredAt(100, 50),
       M::Pointer,
       {640, -500},
       {100, -974, 300, 19, 1},
       {100, 50}},
      {"monitor left of the primary",
       &kLeft,
       Show(),
       M::Pointer,
       {-5, 10},
       {-960, 503, 640, 19, 1},
       {320, 503}},
      {"width in pixels, height, frame",
       &kLeft,
       Show("[Show]\nConsoleWidthPercent=0\n"
            "ConsoleWidth=401\nConsoleHeight=31\n"
            "BorderSize=3"),
       M::Pointer,
       {-5, 10},
       {-840, 497, 401, 31, 3},
       {440, 497}},
  };
  for (const Case& c : cases) {
    const ConsolePlace p = PlaceConsoleOnMonitor(c.show, c.mode, Context(*c.layout, c.pointer));
    EXPECT_EQ(p.geometry.left, c.expected.left) << c.what;
    EXPECT_EQ(p.geometry.top, c.expected.top) << c.what;
    EXPECT_EQ(p.geometry.width, c.expected.width) << c.what;
    EXPECT_EQ(p.geometry.height, c.expected.height) << c.what;
    EXPECT_EQ(p.geometry.border, c.expected.border) << c.what;
    // None of these places is out of sight, even those on a neighbouring monitor or across two, so
    // nothing may be moved.
    EXPECT_FALSE(p.rescued) << c.what;
    EXPECT_EQ(p.stored.x, c.stored.x) << c.what;
    EXPECT_EQ(p.stored.y, c.stored.y) << c.what;
  }
}

TEST(ConsolePlacement, APlaceOutOfSightIsShownInsideTheNearestMonitor) {
  using M = ConsoleMonitor;
  struct Case {
    const char* what;
    const std::vector<MonitorArea>* layout;
    TSettingsShow show;
    M mode;
    ScreenPoint pointer;
    bool rescued;
    ScreenPoint at;
  };
  // A console stays while at least half of it shows: at x 874 it shows 150 of 300 columns, at 875
  // only 149. Rows count against the work area, whose bottom is 738: y 728 leaves 10 of 19 rows,
  // 729 only 9. A rescue moves it just far enough to fit, as in 1024 - 300 = 724. In the corner of
  // kCorner the primary is nearer, with a gap of 80 against 132 to the shorter monitor. A console
  // too tall to fit keeps its top edge, not its bottom, inside.
  const Case cases[] = {
      // One 1024x768 monitor with a 30-pixel taskbar, a console 300 x 19.
      {"far right and below", &kSingle, StoredAt(5000, 3000), M::Primary, {5, 5}, true, {724, 719}},
      {"far left", &kSingle, StoredAt(-4000, 200), M::Primary, {5, 5}, true, {0, 200}},
      {"far above", &kSingle, StoredAt(300, -2000), M::Primary, {5, 5}, true, {300, 0}},
      {"half out at the right stays",
       &kSingle,
       StoredAt(874, 200),
       M::Primary,
       {5, 5},
       false,
       {874, 200}},
      {"more than half out at the right",
       &kSingle,
       StoredAt(875, 200),
       M::Primary,
       {5, 5},
       true,
       {724, 200}},
      {"on the taskbar, ten rows above it stay",
       &kSingle,
       StoredAt(100, 728),
       M::Primary,
       {5, 5},
       false,
       {100, 728}},
      {"on the taskbar, nine rows above it",
       &kSingle,
       StoredAt(100, 729),
       M::Primary,
       {5, 5},
       true,
       {100, 719}},
      {"the monitor it was on is gone",
       &kRemoved,
       StoredAt(2240, 300),
       M::Primary,
       {5, 5},
       true,
       {1620, 300}},
      {"in the corner no monitor shows",
       &kCorner,
       StoredAt(2000, 900),
       M::Primary,
       {5, 5},
       true,
       {1620, 900}},
      {"past the bottom of the shorter monitor",
       &kCorner,
       StoredAt(2500, 900),
       M::Primary,
       {5, 5},
       true,
       {2500, 749}},
      // On a chosen monitor the console belongs on that one, even where another would show it.
      {"stored for a wider monitor",
       &kLeft,
       StoredAt(1500, 10),
       M::Pointer,
       {-5, 10},
       true,
       {-300, 10}},
      {"stored below a shorter monitor",
       &kSideBySide,
       StoredAt(100, 1050),
       M::Pointer,
       {2500, 500},
       true,
       {2020, 1005}},
      {"taller than the monitor: its top stays in sight",
       &kSingle,
       Show("[Show]\nConsoleHeight=900\nCenterScreenY=0\nConsoleY=-500"),
       M::Primary,
       {5, 5},
       true,
       {256, 0}},
  };
  for (const Case& c : cases) {
    const ConsolePlace p = PlaceConsoleOnMonitor(c.show, c.mode, Context(*c.layout, c.pointer));
    EXPECT_EQ(p.rescued, c.rescued) << c.what;
    EXPECT_EQ(p.geometry.left, c.at.x) << c.what;
    EXPECT_EQ(p.geometry.top, c.at.y) << c.what;
    // The stored place is the user's own until the console is moved.
    if (!c.show.CenterScreenX) {
      EXPECT_EQ(p.stored.x, c.show.ConsoleX) << c.what;
    }
    if (!c.show.CenterScreenY) {
      EXPECT_EQ(p.stored.y, c.show.ConsoleY) << c.what;
    }
  }
}

TEST(ConsolePlacement, HandEditedPlacesFarOutComeBack) {
  // The two ends of the int range must not wrap round when the monitor's corner is added. The
  // lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  const ConsolePlace p = PlaceConsoleOnMonitor(StoredAt(2147483647, -2147483647 - 1),
                                               ConsoleMonitor::Pointer, Context(kLeft, {-5, 5}));
  EXPECT_TRUE(p.rescued);
  // The right edge ends at the monitor's right edge, 0 - 300, and the top at 0.
  EXPECT_EQ(p.geometry.left, -300);
  EXPECT_EQ(p.geometry.top, 0);
}

TEST(ConsolePlacement, KeepInSightJudgesWhatEveryMonitorShows) {
  struct Case {
    const char* what;
    const std::vector<MonitorArea>* layout;
    ScreenEdges rect;
    // Empty means that the rectangle may stay where it is.
    std::optional<ScreenPoint> to;
  };
  // The visible parts are judged over the whole desk, so a rectangle across two monitors stays.
  // Above the primary, a rectangle from 1180 to 1380 shows 100 of its 200 columns and stays; one
  // pixel further right it shows 99 and moves to 1280 - 200 = 1080, its y unchanged.
  const Case cases[] = {
      {"across two monitors", &kLeft, {-150, 400, 150, 419}, std::nullopt},
      {"half on the monitor above", &kStacked, {1180, -100, 1380, 0}, std::nullopt},
      {"mostly right of the monitor above",
       &kStacked,
       {1181, -100, 1381, 0},
       ScreenPoint{1080, -100}},
      {"the corner no monitor shows", &kCorner, {2000, 900, 2300, 919}, ScreenPoint{1620, 900}},
      {"a monitor unplugged", &kRemoved, {2000, 100, 2300, 119}, ScreenPoint{1620, 100}},
  };
  for (const Case& c : cases) {
    const auto to = KeepInSight(c.rect, *c.layout);
    // This stops the test on a mismatch, so below it both values are present or both absent and
    // c.to can be read safely.
    ASSERT_EQ(to.has_value(), c.to.has_value()) << c.what;
    if (to) {
      EXPECT_EQ(to->x, c.to->x) << c.what;
      EXPECT_EQ(to->y, c.to->y) << c.what;
    }
  }
}

TEST(ConsolePlacement, AMovedConsoleStoresItsPlaceOnTheMonitorItIsOn) {
  using M = ConsoleMonitor;
  // On the primary as screen coordinates, which may be negative.
  ScreenPoint p = StoredConsolePosition(M::Primary, {-1000, 400, -700, 419}, kLeft);
  EXPECT_EQ(p.x, -1000);
  EXPECT_EQ(p.y, 400);
  // Otherwise from the corner of the work area it is on now.
  p = StoredConsolePosition(M::Pointer, {-1000, 400, -700, 419}, kLeft);
  // -1000 - (-1280) = 280. The monitor is found from the rectangle itself, since no pointer is
  // passed in.
  EXPECT_EQ(p.x, 280);
  EXPECT_EQ(p.y, 400);
  p = StoredConsolePosition(M::ActiveWindow, {2100, 100, 2400, 119}, kSideBySide);
  EXPECT_EQ(p.x, 180);
  EXPECT_EQ(p.y, 100);
  p = StoredConsolePosition(M::Pointer, {100, -974, 400, -955}, kStacked);
  EXPECT_EQ(p.x, 100);
  // -974 - (-1024) = 50: the offset is positive even above the primary.
  EXPECT_EQ(p.y, 50);
  // Moved there, it comes back there on that monitor.
  const ConsolePlace back =
      PlaceConsoleOnMonitor(StoredAt(280, 400), M::Pointer, Context(kLeft, {-5, 5}));
  // The stored 280 becomes -1280 + 280 = -1000 again. An error in either direction would make the
  // console drift each time it is moved and shown.
  EXPECT_EQ(back.geometry.left, -1000);
  EXPECT_EQ(back.geometry.top, 400);
}

TEST(ConsolePlacement, MoveModeSnapsToTheEdgesOfItsMonitor) {
  const MonitorArea& left = kLeft[0];
  ScreenPoint p = SnapToEdges({-1275, 3}, 300, 19, left.work, left.bounds);
  // -1275 is 5 pixels from the monitor's left edge at -1280, and 3 is within reach of its top.
  EXPECT_EQ(p.x, -1280);
  EXPECT_EQ(p.y, 0);
  p = SnapToEdges({-303, 1000}, 300, 19, left.work, left.bounds);
  // The right edge, -303 + 300 = -3, is pulled to 0, the border with the primary, so an edge
  // shared by two monitors attracts too. The bottom, 1019, is pulled to 1024.
  EXPECT_EQ(p.x, -300);
  EXPECT_EQ(p.y, 1005);
  // Above the primary: its bottom edge is the primary's top.
  const MonitorArea& above = kStacked[0];
  p = SnapToEdges({500, -22}, 300, 19, above.work, above.bounds);
  // The bottom edge, -22 + 19 = -3, snaps to 0.
  EXPECT_EQ(p.y, -19);
}

}  // namespace
}  // namespace kvx
