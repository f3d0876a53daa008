// panelbench: a host for gauge modules. It loads a module, places its gauges,
// runs the simulator's service sequence frame by frame, dispatches the mouse
// and works out what every element shows; the simulator's state (variables,
// key events, panel windows, failures) is its Simulator's. Everything is
// deterministic: the caller decides each frame, variable and click.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/sim/simulator.h"
#include "host/gauges.h"

namespace panelbench {

class BenchPlatform;
class Placement;
struct ElementKind;

// A drawing surface the host gives an element whose image flags hold
// IMAGE_DRAWING_SURFACE, of its bitmap's size: natively a cairo image
// surface, in panelbench.exe a DIB section selected into a memory device
// context. The element's IMAGE.device_context is what the module draws on.
struct ElementSurface;
struct ElementSurfaceRelease {
  void operator()(ElementSurface* surface) const;
};
using ElementSurfacePtr = std::unique_ptr<ElementSurface, ElementSurfaceRelease>;

// A surface's pixels as 0xAARRGGBB, row by row from the top.
struct SurfacePixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> argb;
  uint32_t at(int32_t x, int32_t y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// A module that cannot be loaded or a gauge that does not exist.
struct BenchError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What one element shows after the last update.
struct ElementState {
  // What every frame reads and writes comes first, so that an element's
  // frame touches as few cache lines as it can.
  ELEMENT_HEADER* element = nullptr;
  const ElementKind* kind = nullptr;  // its row in the kind table
  IMAGE image{};                      // the installed picture (size 0 x 0 when missing)
  double value[3] = {};               // value on each source: needle/icon 0; x, y(, rotation);
                                      // string: its sources, or its callback's value on 0
  uint32_t bitmap = 0;                // bitmap id drawn (icon: first id + picture)
  bool visible = false;               // drawn at all: not hidden by flag, failure or icon
  bool failed = false;                // a failure key of its record is set
  bool updated = false;               // the first update has been made
  bool at_rest = false;   // needle: reached the angle of rest_value, not held back by its rate
  double angle = 0;       // needle: bearing clockwise from up, degrees, 0..360
  double turn = 0;        // needle: the same angle unwrapped along the scale
  double rest_value = 0;  // needle: the value it last turned for
  double offset_x = 0;    // slider, moving image, sprite: pixels
  double offset_y = 0;
  double fraction_x = 0;  // moving image: position in its range, 0..1
  double fraction_y = 0;
  double rotation = 0;   // sprite: degrees
  int32_t picture = -1;  // icon: picture index, or -1 for none
  PIXPOINT mask{};       // size of the next bitmap (a moving image's mask), 0 x 0 when missing
  Placement* placement = nullptr;  // whose tree it is (null: installed outside any)
  size_t index = 0;                // drawing order within its placement
  std::vector<char> text;          // string: host-owned buffer, char_count + 1
  // The drawing surface, from install to kill, when the flags ask for one.
  ElementSurfacePtr surface;
};

// What has been drawn on an element's surface so far (after GdiFlush on
// Windows); 0 x 0 when it has none.
SurfacePixels surface_pixels(const ElementState& state);

class Module;
class Host;

// One gauge on the panel. Version 0x320 gauges get their own copy of the
// header (kept while the module is loaded) and fresh copies of the element
// tree and mouse list at every install; older versions work in place.
class Placement {
 public:
  GAUGEHDR& header() { return *header_; }
  const GAUGEHDR& header() const { return *header_; }
  Module& module() { return *module_; }
  const Module& module() const { return *module_; }
  bool installed() const { return installed_; }
  ELEMENT_HEADER* root() { return root_; }
  PIXPOINT size() const { return size_; }
  std::string_view name() const { return header_->gauge_name; }

  // Elements in drawing order after the last update.
  const std::vector<ElementState*>& elements() const { return elements_; }
  ElementState& element(size_t index);
  // First element drawing the bitmap (icon: whose first picture is the id).
  ElementState& element_by_bitmap(uint32_t bitmap_id);

 private:
  friend class Host;
  Module* module_ = nullptr;
  GAUGEHDR* static_header_ = nullptr;
  GAUGEHDR* header_ = nullptr;
  std::unique_ptr<GAUGEHDR> own_header_;
  std::string parameters_;
  bool installed_ = false;
  ELEMENT_HEADER* root_ = nullptr;
  PIXPOINT size_{};
  std::vector<ElementState*> elements_;
  // The first elements_ are its tree's, installed with it in drawing order:
  // each frame updates them as one flat list. (Elements its code installs
  // from elsewhere come after them.)
  size_t tree_elements_ = 0;
  std::deque<ElementState> states_;                      // per install
  std::vector<std::unique_ptr<unsigned char[]>> arena_;  // per-install copies
};

class Module {
 public:
  ~Module();
  const std::string& path() const { return path_; }
  uint32_t version() const { return version_; }
  const std::vector<GAUGEHDR*>& gauges() const { return gauges_; }
  GAUGEHDR* find(std::string_view gauge_name) const;
  void* resource_handle() const { return resource_handle_; }
  // Size of a bitmap resource of the module, when it has one.
  std::optional<PIXPOINT> bitmap_size(uint32_t id) const;
  // Raw bytes of a resource (type 1 bitmap, 2 wave) as the module carries it.
  bool resource(uint32_t id, uint32_t type, const void** data, uint32_t* size) const;
  // Native builds: the module's embedded resource table.
  const void* embedded_resources() const { return resources_; }
  // Every bitmap (type 1) and wave (type 2) resource the module carries, by
  // type and then id.
  struct ResourceName {
    uint32_t type;
    uint32_t id;
  };
  std::vector<ResourceName> resource_names() const;

 private:
  friend class Host;
  std::string path_;
  void* library_ = nullptr;
  void* resource_handle_ = nullptr;
  const void* resources_ = nullptr;  // native builds: the embedded table
  uint32_t version_ = 0;
  GAUGESLINKAGE_HEAD* linkage_ = nullptr;
  std::vector<GAUGEHDR*> gauges_;
  mutable std::unordered_map<uint32_t, std::optional<PIXPOINT>> bitmap_sizes_;
};

// The help id shown for a gauge in a catalogue: its first mouse area's, or a
// tooltip record's right behind it, or, when the first area is a parent
// without help, the first area's inside it; 0 when it has none.
uint32_t catalogue_help_id(const GAUGEHDR& gauge);

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host whose services the modules are calling.
  static Host& current();
  // The same, or null when no host is running; never throws (the Windows
  // bench's wrappers of the modules' system calls ask it).
  static Host* running() noexcept;

  // The module (its path) and gauge whose code the current host is running,
  // or nulls; read by the fault report, so it neither allocates nor throws.
  struct RunningCode {
    const char* module = nullptr;
    const char* gauge = nullptr;
  };
  static RunningCode running_code() noexcept;

  // Loads a module: binds Linkage, fills ImportTable, calls its init.
  Module& load(const std::string& path);
  // Calls deinit and unloads; its placements go with it.
  void unload(Module& module);

  // A placement of a gauge by name with the parameter text of the panel file.
  Placement& place(Module& module, std::string_view gauge_name, std::string parameters = {});
  // Install, before-initialise and connect to window.
  void install(Placement& placement);
  // Disconnect and kill.
  void remove(Placement& placement);
  // place + install.
  Placement& add(Module& module, std::string_view gauge_name, std::string parameters = {});

  // One frame for every installed placement: update, draw, after draw; then
  // the held mouse button repeats and the clock advances one frame period
  // (an eighteenth of a second, the simulator's gauge rate).
  void frame();
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  double time() const { return time_; }
  uint64_t frame_count() const { return frame_count_; }
  // Frames a second: the simulator's gauge rate.
  static constexpr int kFrameRate = 18;
  // A frame's period in seconds: an eighteenth.
  static constexpr double kFramePeriod = 1.0 / kFrameRate;
  // Called at the end of every frame, once the clock has advanced (a film
  // draws and mixes what the frame did there).
  std::function<void()> after_frame;

  // The simulator whose state the modules read and change.
  Simulator& sim() { return sim_; }
  const Simulator& sim() const { return sim_; }
  // Characters of a string element drawn in its highlight colour now: those
  // its highlight list gives for the simulator's radio-tuning selection.
  std::vector<bool> highlighted(const ElementState& string_element) const;

  // Mouse, in gauge pixels. A click is a press and a release; while a press
  // is held, each repeat interval of frames sends a repeat (action bit plus
  // MOUSE_DOWN_REPEAT) to an area that takes repeats.
  bool click(Placement& placement, int x, int y, uint32_t action = MOUSE_LEFTSINGLE);
  bool press(Placement& placement, int x, int y, uint32_t action = MOUSE_LEFTSINGLE);
  bool repeat();
  bool drag(int x, int y);
  void release();
  void set_repeat_interval(int frames) { repeat_interval_ = frames > 0 ? frames : 1; }
  // Tooltip (help id, 0 for none) and cursor of the area under a point.
  uint32_t tooltip_at(Placement& placement, int x, int y);
  uint32_t cursor_at(Placement& placement, int x, int y);
  // The last value a mouse function returned, and how many calls there were.
  int32_t last_mouse_result() const { return last_mouse_result_; }
  uint64_t mouse_calls() const { return mouse_calls_; }
  // The mouse list a placement has registered (the first, when several), or null.
  const MOUSERECT* mouse_list(const Placement& placement) const;
  // The placement a held button was pressed on, or null.
  const Placement* held_placement() const { return held_ ? held_->placement : nullptr; }

  // The platform handed to native modules (sound, windows, resources).
  BenchPlatform& bench_platform() { return *bench_platform_; }

  const std::deque<std::unique_ptr<Module>>& modules() const { return modules_; }
  const std::deque<std::unique_ptr<Placement>>& placements() const { return placements_; }

 private:
  // The host's own services, which modules call through the service table.
  void element_list_install(ELEMENT_HEADER* element, void* resource_handle);
  void element_list_update(ELEMENT_HEADER* element);
  void element_list_kill(ELEMENT_HEADER* element);
  void mouse_list_install(MOUSERECT* rect, GAUGEHDR* gauge, PIXPOINT* size);
  void mouse_list_register(MOUSERECT* rect, GAUGEHDR* gauge);
  void mouse_list_unregister(MOUSERECT* rect, GAUGEHDR* gauge);

  struct Registration {
    MOUSERECT* rect;
    GAUGEHDR* gauge;
  };
  struct Hit {
    MOUSERECT* area = nullptr;
    PIXPOINT origin{};  // of the area's parent frame, in gauge pixels
  };
  struct Held {
    Placement* placement = nullptr;
    Hit hit;
    uint32_t action = 0;
    int frames = 0;
    int x = 0;
    int y = 0;
  };

  Placement* placement_of(GAUGEHDR* gauge);
  ElementState& state_of(ELEMENT_HEADER* element);
  void install_tree(Placement* owner, ELEMENT_HEADER* element, ELEMENT_HEADER* parent,
                    GAUGEHDR* gauge);
  // A version 0x320 placement's tree, element by element in drawing order.
  void update_placement(Placement& placement);
  void update_element(ElementState& state);
  void load_picture_sizes(ElementState& state);
  uint32_t failure_action(ElementState& state) const;
  void kill_tree(ELEMENT_HEADER* element);
  ELEMENT_HEADER* copy_tree(Placement& placement, const ELEMENT_HEADER* element);
  MOUSERECT* copy_mouse_list(Placement& placement, const MOUSERECT* list);
  void callback(Placement& placement, int32_t service, uintptr_t extra = 0);
  MOUSERECT* registered_list(Placement& placement);
  std::optional<Hit> hit_test(Placement& placement, int x, int y, uint32_t action);
  MOUSERECT* area_at(Placement& placement, int x, int y, bool want_help);
  bool act(Placement& placement, const Hit& hit, int x, int y, uint32_t flags);

  std::deque<std::unique_ptr<Module>> modules_;
  std::deque<std::unique_ptr<Placement>> placements_;
  std::vector<Registration> registrations_;
  std::unordered_map<ELEMENT_HEADER*, std::unique_ptr<ElementState>> in_place_states_;
  Placement* servicing_ = nullptr;    // whose code is running
  const Module* starting_ = nullptr;  // whose init or deinit is running

  Simulator sim_;

  double time_ = 0;
  uint64_t frame_count_ = 0;

  std::optional<Held> held_;
  int repeat_interval_ = 3;
  int32_t last_mouse_result_ = 0;
  uint64_t mouse_calls_ = 0;

  std::unique_ptr<BenchPlatform> bench_platform_;
  PANELS services_{};
  Host* previous_host_ = nullptr;
};

// A bitmap resource's pixel size from its bytes (a BMP file or a bare DIB).
std::optional<PIXPOINT> bitmap_dimensions(const void* data, uint32_t size);
// The same with its bits per pixel.
struct BitmapInfo {
  PIXPOINT size;
  uint32_t bits_per_pixel;
};
std::optional<BitmapInfo> bitmap_info(const void* data, uint32_t size);

// A wave resource's format and length from its bytes (a RIFF wave file):
// the "fmt " and "data" chunks, each whole inside the form and the bytes.
struct WaveInfo {
  uint32_t format_tag;
  uint32_t channels;
  uint32_t samples_per_sec;
  uint32_t bits_per_sample;
  uint32_t block_align;
  uint32_t data_bytes;
};
std::optional<WaveInfo> wave_info(const void* data, uint32_t size);

}  // namespace panelbench

// The rest of the API: the platform handed to native modules, scenarios and
// panel configurations.
#include "bench/host/bench_platform.h"
#include "bench/panelcfg/panelcfg.h"
#include "bench/report/report.h"
#include "bench/scenario/scenario.h"
