// `panelbench fly` in a real X server (tools/run_window_tests.sh starts one
// with Xvfb): the sample panel's windows as the X server shows them, clicked
// with real X events (xdotool), read back from the screen and compared with
// what `panelbench render`'s renderer draws of the same state, the mixed
// audio the SDL disk driver writes, and a clean end on the quit key and on
// the window's close button.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "bench/bench.h"
#include "bench/panelcfg/window_picture.h"
#include "bench/render/render.h"
#include "tests/window/x_screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using window_testing::Box;
using window_testing::Pixels;
using window_testing::Window;
using window_testing::XScreen;

const std::string kSamplePanel = std::string(PANEL_SAMPLE_DIR) + "/panel.cfg";

// How far apart two pictures of one size are: the mean difference of a
// channel, 0 .. 255.
double distance(const Pixels& a, const Pixels& b) {
  if (a.w != b.w || a.h != b.h || a.rgb.empty()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i)
    for (int shift : {0, 8, 16})
      sum += std::abs(int(a.rgb[i] >> shift & 0xFF) - int(b.rgb[i] >> shift & 0xFF));
  return sum / (3.0 * double(a.rgb.size()));
}

// Waits until `done` holds, looking every 50 ms; false after `seconds`.
bool within(double seconds, const std::function<bool()>& done) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A real X event through xdotool.
void xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

