// The film: the scenario runs on the host; after every gauge frame the film
// shoots the film frames that frame covers, mixes the sound up to the
// frame's end (no later sound can begin before it) and notes the key events
// the frame sent for the captions.
#include "bench/film/film.h"

#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>

#include "bench/audio/mixer.h"
#include "bench/film/ffmpeg.h"
#include "bench/film/picture.h"
#include "bench/panelcfg/window_picture.h"
#include "bench/scenario/runner.h"
#include "bench/scenario/scenario.h"

namespace panelbench {

namespace {

// At most this many key events stay in the caption strip; older ones drop out.
constexpr size_t kCaptionEvents = 3;
constexpr size_t kMixChunk = 4096;  // frames mixed at a time

struct SoundFileClose {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileClose>;

// Opens a WAV for writing at the mixer's rate and channel count, as 16-bit PCM; libsndfile's own
// message explains a failure.
SoundFile open_wav(const std::string& path) {
  SF_INFO format{.frames = 0,
                 .samplerate = int(SoundMixer::kRate),
                 .channels = int(SoundMixer::kChannels),
                 .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                 .sections = 0,
                 .seekable = 0};
  SoundFile file(sf_open(path.c_str(), SFM_WRITE, &format));
  if (!file) throw BenchError(path + ": cannot write the sound (" + sf_strerror(nullptr) + ")");
  return file;
}

// Files removed when the film is done with them (or fails).
struct PendingFiles {
  std::vector<std::filesystem::path> paths;
  ~PendingFiles() {
    std::error_code ignored;
    for (const auto& p : paths) std::filesystem::remove(p, ignored);
  }
};

// "[#####-----]  120/900 frames  0:42 left", redrawn in place.
class ProgressBar {
 public:
  explicit ProgressBar(uint64_t total) : total_(total), start_(Clock::now()) {}
  void show(uint64_t done) {
    // Redraws only on every tenth frame and on the last, and never with an unknown total of 0.
    if (total_ == 0 || (done % 10 != 0 && done != total_)) return;
    constexpr int kWidth = 30;
    uint64_t shown = std::min(done, total_);
    int filled = int(kWidth * shown / total_);
    double spent = std::chrono::duration<double>(Clock::now() - start_).count();
    // Time left assumes each remaining frame takes as long as the frames done so far: 120 of 900
    // after 14 s gives 14 × 780 / 120 = 91 s, shown as 1:31.
    int left = shown ? int(spent * double(total_ - shown) / double(shown)) : 0;
    std::fprintf(stderr, "\rfilm [%s%s] %5llu/%llu frames  %d:%02d left ",
                 std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(kWidth - filled), '-').c_str(), (unsigned long long)shown,
                 (unsigned long long)total_, left / 60, left % 60);
    std::fflush(stderr);
  }
  void end() {
    if (total_) std::fprintf(stderr, "\n");
  }

 private:
  using Clock = std::chrono::steady_clock;
  uint64_t total_;
  Clock::time_point start_;
};

// The gauge frames the scenario runs, from a run that films nothing (for
// the progress bar); 0 when that run fails (the filmed run will say why).
uint64_t count_gauge_frames(const FilmOptions& o) {
  // A separate host, so this dry run shares no state with the filmed run; its output goes nowhere.
  Host host;
  if (o.aircraft) host.sim().start_aircraft(*o.aircraft);
  std::ostringstream ignored;
  if (run_scenario_file(host, o.scenario_path, o.module_dir, ignored, ignored) != 0) return 0;
  return host.frame_count();
}

// Film frames for a number of gauge frames: those at or before the last
// gauge frame's start.
uint64_t film_frames_for(uint64_t gauge_frames, int fps) {
  // Counts the film frames k with k / fps before gauge_frames / kFrameRate, which is the ceiling
  // of gauge_frames × fps / kFrameRate; for instance, 3 gauge frames at a gauge rate of 20 and 30
  // fps would give ceil(90 / 20) = 5.
  return (gauge_frames * uint64_t(fps) + Host::kFrameRate - 1) / Host::kFrameRate;
}

// Films one scenario run: the host calls frame_done after each gauge frame, the runner arrives
// through watch, and finish closes both streams.
class Film {
 public:
  Film(const FilmOptions& o, Host& host, const std::filesystem::path& video,
       const std::filesystem::path& wav, uint64_t expected_frames)
      : o_(o),
        host_(host),
        video_path_(video),
        wav_(open_wav(wav.string())),
        progress_(expected_frames) {
    mixer_.follow(host);
  }

