// The page's logic without a browser: which key events the program takes and what they are,
// where the settings file is stored and what becomes of it when storage fails, and a whole run
// on the page with its offer to start again.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/web/browser.h"
#include "frontends/web/browser_keys.h"
#include "frontends/web/page_run.h"
#include "frontends/web/storage_files.h"
#include "frontends/web/web_device.h"

namespace qa::web {
namespace {

// A browser that keeps what the program asks of it: a key queue the test fills, local storage
// as a map, and exceptions to throw from storage instead of doing the work.
class TestBrowser : public Browser {
 public:
  // The front is the next event to be taken. A test fills this before the run, and waitForKey
  // appends to it once the run has ended.
  std::deque<BrowserKey> keys;
  // Typed once the run has ended, while the page waits.
  std::vector<BrowserKey> keysAfterEnd;
  // The server's root, so the run tests can seed "QuarvelinAlgebra/ALGEBRA.CFG" without setting a
  // path.
  std::string path = "/";
  std::map<std::string, std::string> stored;
  // Exception names handed back in place of a result. Empty means that the call works.
  std::string readThrows, writeThrows, usableThrows;
  // Counts readStored, store and storageUsable together, so a test can tell that storage was left
  // alone. Asking for the page's path does not count.
  int storageCalls = 0;
  int forgetsSaid = 0;
  int started = 0;
  // The status and report of each ended run. Being non-empty is also the signal for waitForKey to
  // release keysAfterEnd.
  std::vector<std::pair<int, std::string>> ended;