// `panelbench fly` running in a folder of its own, its mixed audio written
// there by SDL's disk driver.
class FlyProcess {
 public:
  FlyProcess(const std::string& name, const std::vector<std::string>& arguments)
      : folder_(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    // The system's D-Bus library, which SDL's video opens, keeps memory to
    // the end on purpose; the native suite checks the bench's own for leaks.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ::setenv("SDL_DISKAUDIOFILE", (folder_ / "audio.raw").c_str(), 1);
    std::freopen((folder_ / "out.txt").c_str(), "w", stdout);
    std::freopen((folder_ / "err.txt").c_str(), "w", stderr);
    std::vector<std::string> words{PANEL_BENCH_EXE,  "fly",     kSamplePanel, "--gauges",
                                   PANEL_MODULE_DIR, "--scale", "1"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::chdir(folder_.c_str());
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ~FlyProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(folder_);
  }
  // The exit status once it has ended, or nothing after `seconds`.
  std::optional<int> exit_status(double seconds) {
    int status = 0;
    bool ended = within(seconds, [&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) return std::nullopt;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string file(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path folder_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// The sample panel in a host of the test's own, drawn by the renderer.
struct Reference {
  explicit Reference(const char* state) {
    host.sim().start_aircraft(*panelbench::aircraft_state(state));
    panel = panelbench::load_panel(host, kSamplePanel, PANEL_MODULE_DIR);
    host.frame();
  }
  const panelbench::PanelPlacement& placement(const std::string& name) const {
    return *panel.find(name);
  }
  Box box_of(const std::string& name) const {
    const panelbench::PanelPlacement& p = placement(name);
    return {int(std::lround(p.x)), int(std::lround(p.y)), int(std::lround(p.w)),
            int(std::lround(p.h))};
  }
  // A window's pixels in a box, at scale 1 (the main window's unless named).
  Pixels picture(Box b, const char* window = "Window00") const {
    panelbench::Surface s =
        panelbench::render_window(host, panel, *panelbench::find_window(panel, window));
    cairo_surface_flush(s.get());
    Pixels p{b.w, b.h, {}};
    auto* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x)
        p.rgb.push_back(reinterpret_cast<uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
    return p;
  }
  panelbench::Host host;
  panelbench::LoadedPanel panel;
};

// The three gear lamps' boxes.
std::vector<Box> lamp_boxes(const Reference& r) {
  return {r.box_of("Window00.gauge83"), r.box_of("Window00.gauge84"), r.box_of("Window00.gauge85")};
}

Box on_screen(Box window, Box b) { return {window.x + b.x, window.y + b.y, b.w, b.h}; }

// Boxes of a window's picture side by side, as one row of pixels.
Pixels joined(const std::function<Pixels(Box)>& part, const std::vector<Box>& boxes) {
  Pixels all;
  all.h = 1;
  for (Box b : boxes) {
    Pixels p = part(b);
    all.rgb.insert(all.rgb.end(), p.rgb.begin(), p.rgb.end());
  }
  all.w = int(all.rgb.size());
  return all;
}

class FlyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!screen_.open()) GTEST_FAIL() << "no X server at DISPLAY";
  }
  Window main_window(FlyProcess& fly) {
    std::optional<Window> window;
    EXPECT_TRUE(within(60, [&] { return bool(window = screen_.find("Main Panel")); }))
        << "no window \"Main Panel\"; panelbench said: " << fly.file("out.txt")
        << fly.file("err.txt");
    if (window) main_ = screen_.box(*window);
    return window.value_or(0);
  }
  // What the main window shows in boxes of its picture.
  Pixels shown(const std::vector<Box>& boxes) {
    return joined([&](Box b) { return screen_.grab(on_screen(main_, b)); }, boxes);
  }
  // Whether the boxes come to show the picture within `seconds`.
  bool comes_to_show(const std::vector<Box>& boxes, const Pixels& expected, double seconds) {
    return within(seconds, [&] { return distance(shown(boxes), expected) < 3; });
  }
  // A left click at a point of a placement's gauge pixels.
  void click(const panelbench::PanelPlacement& p, double x, double y) {
    PIXPOINT natural = p.placement->size();
    int sx = main_.x + int(p.x + (x + 0.5) * p.w / natural.x);
    int sy = main_.y + int(p.y + (y + 0.5) * p.h / natural.y);
    xdotool("mousemove " + std::to_string(sx) + " " + std::to_string(sy) + " click 1");
  }
  XScreen screen_;
  Box main_;
};

// A sound's loudness every 10 ms: the mean size of its first channel's
// 16-bit samples.
std::vector<double> loudness(const int16_t* samples, size_t frames, size_t channels, size_t rate) {
  std::vector<double> blocks;
  size_t block = rate / 100;
  for (size_t start = 0; start + block <= frames; start += block) {
    double sum = 0;
    for (size_t i = start; i < start + block; ++i) sum += std::abs(samples[channels * i]);
    blocks.push_back(sum / double(block));
  }
  return blocks;
}

// How well a pattern of loudness matches the loudest place of a longer one:
// the best correlation over every offset, -1 .. 1.
double best_match(const std::vector<double>& levels, const std::vector<double>& pattern) {
  double best = -1;
  size_t n = pattern.size();
  for (size_t offset = 0; offset + n <= levels.size(); ++offset) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += levels[offset + i] / n, mb += pattern[i] / n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
      double a = levels[offset + i] - ma, b = pattern[i] - mb;
      ab += a * b, aa += a * a, bb += b * b;
    }
    if (aa > 0 && bb > 0) best = std::max(best, ab / std::sqrt(aa * bb));
  }
  return best;
}