  void watch(const Runner& runner) { runner_ = &runner; }

  // After each gauge frame.
  void frame_done() {
    note_key_events();
    uint64_t gauge_frames = host_.frame_count();
    while (shot_ < film_frames_for(gauge_frames, o_.fps)) shoot();
    mix_until(gauge_frames * SoundMixer::kRate / Host::kFrameRate);
  }

  FilmMade finish() {
    // Sound is mixed to the end of the last shot frame so the WAV lasts as long as the video;
    // nothing more is mixed if it is already that far.
    mix_until(shot_ * SoundMixer::kRate / uint64_t(o_.fps));
    progress_.end();
    if (!encoder_) throw BenchError(o_.scenario_path + ": the scenario runs no frame to film");
    // The encoder is finished before the WAV is closed, so both files are complete when film()
    // puts them together.
    encoder_->finish();
    wav_.reset();
    return {shot_, width_, height_, double(shot_) / o_.fps};
  }

 private:
  // The window to film, found when the first frame is shot.
  const PanelWindow* window() const {
    const LoadedPanel* panel = runner_ ? runner_->loaded_panel() : nullptr;
    if (!panel) {
      if (!o_.window.empty())
        throw BenchError(o_.scenario_path + ": no panel loaded for --window " + o_.window);
      return nullptr;
    }
    if (!o_.window.empty()) {
      const PanelWindow* w = find_window(*panel, o_.window);
      if (!w) throw BenchError(o_.scenario_path + ": the panel has no window '" + o_.window + "'");
      return w;
    }
    const PanelWindow* main = find_window(*panel, "MAIN_PANEL");
    if (main) return main;
    if (panel->config.windows.empty()) throw BenchError("the panel has no window");
    return &panel->config.windows.front();
  }

  void shoot() {
    // The encoder starts lazily, so a scenario that runs no frame leaves encoder_ null and
    // finish() throws.
    if (!encoder_) start_encoder();
    Surface view = view_->frame();
    double time = double(shot_) / o_.fps;
    Surface frame = compose_frame(view.get(), width_, height_, o_.captions, time, events_);
    const auto* pixels = cairo_image_surface_get_data(frame.get());
    int stride = cairo_image_surface_get_stride(frame.get());
    // Rows are sent one by one because the cairo stride may be larger than width × 4 bytes of
    // BGRA.
    for (int y = 0; y < height_; ++y) encoder_->write(pixels + size_t(y) * stride, width_ * 4u);
    progress_.show(++shot_);
  }

  // The film's size comes from the first picture, even on both sides as
  // H.264 wants.
  void start_encoder() {
    window_ = window();
    const LoadedPanel* panel = runner_ ? runner_->loaded_panel() : nullptr;
    view_ = std::make_unique<FilmView>(host_, panel, window_, o_.scale);
    Surface first = view_->frame();
    if (!first) throw BenchError(o_.scenario_path + ": nothing to film (no gauge placed)");
    // Rounded up to even: a 301-pixel-wide picture gives a 302-pixel film, and compose_frame
    // leaves the extra column black.
    width_ = (cairo_image_surface_get_width(first.get()) + 1) / 2 * 2;
    height_ =
        (cairo_image_surface_get_height(first.get()) + (o_.captions ? kCaptionHeight : 0) + 1) / 2 *
        2;
    encoder_ = std::make_unique<FfmpegProcess>(
        std::vector<std::string>{"-y",
                                 "-f",
                                 "rawvideo",
                                 "-pixel_format",
                                 "bgra",
                                 "-video_size",
                                 std::to_string(width_) + "x" + std::to_string(height_),
                                 "-framerate",
                                 std::to_string(o_.fps),
                                 "-i",
                                 "pipe:0",
                                 "-c:v",
                                 "libx264",
                                 "-preset",
                                 "veryfast",
                                 "-crf",
                                 "20",
                                 "-pix_fmt",
                                 "yuv420p",
                                 video_path_.string()},
        true);
  }