  void show(const CanvasPixels&, RowSpan) override {}
  void showCursor(const CursorView&, const CursorPixels&, int) override {}
  std::vector<PageWords> said;
  void speak(const PageWords& words) override { said.push_back(words); }
  // An empty queue gives no key at once. That is what ends runOnPage's loop that drops the keys
  // typed before the end.
  std::optional<BrowserKey> takeKey() override {
    if (keys.empty()) return std::nullopt;
    BrowserKey key = keys.front();
    keys.pop_front();
    return key;
  }
  bool waitForKey(int timeoutMs) override {
    // The late keys arrive at the first wait after the end, not in programEnded: runOnPage empties
    // the queue between the two and would throw them away. Clearing the list makes them arrive
    // only once.
    if (!ended.empty()) {
      keys.insert(keys.end(), keysAfterEnd.begin(), keysAfterEnd.end());
      keysAfterEnd.clear();
    }
    // An endless wait on an empty queue would hang the test, so it throws and fails instead. A
    // wait with a timeout returns false at once, with no real time passing.
    if (keys.empty() && timeoutMs < 0) throw std::logic_error("waits for a key that never comes");
    return !keys.empty();
  }
  // Every sleep of the run, in milliseconds.
  int sleptMillis = 0;
  // Only adds up, so the tests do not really pause. The device's yields, sleepMillis(0), add
  // nothing to the sum.
  void sleepMillis(int ms) override { sleptMillis += ms; }
  void tone(int, double) override {}
  std::string pagePath() override { return path; }
  StoredRead readStored(const std::string& key) override {
    ++storageCalls;
    // A failed read carries the exception's name. A key that was never stored also has no value,
    // but its name is empty, and StorageFiles has to tell the two apart.
    if (!readThrows.empty()) return {std::nullopt, readThrows};
    const auto it = stored.find(key);
    return {it == stored.end() ? std::nullopt : std::optional(it->second), ""};
  }
  std::string store(const std::string& key, const std::string& bytes) override {
    ++storageCalls;
    // A failing write leaves the map as it was, so a test can check that the old record survives.
    if (writeThrows.empty()) stored[key] = bytes;
    return writeThrows;
  }
  std::string storageUsable() override {
    ++storageCalls;
    return usableThrows;
  }
  void sayStorageForgets() override { ++forgetsSaid; }
  void programEnded(int status, const std::string& report) override {
    ended.emplace_back(status, report);
  }
  void programStarted() override { ++started; }
};

// An event with no place on the keyboard and no modifiers, known by its text alone.
BrowserKey typed(std::string key) { return {"", std::move(key)}; }

// ---- Keys ----

struct KeyCase {
  const char* what;
  // The key's place, then the text it types, then the flags in the order the cases use them: Alt,
  // Ctrl, the logo key, AltGr.
  BrowserKey event;
  // Three outcomes are possible: left to the browser, taken as a key, or taken with no key, as for
  // a character the PC lacks.
  KeyChoice expected;
};

const KeyChoice kLeftToTheBrowser{};
// The code is the PC's, not Unicode's: é is U+00E9 but is expected as 130.
KeyChoice character(unsigned char code) { return {true, Key::character(code)}; }
KeyChoice scan(std::uint8_t code) { return {true, Key::extended(code)}; }

TEST(BrowserKeys, TheConsolesKeysFromTheBrowsersEvents) {
  // With Alt the place decides, so KeyQ gives 16 even when it types "a"; without it the text does.
  // AltGr arrives with the Alt and Ctrl flags set as well, yet must still count as typing and not
  // as a shortcut.
  const KeyCase cases[] = {
      {"a letter", {"KeyA", "a"}, character('a')},
      {"a capital", {"KeyA", "A"}, character('A')},
      {"a digit", {"Digit7", "7"}, character('7')},
      {"Enter", {"Enter", "Enter"}, character(keys::kEnter)},
      {"Enter on the numeric keypad", {"NumpadEnter", "Enter"}, character(keys::kEnter)},
      {"Enter of the page's keypad, which has no place", {"", "Enter"}, character(keys::kEnter)},
      {"Backspace", {"Backspace", "Backspace"}, character(keys::kBackspace)},
      {"Tab", {"Tab", "Tab"}, character(keys::kTab)},
      {"Esc", {"Escape", "Escape"}, character(keys::kEsc)},
      {"F1", {"F1", "F1"}, scan(keys::kF1)},
      {"F5, which must not reload the page", {"F5", "F5"}, scan(keys::kF1 + 4)},
      {"F10", {"F10", "F10"}, scan(keys::kF1 + 9)},
      {"F11", {"F11", "F11"}, scan(keys::kF11)},
      {"F12", {"F12", "F12"}, scan(keys::kF12)},
      {"an arrow", {"ArrowDown", "ArrowDown"}, scan(keys::kDown)},
      {"Page Down", {"PageDown", "PageDown"}, scan(keys::kPageDown)},
      {"Delete", {"Delete", "Delete"}, scan(keys::kDelete)},
      {"Alt+2", {"Digit2", "2", true}, scan(121)},
      {"Alt+0", {"Digit0", "0", true}, scan(129)},
      {"Alt+Q", {"KeyQ", "q", true}, scan(16)},
      {"Alt+M", {"KeyM", "m", true}, scan(50)},
      {"Alt on the key where QWERTY has Q, typing A on AZERTY", {"KeyQ", "a", true}, scan(16)},
      {"Alt+Enter", {"Enter", "Enter", true}, kLeftToTheBrowser},
      {"Alt+F4", {"F4", "F4", true}, kLeftToTheBrowser},
      {"Ctrl+2", {"Digit2", "2", false, true}, kLeftToTheBrowser},
      {"Ctrl+R", {"KeyR", "r", false, true}, kLeftToTheBrowser},
      {"the logo key with 3", {"Digit3", "3", false, false, true}, kLeftToTheBrowser},
      {"AltGr+Q typing @", {"KeyQ", "@", true, true, false, true}, character('@')},
      {"a letter of the PC's set", {"Semicolon", "\xc3\xa9"}, character(130)},
      {"a fraction of the PC's set", {"", "\xc2\xbd"}, character(171)},
      {"a character the PC has not", {"KeyE", "\xe2\x82\xac"}, {true, std::nullopt}},
      {"a character beyond the first plane", {"", "\xf0\x9f\x98\x80"}, {true, std::nullopt}},
      {"Shift alone", {"ShiftLeft", "Shift"}, kLeftToTheBrowser},
      {"a dead key", {"BracketLeft", "Dead"}, kLeftToTheBrowser},
      {"a media key", {"AudioVolumeUp", "AudioVolumeUp"}, kLeftToTheBrowser},
      {"no key at all", {"", ""}, kLeftToTheBrowser},
  };
  for (const auto& c : cases) {
    const KeyChoice got = keyFromBrowser(c.event);
    // Compared apart from the key, because the euro sign gives no key and must still be taken.
    EXPECT_EQ(got.taken, c.expected.taken) << c.what;
    EXPECT_EQ(got.key, c.expected.key) << c.what;
  }
}

TEST(WebDeviceKeys, SkipsEventsThatAreNoKeyOfTheConsoles) {
  TestBrowser browser;
  WebDevice device(browser);
  // One readKey call has to pass over three events before "a": Ctrl+R and Shift, which are left to
  // the browser, and the euro sign, which is taken but has no key.
  browser.keys = {{"KeyR", "r", false, true}, typed("\xe2\x82\xac"), typed("Shift"), typed("a")};
  EXPECT_EQ(device.readKey(-1), Key::character('a'));
  browser.keys = {typed("\xe2\x82\xac")};
  // The first look drops the euro sign. After a yield to the browser the second look finds the
  // queue empty.
  EXPECT_EQ(device.readKey(0), std::nullopt);
  // The queue is empty by now, so this goes through waitForKey, which reports no key and ends the
  // wait.
  EXPECT_EQ(device.readKey(50), std::nullopt);
  // Skipped events are used up, not put back for a later read.
  EXPECT_TRUE(browser.keys.empty());
}

// ---- The picture ----

// The canvas takes red, green, blue and alpha bytes; the frame writes whole pixels at once.
TEST(CanvasPixels, RowsAndTheCursorTakeThePalettesColoursAsOpaquePixels) {
  auto colors = std::make_unique<ScreenPixels>();
  // The values run through 0 to 255 and start over, so many have bits above the low four. Those
  // must not affect the colour: 0x13 has to come out as colour 3.
  for (std::size_t i = 0; i < colors->size(); ++i) (*colors)[i] = static_cast<std::uint8_t>(i);
  CanvasPixels frame;
  // The span's end is excluded: {3, 5} covers rows 3 and 4, the two checked below.
  frame.update(*colors, {3, 5});
  const auto expectPixel = [](const std::uint8_t* rgba, std::uint8_t color) {
    // A palette entry holds red in its top byte, then green, then blue, while the canvas wants
    // them as separate bytes in that order.
    const std::uint32_t rgb = kPalette[color & 15];
    EXPECT_EQ(rgba[0], rgb >> 16);
    EXPECT_EQ(rgba[1], (rgb >> 8) & 0xFF);
    EXPECT_EQ(rgba[2], rgb & 0xFF);
    EXPECT_EQ(rgba[3], 255);
  };
  // The index counts pixels of four bytes each, hence the factor of 4.
  for (int i = 3 * kPixelWidth; i < 5 * kPixelWidth; ++i) {
    expectPixel(frame.rgba() + 4 * i, (*colors)[i]);
  }
  CursorMark mark;
  mark.area = {16, 25, kCellWidth, kCursorRows};
  // The low four bits count down from 15 to 0 and repeat, as the subtraction wraps and the cast
  // keeps the low byte. Bit 4 is always set, so the first value is 0x1F and must be drawn as
  // colour 15.
  for (std::size_t i = 0; i < mark.colors.size(); ++i)
    mark.colors[i] = static_cast<std::uint8_t>(0x10 | (15 - i));
  const CursorPixels cursor = drawCursor(mark);
  EXPECT_EQ(cursor.x, 16);
  EXPECT_EQ(cursor.y, 25);
  for (std::size_t i = 0; i < mark.colors.size(); ++i) {
    expectPixel(&cursor.rgba[4 * i], mark.colors[i]);
  }
}

// ---- The settings file in local storage ----

TEST(StorageKeys, EachFolderOfTheServerHasItsOwn) {
  // The folder is everything up to the last slash. "/b/index.html" therefore gives "/b/", while
  // "/a" without a closing slash is a page at the root, as is an empty path.
  const std::pair<const char*, const char*> cases[] = {
      {"/", "QuarvelinAlgebra/ALGEBRA.CFG"},
      {"/index.html", "QuarvelinAlgebra/ALGEBRA.CFG"},
      {"", "QuarvelinAlgebra/ALGEBRA.CFG"},
      {"/a/", "QuarvelinAlgebra/a/ALGEBRA.CFG"},
      {"/b/index.html", "QuarvelinAlgebra/b/ALGEBRA.CFG"},
      {"/school/2027/algebra/", "QuarvelinAlgebra/school/2027/algebra/ALGEBRA.CFG"},
      {"/a", "QuarvelinAlgebra/ALGEBRA.CFG"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(storageKey(path, "ALGEBRA.CFG"), key) << path;
}

TEST(StoredText, EachCharacterIsOneByte) {
  // U+0133 shows why the low byte will not do: it is 0x33, the digit "3", which would turn a
  // damaged record into a valid one. The zero-byte case gives its length because a plain literal
  // would stop at the zero, and "\xff" stands apart from "1" so that the digit does not join the
  // escape.
  const struct {
    const char* what;
    std::string utf8;
    std::size_t limit;
    std::string bytes;
  } cases[] = {
      {"a record", " 3 \r\n", 4096, " 3 \r\n"},
      {"a byte above 127", "\xc3\xa9", 4096, "\xe9"},
      {"a zero byte", std::string(" \0 ", 3), 4096, std::string(" \0 ", 3)},
      {"a character above U+00FF, not its low byte", "\xc4\xb2", 4096, "?"},
      {"one inside a record", " \xc4\xb3 \r\n", 4096, " ? \r\n"},
      {"more than the limit", "12345", 3, "123"},
      {"a text that is no UTF-8",
       "\xff"
       "1",
       4096, "?1"},
  };
  for (const auto& c : cases) EXPECT_EQ(bytesFromStoredText(c.utf8, c.limit), c.bytes) << c.what;
}

// Each test gets a new fixture, so neither stored entries nor a switch to visit-only files carry
// over. `browser` is declared first because `files` is built on a reference to it.
class Storage : public ::testing::Test {
 protected:
  TestBrowser browser;
  StorageFiles files{browser};
  std::string contents;
};

TEST_F(Storage, KeepsTheFileUnderThePagesFolder) {
  // Set after `files` was built, so the test also needs the path to be asked for at use and not in
  // the constructor.
  browser.path = "/a/index.html";
  EXPECT_EQ(files.readRecord("ALGEBRA.CFG", contents), ENOENT);
  EXPECT_EQ(files.checkWritable("ALGEBRA.CFG"), 0);
  EXPECT_EQ(files.replace("ALGEBRA.CFG", " 3 \r\n"), 0);
  // Comparing the whole map also shows that checkWritable left no entry of its own behind.
  EXPECT_EQ(browser.stored,
            (std::map<std::string, std::string>{{"QuarvelinAlgebra/a/ALGEBRA.CFG", " 3 \r\n"}}));
  EXPECT_EQ(files.readRecord("ALGEBRA.CFG", contents), 0);
  EXPECT_EQ(contents, " 3 \r\n");
  EXPECT_FALSE(files.forVisitOnly());
}

TEST_F(Storage, TakesOnTheRecordKeptBeforeFoldersHadTheirOwn) {
  browser.path = "/b/";
  browser.stored = {{"QuarvelinAlgebra/ALGEBRA.CFG", " 3 \r\n"}};
  // The folder "/b/" has no entry yet, so the read falls back to the root's key and stores what it
  // finds under the folder's.
  EXPECT_EQ(files.readRecord("ALGEBRA.CFG", contents), 0);
  EXPECT_EQ(contents, " 3 \r\n");
  // Copied, not moved: a page at the server's root still reads it there.
  EXPECT_EQ(browser.stored,
            (std::map<std::string, std::string>{{"QuarvelinAlgebra/ALGEBRA.CFG", " 3 \r\n"},
                                                {"QuarvelinAlgebra/b/ALGEBRA.CFG", " 3 \r\n"}}));
  // The folder's own record counts from then on.
  browser.stored["QuarvelinAlgebra/b/ALGEBRA.CFG"] = " 2 \r\n";
  EXPECT_EQ(files.readRecord("ALGEBRA.CFG", contents), 0);
  EXPECT_EQ(contents, " 2 \r\n");
}

TEST_F(Storage, FullStorageIsAFullDisk) {
  browser.stored = {{"QuarvelinAlgebra/ALGEBRA.CFG", " 0 \r\n"}};
  // Browsers report a full quota under either name, and both must map to the same error.
  for (const char* thrown : {"QuotaExceededError", "NS_ERROR_DOM_QUOTA_REACHED"}) {
    browser.writeThrows = thrown;
    EXPECT_EQ(files.replace("ALGEBRA.CFG", " 3 \r\n"), ENOSPC) << thrown;
  }
  // The failed replace must not cost the learner the earlier record.
  EXPECT_EQ(browser.stored.at("QuarvelinAlgebra/ALGEBRA.CFG"), " 0 \r\n");
  // A full quota is not a refusal: the files stay in local storage and the page gives no notice
  // that they will be forgotten.
  EXPECT_FALSE(files.forVisitOnly());
  EXPECT_EQ(browser.forgetsSaid, 0);
}

TEST_F(Storage, RefusedStorageGivesADiskForTheVisit) {
  const struct {
    const char* what;
    // A pointer to member lets one loop choose which kind of storage call throws.
    std::string TestBrowser::*thrower;
  } cases[] = {
      {"reading", &TestBrowser::readThrows},
      {"asking whether it can be used", &TestBrowser::usableThrows},
      {"writing", &TestBrowser::writeThrows},
  };
  for (const auto& c : cases) {
    // New objects for each case, since a refusal lasts for the life of a StorageFiles and the
    // counts below start from zero.
    TestBrowser refusing;
    StorageFiles visitFiles(refusing);
    refusing.*c.thrower = "SecurityError";
    std::string record;
    // The way a first start goes: read, find nothing, write 0, then the learner's answer.
    EXPECT_EQ(visitFiles.readRecord("ALGEBRA.CFG", record), ENOENT) << c.what;
    EXPECT_EQ(visitFiles.checkWritable("ALGEBRA.CFG"), 0) << c.what;
    EXPECT_EQ(visitFiles.replace("ALGEBRA.CFG", " 0 \r\n"), 0) << c.what;
    EXPECT_EQ(visitFiles.replace("ALGEBRA.CFG", " 3 \r\n"), 0) << c.what;
    // Two replaces came before, so the later one must have overwritten the visit's copy.
    EXPECT_EQ(visitFiles.readRecord("ALGEBRA.CFG", record), 0) << c.what;
    EXPECT_EQ(record, " 3 \r\n") << c.what;
    EXPECT_TRUE(visitFiles.forVisitOnly()) << c.what;
    // The notice comes once, however many file calls follow the refusal.
    EXPECT_EQ(refusing.forgetsSaid, 1) << c.what;
    // Once refused, the refusing's storage is not asked again.
    const int calls = refusing.storageCalls;
    EXPECT_EQ(visitFiles.replace("ALGEBRA.CFG", " 1 \r\n"), 0) << c.what;
    EXPECT_EQ(refusing.storageCalls, calls) << c.what;
  }
}

// ---- A run on the page ----

TEST(PageRun, EndsAndStartsAgainOnEnterTypedAfterTheEnd) {
  TestBrowser browser;
  browser.stored = {{"QuarvelinAlgebra/ALGEBRA.CFG", " 1 \r\n"}};
  // No instructions, the results from the main menu, Enter to leave them, and an Enter typed
  // during the farewell, before the run ended.
  browser.keys = {typed("n"), typed("Enter"), typed("6"), typed("Enter"), typed("Enter")};
  // All three arrive together at the first wait: "x" is ignored, Enter ends the wait and "y" is
  // left. Had the early Enter been kept, it would have been the answer and three keys would
  // remain.
  browser.keysAfterEnd = {typed("x"), typed("Enter"), typed("y")};
  WebDevice device(browser);
  StorageFiles files(browser);
  runOnPage(browser, device, files);
  EXPECT_EQ(browser.started, 1);
  ASSERT_EQ(browser.ended.size(), 1u);
  EXPECT_EQ(browser.ended[0], std::make_pair(0, std::string()));
  // The Enter that started again is the one after "x"; the next key is the new run's.
  ASSERT_EQ(browser.keys.size(), 1u);
  EXPECT_EQ(browser.keys.front(), typed("y"));
}

// The tests' speed-up reaches the run's pauses: the title's, the results heading's and the
// farewell's, 5 s in full.
TEST(PageRun, TakesThePausesAtTheSpeedUpItIsGiven) {
  for (const int speedup : {1, 20}) {
    TestBrowser browser;
    browser.stored = {{"QuarvelinAlgebra/ALGEBRA.CFG", " 1 \r\n"}};
    browser.keys = {typed("n"), typed("Enter"), typed("6"), typed("Enter")};
    // Without this Enter runOnPage would wait for ever, which TestBrowser turns into an exception.
    browser.keysAfterEnd = {typed("Enter")};
    WebDevice device(browser);
    StorageFiles files(browser);
    runOnPage(browser, device, files, speedup);
    ASSERT_EQ(browser.ended.size(), 1u) << speedup;
    // Each of the three pauses is rounded to a whole millisecond.
    EXPECT_NEAR(browser.sleptMillis, 5000.0 / speedup, 2) << speedup;
  }
}

// What the program says reaches the page in order: the results table while its screen waits
// for Enter, taken away by the farewell's words.
TEST(PageRun, TheResultsTableStaysUntilTheFarewell) {
  TestBrowser browser;
  browser.stored = {{"QuarvelinAlgebra/ALGEBRA.CFG", " 1 \r\n"}};
  browser.keys = {typed("n"), typed("Enter"), typed("6"), typed("Enter")};
  browser.keysAfterEnd = {typed("Enter")};
  WebDevice device(browser);
  StorageFiles files(browser);
  runOnPage(browser, device, files);
  std::vector<std::string> firstLines;
  std::string shownTable;
  std::vector<std::string> tableWhile;
  for (const PageWords& words : browser.said) {
    // Replays the page's rule: words that do not keep the table replace it, even with an empty
    // one.
    if (!words.keepsTable) shownTable = words.table;
    firstLines.push_back(words.lines.empty() ? "" : words.lines.front());
    // The text before the first tab is the table's caption. With no table there is no tab, and the
    // result is empty.
    tableWhile.push_back(shownTable.substr(0, shownTable.find('\t')));
  }
  EXPECT_EQ(firstLines,
            (std::vector<std::string>{"Quarvelin Algebra", "Would you like instructions [Y/N]",
                                      "Quarvelene Algebra", "(press 1 to 6)", "RESULTS",
                                      "Press the <Enter/Return> key....", "Thank-You for using"}));
  // Matches the list above entry by entry: the table appears with "RESULTS", stays through the
  // question after it and is gone at the farewell.
  EXPECT_EQ(tableWhile, (std::vector<std::string>{"", "", "", "", "RESULTS", "RESULTS", ""}));
}

}  // namespace
}  // namespace qa::web