// The gear lever clicked down in cruise: the lamps show the gear in transit,
// then down, as the renderer draws those states, and the window buttons look
// as rendered; the lever's sound is in the mixed audio, after silence; the
// quit key ends the program cleanly.
TEST_F(FlyWindow, GearLeverClickedShowsTransitThenDownAndSounds) {
  FlyProcess fly("fly_gear", {"--aircraft", "cruise"});
  ASSERT_NE(main_window(fly), 0u);
  ASSERT_EQ(main_.w, 1280);
  ASSERT_EQ(main_.h, 960);

  Reference up("cruise");
  std::vector<Box> lamps = lamp_boxes(up);
  // In transit and down, from the same start with the gear lowered.
  Reference moving("cruise");
  moving.host.sim().trigger_key_event(0x10220, 0);  // gear down
  auto lamp_picture = [&] {
    return moving.placement("Window00.gauge83").placement->elements().back()->picture;
  };
  auto drawn = [](const Reference& r, const std::vector<Box>& boxes) {
    return joined([&](Box b) { return r.picture(b); }, boxes);
  };
  while (lamp_picture() != 1) moving.host.frame();
  Pixels transit = drawn(moving, lamps);
  while (lamp_picture() != 2) moving.host.frame();
  Pixels down = drawn(moving, lamps);
  Pixels before = drawn(up, lamps);
  ASSERT_GT(distance(before, transit), 10);
  ASSERT_GT(distance(transit, down), 10);

  EXPECT_TRUE(comes_to_show(lamps, before, 10)) << "the lamps are not drawn as rendered";
  std::vector<Box> buttons;
  for (int gauge = 30; gauge <= 35; ++gauge)
    buttons.push_back(up.box_of("Window00.gauge" + std::to_string(gauge)));
  EXPECT_LT(distance(shown(buttons), drawn(up, buttons)), 3);

  click(up.placement("Window00.gauge82"), 14, 150);  // the lever's lower half: down
  EXPECT_TRUE(comes_to_show(lamps, transit, 10)) << "the lamps never showed the gear in transit";
  EXPECT_TRUE(comes_to_show(lamps, down, 30)) << "the lamps never showed the gear down";

  xdotool("key ctrl+q");
  EXPECT_EQ(fly.exit_status(20), 0) << fly.file("err.txt");

  // The lever's sound, wave 30: silence before the click, then its shape.
  std::string raw = fly.file("audio.raw");
  std::vector<double> levels =
      loudness(reinterpret_cast<const int16_t*>(raw.data()), raw.size() / 4, 2, 44100);
  ASSERT_GT(levels.size(), 100u) << "no audio written";
  const void* wave = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(up.placement("Window00.gauge82").placement->module().resource(30, 2, &wave, &size));
  std::optional<panelbench::WaveInfo> info = panelbench::wave_info(wave, size);
  ASSERT_TRUE(info && info->bits_per_sample == 16);
  // The samples end the file, behind its 44-byte header.
  const auto* samples =
      reinterpret_cast<const int16_t*>(static_cast<const char*>(wave) + size - info->data_bytes);
  std::vector<double> pattern = loudness(samples, info->data_bytes / info->block_align,
                                         info->channels, info->samples_per_sec);
  size_t first_loud = 0;
  while (first_loud < levels.size() && levels[first_loud] < 100) ++first_loud;
  ASSERT_LT(first_loud, levels.size()) << "the audio is silent";
  EXPECT_GT(first_loud, 10u) << "sound before the click";
  EXPECT_GT(best_match(levels, pattern), 0.9) << "the gear's sound is not in the audio";
}

// The overhead's toggle button opens the overhead as a second window, drawn
// as the renderer draws it, and closes it again; the main window's close
// button ends the program cleanly.
TEST_F(FlyWindow, OverheadToggleOpensAndClosesASecondWindow) {
  FlyProcess fly("fly_overhead", {"--aircraft", "ready-for-takeoff"});
  Window window = main_window(fly);
  ASSERT_NE(window, 0u);
  Reference r("ready-for-takeoff");
  const panelbench::PanelPlacement& toggle = r.placement("Window00.gauge31");
  std::vector<Box> button{r.box_of("Window00.gauge31")};
  ASSERT_TRUE(comes_to_show(button, joined([&](Box b) { return r.picture(b); }, button), 10));
  EXPECT_FALSE(screen_.find("Overhead Panel"));

  click(toggle, 9, 9);
  std::optional<Window> overhead;
  ASSERT_TRUE(within(10, [&] { return bool(overhead = screen_.find("Overhead Panel")); }))
      << fly.file("out.txt");
  Box box = screen_.box(*overhead);
  EXPECT_EQ(box.w, 800);
  EXPECT_EQ(box.h, 400);
  r.host.click(*toggle.placement, 9, 9);
  r.host.frame();
  Pixels drawn = r.picture({0, 0, 800, 400}, "Window01");
  EXPECT_TRUE(within(5, [&] { return distance(screen_.grab(box), drawn) < 3; }))
      << "the overhead is not drawn as rendered";

  click(toggle, 9, 9);
  EXPECT_TRUE(within(10, [&] { return !screen_.find("Overhead Panel"); }));
  screen_.close(window);
  EXPECT_EQ(fly.exit_status(20), 0) << fly.file("err.txt");
}

}  // namespace