  // Counts in sample frames; mixes at most kMixChunk at a time into a stack buffer until mixed_
  // reaches frame, and a short write throws.
  void mix_until(uint64_t frame) {
    int16_t samples[kMixChunk * SoundMixer::kChannels];
    while (mixed_ < frame) {
      size_t count = size_t(std::min<uint64_t>(frame - mixed_, kMixChunk));
      mixer_.mix(samples, count);
      if (sf_writef_short(wav_.get(), samples, sf_count_t(count)) != sf_count_t(count))
        throw BenchError("cannot write the sound (" + std::string(sf_strerror(wav_.get())) + ")");
      mixed_ += count;
    }
  }

  void note_key_events() {
    const auto& log = host_.sim().key_events();
    double frame_start = host_.time() - Host::kFramePeriod;
    // Starts at the first event not yet seen; the min keeps a log that is shorter than before from
    // being indexed past its end.
    for (size_t i = std::min(seen_events_, log.size()); i < log.size(); ++i) {
      const char* name = key_event_name(log[i].id);
      std::string caption = "key event ";
      if (name)
        caption = name;
      else
        caption += hex(log[i].id);
      if (log[i].value != 0) caption.append(" ").append(std::to_string(log[i].value));
      // Sent during the frame just run, or by the scenario before it.
      events_.push_back({frame_start, caption});
      // Oldest first, so erasing the front keeps the newest kCaptionEvents.
      if (events_.size() > kCaptionEvents) events_.erase(events_.begin());
    }
    seen_events_ = log.size();
  }

  const FilmOptions& o_;
  Host& host_;
  std::filesystem::path video_path_;
  SoundFile wav_;
  SoundMixer mixer_;
  ProgressBar progress_;
  const Runner* runner_ = nullptr;
  const PanelWindow* window_ = nullptr;
  std::unique_ptr<FilmView> view_;
  std::unique_ptr<FfmpegProcess> encoder_;
  int width_ = 0, height_ = 0;
  uint64_t shot_ = 0;
  uint64_t mixed_ = 0;
  size_t seen_events_ = 0;
  std::vector<CaptionEvent> events_;
};

}  // namespace

FilmMade film(const FilmOptions& o, std::ostream& err) {
  if (o.fps < 1 || o.fps > 120) throw BenchError("--fps takes 1 to 120 frames a second");
  // The dry run costs a whole extra run of the scenario, so it happens only when a progress bar is
  // asked for; 0 keeps the bar silent.
  uint64_t expected = o.progress ? film_frames_for(count_gauge_frames(o), o.fps) : 0;
  std::filesystem::path output = o.output_path;
  PendingFiles pending;
  std::filesystem::path video = output.string() + ".video.mp4";
  std::filesystem::path wav = o.wav_path.empty() ? output.string() + ".sound.wav" : o.wav_path;
  // Until success every file, including the output, is removed on the way out, so a failure leaves
  // nothing behind.
  pending.paths = {video, wav, output};

  FilmMade made;
  {
    Host host;
    if (o.aircraft) host.sim().start_aircraft(*o.aircraft);
    Film film(o, host, video, wav, expected);
    host.after_frame = [&film] { film.frame_done(); };
    std::ostringstream lines;
    int status = run_scenario_file(host, o.scenario_path, o.module_dir, lines, err,
                                   LogFormat::prose, [&film](const Runner& r) { film.watch(r); });
    // The callback refers to film, which is destroyed before host at the end of the block, so it
    // is dropped here.
    host.after_frame = nullptr;
    if (status != 0) throw BenchError("the scenario stopped; no film made");
    made = film.finish();
  }
  // Copies the H.264 stream as it is and encodes only the sound as AAC; +faststart moves the MP4's
  // index to the front.
  run_ffmpeg({"-y", "-i", video.string(), "-i", wav.string(), "-map", "0:v", "-map", "1:a", "-c:v",
              "copy", "-c:a", "aac", "-b:a", "160k", "-movflags", "+faststart", output.string()});
  // On success only the intermediates are removed: the video always, and the WAV only when none
  // was asked to be kept.
  pending.paths = {video};
  if (o.wav_path.empty()) pending.paths.push_back(wav);
  return made;
}

}  // namespace panelbench
