// The host: module loading, placements and their service sequence, and the
// service table (the simulator's services go to its Simulator).
#include <algorithm>
#include <cstring>
#include <tuple>

#include "bench/bench.h"
#include "bench/host/bench_platform.h"
#include "bench/host/element_kinds.h"
#include "bench/host/loader.h"
#include "bench/host/module_memory.h"
#include "platform/bench/bench_exports.h"

namespace panelbench {

namespace {

Host* active_host = nullptr;

// Service table entries: modules call plain functions; these reach the host
// that is running them, or its simulator.
template <auto Member>
struct Service;
template <typename Result, typename... Args, Result (Host::*Member)(Args...)>
struct Service<Member> {
  static Result GAUGE_CALL call(Args... args) { return (Host::current().*Member)(args...); }
};
template <typename Result, typename... Args, Result (Simulator::*Member)(Args...)>
struct Service<Member> {
  static Result GAUGE_CALL call(Args... args) { return (Host::current().sim().*Member)(args...); }
};

// Steps of the service sequence the bench has nothing to do for.
void GAUGE_CALL nothing_for(ELEMENT_HEADER*) {}
void GAUGE_CALL nothing_for_phase(ELEMENT_HEADER*, uint32_t) {}

}  // namespace

Host& Host::current() {
  if (!active_host) throw BenchError("no panelbench host is running");
  return *active_host;
}

Host* Host::running() noexcept { return active_host; }

Host::RunningCode Host::running_code() noexcept {
  if (!active_host) return {};
  if (const Placement* p = active_host->servicing_)
    return {p->module().path().c_str(), p->static_header_->gauge_name};
  if (const Module* m = active_host->starting_) return {m->path().c_str(), nullptr};
  return {};
}

Host::Host() : bench_platform_(std::make_unique<BenchPlatform>(*this)) {
  report_module_faults();
  // Slot by slot in the table's order, reserved words included, as for the
  // platform table.
  // clang-format off
  services_ = {
      .reserved_0x00                = {},
      .element_list_query           = nothing_for,
      .element_list_install         = Service<&Host::element_list_install>::call,
      .element_list_initialize      = nothing_for,
      .element_list_update          = Service<&Host::element_list_update>::call,
      .element_list_generate        = nothing_for_phase,
      .element_list_plot            = nothing_for,
      .element_list_erase           = nothing_for,
      .element_list_kill            = Service<&Host::element_list_kill>::call,
      .mouse_list_install           = Service<&Host::mouse_list_install>::call,
      .mouse_list_register          = Service<&Host::mouse_list_register>::call,
      .mouse_list_unregister        = Service<&Host::mouse_list_unregister>::call,
      .panel_window_toggle          = Service<&Simulator::panel_window_toggle>::call,
      .trigger_key_event            = Service<&Simulator::trigger_key_event>::call,
      .reserved_0x94                = {},
      .initialize_var_by_name       = Service<&Simulator::initialize_var_by_name>::call,
      .lookup_var                   = Service<&Simulator::lookup_var>::call,
      .reserved_0xA4                = {},
      .register_key_event_handler   = Service<&Simulator::register_key_event_handler>::call,
      .unregister_key_event_handler = Service<&Simulator::unregister_key_event_handler>::call,
  };
  // clang-format on
  previous_host_ = active_host;
  active_host = this;
}

Host::~Host() {
  while (!modules_.empty()) unload(*modules_.back());
  active_host = previous_host_;
}

// ---------------------------------------------------------------------------
// Modules.

Module::~Module() {
  if (library_) close_library(library_);
}

GAUGEHDR* Module::find(std::string_view gauge_name) const {
  for (GAUGEHDR* g : gauges_)
    if (g->gauge_name && gauge_name == g->gauge_name) return g;
  return nullptr;
}

std::optional<PIXPOINT> Module::bitmap_size(uint32_t id) const {
  auto cached = bitmap_sizes_.find(id);
  if (cached != bitmap_sizes_.end()) return cached->second;
  const void* data = nullptr;
  uint32_t size = 0;
  std::optional<PIXPOINT> dim;
  if (resource(id, BENCH_RESOURCE_BITMAP, &data, &size)) dim = bitmap_dimensions(data, size);
  bitmap_sizes_.emplace(id, dim);
  return dim;
}

bool Module::resource(uint32_t id, uint32_t type, const void** data, uint32_t* size) const {
  return library_resource(*this, id, type, data, size);
}

std::vector<Module::ResourceName> Module::resource_names() const {
  std::vector<ResourceName> names = library_resource_names(*this);
  std::sort(names.begin(), names.end(), [](ResourceName a, ResourceName b) {
    return std::tie(a.type, a.id) < std::tie(b.type, b.id);
  });
  return names;
}

uint32_t catalogue_help_id(const GAUGEHDR& gauge) {
  if (gauge.gauge_header_version < GAUGE_HEADER_VERSION_2BC || !gauge.mouse_rect) return 0;
  const MOUSERECT* first = gauge.mouse_rect;
  if (first->rect_type == MOUSE_RECT_EOL) return 0;
  if (first->help_id) return first->help_id;
  if (first[1].rect_type == MOUSE_RECT_TOOLTIP) return first[1].help_id;
  // An enclosing parent without help: the help of the first area inside it.
  if (first->rect_type == MOUSE_RECT_PARENT &&
      (first[1].rect_type == MOUSE_RECT_PARENT || first[1].rect_type == MOUSE_RECT_CHILD))
    return first[1].help_id;
  return 0;
}

namespace {

// More gauges than a module's list holds: a list this long is taken to have
// lost its end.
constexpr size_t kMostGauges = 1024;

}  // namespace

Module& Host::load(const std::string& path) {
  std::string error;
  void* library = open_library(path, error);
  if (!library) throw BenchError(path + ": " + error);
  auto module = std::make_unique<Module>();  // closes the library if a check fails
  module->path_ = path;
  module->library_ = library;
  ModuleMemory memory(library, path);

  auto [linkage_bytes, linkage_size] =
      memory.record("Linkage", GAUGES_LINKAGE_LIST_OFFSET + sizeof(GAUGEHDR*), false);
  auto* import = reinterpret_cast<IMPORT_TABLE*>(
      memory.record("ImportTable", sizeof(IMPORT_TABLE), true).first);
  auto* linkage = reinterpret_cast<GAUGESLINKAGE_HEAD*>(linkage_bytes);
  if (linkage->module_id != GAUGES_LINKAGE_ID || import->keyword != IMPORT_TABLE_KEYWORD)
    memory.fail("not a gauge module: its Linkage and ImportTable records carry the wrong ids");

  auto** gauges = reinterpret_cast<GAUGEHDR**>(linkage_bytes + GAUGES_LINKAGE_LIST_OFFSET);
  size_t entries =
      std::min((linkage_size - GAUGES_LINKAGE_LIST_OFFSET) / sizeof(GAUGEHDR*), kMostGauges + 1);
  size_t count = 0;
  while (count < entries && gauges[count]) ++count;
  if (count == entries) memory.fail("Linkage's gauge list has no end within the record");
  for (size_t i = 0; i < count; ++i) {
    GAUGEHDR* gauge = gauges[i];
    if (memory.data_at(gauge) < sizeof(GAUGEHDR))
      memory.fail("gauge " + std::to_string(i + 1) + "'s header lies outside the module");
    if (gauge->gauge_name && !memory.holds_text(gauge->gauge_name))
      memory.fail("gauge " + std::to_string(i + 1) + "'s name lies outside the module");
    check_gauge_tables(*gauge, i + 1, memory);
    module->gauges_.push_back(gauge);
  }
  module->linkage_ = linkage;
  module->version_ = linkage->version;
  module->resource_handle_ = library_resource_handle(library);
  module->resources_ = memory.record(BENCH_RESOURCES_SYMBOL, 0, false, false).first;

  if (auto* platform_slot = reinterpret_cast<const PlatformServices**>(
          memory.record(BENCH_PLATFORM_SYMBOL, sizeof(void*), true, false).first))
    *platform_slot = &BenchPlatform::services();
  import->panels = &services_;
#if defined(_WIN32)
  record_platform_calls(library);
#endif
  starting_ = module.get();
  if (linkage->module_init) linkage->module_init();
  starting_ = nullptr;
  modules_.push_back(std::move(module));
  return *modules_.back();
}

void Host::unload(Module& module) {
  for (auto& p : placements_)
    if (&p->module() == &module && p->installed()) remove(*p);
  std::erase_if(placements_, [&](const auto& p) { return &p->module() == &module; });
  starting_ = &module;
  if (module.linkage_->module_deinit) module.linkage_->module_deinit();
  starting_ = nullptr;
  std::erase_if(modules_, [&](const auto& m) { return m.get() == &module; });
}

// ---------------------------------------------------------------------------
// Placements and the service sequence.

ElementState& Placement::element(size_t index) {
  if (index >= elements_.size())
    throw BenchError(std::string(name()) + ": no element " + std::to_string(index));
  return *elements_[index];
}

ElementState& Placement::element_by_bitmap(uint32_t bitmap_id) {
  for (ElementState* s : elements_)
    if (s->element->resource_id == bitmap_id) return *s;
  throw BenchError(std::string(name()) + ": no element with bitmap " + std::to_string(bitmap_id));
}

Placement& Host::place(Module& module, std::string_view gauge_name, std::string parameters) {
  GAUGEHDR* gauge = module.find(gauge_name);
  if (!gauge) throw BenchError(module.path() + ": no gauge named " + std::string(gauge_name));
  auto placement = std::make_unique<Placement>();
  placement->module_ = &module;
  placement->static_header_ = gauge;
  placement->parameters_ = std::move(parameters);
  if (gauge->gauge_header_version >= GAUGE_HEADER_VERSION_320) {
    placement->own_header_ = std::make_unique<GAUGEHDR>(*gauge);
    placement->own_header_->parameters =
        placement->parameters_.empty() ? nullptr : placement->parameters_.c_str();
    placement->header_ = placement->own_header_.get();
  } else {
    placement->header_ = gauge;
  }
  placements_.push_back(std::move(placement));
  return *placements_.back();
}

Placement& Host::add(Module& module, std::string_view gauge_name, std::string parameters) {
  Placement& p = place(module, gauge_name, std::move(parameters));
  install(p);
  return p;
}

void Host::callback(Placement& placement, int32_t service, uintptr_t extra) {
  GAUGEHDR& h = placement.header();
  if (h.gauge_header_version >= GAUGE_HEADER_VERSION_320 && h.gauge_callback)
    h.gauge_callback(&h, service, extra);
}

void Host::install(Placement& p) {
  if (p.installed_) return;
  check_element_tree(*p.static_header_);
  Placement* outer = servicing_;
  servicing_ = &p;
  p.elements_.clear();
  p.states_.clear();
  p.arena_.clear();
  GAUGEHDR& h = p.header();
  void* resources = p.module().resource_handle();
  if (h.gauge_header_version >= GAUGE_HEADER_VERSION_320) {
    h.elements_list = copy_tree(p, p.static_header_->elements_list);
    h.mouse_rect = copy_mouse_list(p, p.static_header_->mouse_rect);
    p.root_ = h.elements_list;
    element_list_install(p.root_, resources);
    p.tree_elements_ = p.elements_.size();
    if (p.root_) p.size_ = state_of(p.root_).image.dim;
    if (h.mouse_rect) {
      mouse_list_install(h.mouse_rect, &h, p.root_ ? &state_of(p.root_).image.dim : nullptr);
      mouse_list_register(h.mouse_rect, &h);
    }
    p.installed_ = true;
    callback(p, SERVICE_INSTALL, reinterpret_cast<uintptr_t>(resources));
    callback(p, SERVICE_PRE_INITIALIZE);
    callback(p, SERVICE_CONNECT_TO_WINDOW);
  } else {
    // The module's own tables serve one placement at a time.
    for (const auto& other : placements_)
      if (other.get() != &p && other->installed_ && other->header_ == p.header_) {
        servicing_ = outer;
        throw BenchError(std::string(h.gauge_name ? h.gauge_name : "?") +
                         ": works in place and is installed already");
      }
    p.root_ = h.elements_list;
    p.installed_ = true;
    if (h.query_routine) h.query_routine();
    if (h.install_routine) h.install_routine(resources);
    if (h.gauge_header_version >= GAUGE_HEADER_VERSION_2BC && h.mouse_rect) {
      mouse_list_install(h.mouse_rect, &h,
                         p.root_ && p.root_->host_state ? &state_of(p.root_).image.dim : nullptr);
      mouse_list_register(h.mouse_rect, &h);
    }
    if (h.initialize_routine) h.initialize_routine();
  }
  servicing_ = outer;
}

void Host::remove(Placement& p) {
  if (!p.installed_) return;
  if (held_ && held_->placement == &p) held_.reset();
  Placement* outer = servicing_;
  servicing_ = &p;
  GAUGEHDR& h = p.header();
  if (h.gauge_header_version >= GAUGE_HEADER_VERSION_320) {
    callback(p, SERVICE_DISCONNECT);
    callback(p, SERVICE_PRE_KILL);
    if (h.mouse_rect) mouse_list_unregister(h.mouse_rect, &h);
    element_list_kill(p.root_);
  } else {
    if (h.kill_routine) h.kill_routine();
    if (h.gauge_header_version >= GAUGE_HEADER_VERSION_2BC && h.mouse_rect)
      mouse_list_unregister(h.mouse_rect, &h);
  }
  // Registrations the gauge left behind go with it.
  std::erase_if(registrations_, [&](const Registration& r) { return r.gauge == &h; });
  p.installed_ = false;
  p.elements_.clear();
  p.tree_elements_ = 0;
  servicing_ = outer;
}

void Host::frame() {
  sim_.before_frame(kFramePeriod);
  for (auto& owned : placements_) {
    Placement& p = *owned;
    if (!p.installed_) continue;
    servicing_ = &p;
    GAUGEHDR& h = p.header();
    if (h.gauge_header_version >= GAUGE_HEADER_VERSION_320) {
      callback(p, SERVICE_PRE_UPDATE);
      update_placement(p);
      callback(p, SERVICE_PRE_DRAW);
      callback(p, SERVICE_POST_DRAW);
    } else {
      if (h.update_routine) h.update_routine();
      if (h.generate_routine) h.generate_routine(0);
      if (h.draw_routine) h.draw_routine();
    }
    servicing_ = nullptr;
  }
  if (held_ && ++held_->frames % repeat_interval_ == 0) repeat();
  time_ += kFramePeriod;
  ++frame_count_;
  if (after_frame) after_frame();
}

Placement* Host::placement_of(GAUGEHDR* gauge) {
  for (auto& p : placements_)
    if (&p->header() == gauge) return p.get();
  return nullptr;
}

}  // namespace panelbench
