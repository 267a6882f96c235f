// The picture drawn row by row as the console changes is the picture drawn
// whole, at every frame of whole sessions; and a frame redraws only the rows
// that changed.
#include "frontends/raster/incremental_raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_output.h"
#include "console/scripted_platform.h"
#include "program/program.h"

namespace savings {
namespace {

using Rows = IncrementalRaster::Rows;

// The scripted platform with the window's console output: written onto the
// text screen, as a front-end without a console stream of its own does.
class OnScreenOutputPlatform : public ScriptedPlatform {
 public:
  void WriteConsole(Console& console, std::string_view sjis) override {
    output_.Write(console.text(), sjis);
  }

 private:
  ConsoleOutput output_;
};

// The first row where the two pictures differ, or 0.
int FirstDifferentRow(const RasterPicture& a, const RasterPicture& b) {
  for (int y = 0; y < RasterPicture::kHeight; ++y) {
    for (int x = 0; x < RasterPicture::kWidth; ++x) {
      if (!(a.At(x, y) == b.At(x, y))) return y / kCellHeight + 1;
    }
  }
  return 0;
}

struct Session {
  const char* name;
  std::vector<Key> keys;
};

std::vector<Key> Keys(std::string_view bytes) {
  std::vector<Key> keys;
  for (char byte : bytes) keys.push_back(Key::Byte(static_cast<std::uint8_t>(byte)));
  return keys;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Key> Special(SpecialKey key) { return {Key::Special(key)}; }

TEST(IncrementalRasterTest, EveryFrameOfASessionIsThePictureDrawnWhole) {
  const Session sessions[] = {
      {"each period and quantity, back to the menu",
       Keys("111000\r5\r10\r 121000\r10\r2000\r 2350\r10\r2000\r 34100\r5\r3000\r \x08")},
      {"entry editing with the cursor keys and insert",
       Keys("1112345") + Special(SpecialKey::kLeft) + Special(SpecialKey::kLeft) +
           Special(SpecialKey::kIns) + Keys("9") + Special(SpecialKey::kHomeClr) +
           Special(SpecialKey::kRight) + Special(SpecialKey::kDel) + Keys("\x08\r5\r10\r ")},
      {"refused keys and the bell", Keys("x9\x1b"
                                         "1x1abc\r")},
      {"division by zero: the report and the closing prompt", Keys("141000\r1E-9\r2000\r")},
      {"overflow", Keys("111000\r99999\r99999\r")},
      {"the break in an entry", Keys("11100\x03")},
      {"the label line on and off in an entry (CTRL+T)", Keys("11\x14"
                                                              "100\x14\r5\r")},
  };
  for (const Session& session : sessions) {
    SCOPED_TRACE(session.name);
    OnScreenOutputPlatform platform;
    for (const Key& key : session.keys) platform.Press(key);
    IncrementalRaster raster;
    int frames = 0;
    int failures = 0;
    platform.on_wait = [&](const Console& console) {
      raster.Update(console);
      RasterPicture whole;
      Rasterise(console, whole);
      int row = FirstDifferentRow(raster.picture(), whole);
      if (row != 0 && failures++ < 3)
        ADD_FAILURE() << "frame " << frames << " differs in row " << row;
      ++frames;
    };
    Console console(platform);
    RunProgram(console);
    EXPECT_GT(frames, static_cast<int>(session.keys.size()) / 2);
  }
}

// The rows each change redraws, written out: everything at first, nothing
// when nothing changed, a row whose text or graphics changed, the rows the
// cursor mark leaves and enters.
TEST(IncrementalRasterTest, RedrawsTheRowsThatChangedAndNoOthers) {
  ScriptedPlatform platform;
  Console console(platform);
  IncrementalRaster raster;
  EXPECT_EQ(raster.Update(console), (std::vector<Rows>{{1, 25}}));
  EXPECT_EQ(raster.Update(console), std::vector<Rows>{});
  console.MoveCursor(3, 10);
  EXPECT_EQ(raster.Update(console), std::vector<Rows>{}) << "the cursor alone draws nothing";
  console.PutText("7", Ending::kNone);
  EXPECT_EQ(raster.Update(console), (std::vector<Rows>{{3, 3}}));
  console.DrawLine(0, 100, 639, 100, 5);  // pixel row 100: text row 7
  console.DrawLine(0, 140, 639, 140, 5);  // text row 9
  EXPECT_EQ(raster.Update(console), (std::vector<Rows>{{7, 7}, {9, 9}}));
  console.DrawLine(8, 0, 8, 47, 2);  // pixel rows 0-47: text rows 1-3
  EXPECT_EQ(raster.Update(console), (std::vector<Rows>{{1, 3}}));
  console.set_cursor_mark(CursorMark::kBlock);
  EXPECT_EQ(raster.Update(console), (std::vector<Rows>{{3, 3}}));
  console.MoveCursor(20, 1);
  EXPECT_EQ(raster.Update(console), (std::vector<Rows>{{3, 3}, {20, 20}}));
  console.set_cursor_mark(CursorMark::kLowerHalf);
  EXPECT_EQ(raster.Update(console), (std::vector<Rows>{{20, 20}}));
  console.MoveCursor(20, 2);
  EXPECT_EQ(raster.Update(console), (std::vector<Rows>{{20, 20}}));
  console.ClearScreen();
  std::vector<Rows> cleared = raster.Update(console);
  ASSERT_FALSE(cleared.empty());
  EXPECT_EQ(cleared.front().first, 1);
}

}  // namespace
}  // namespace savings
