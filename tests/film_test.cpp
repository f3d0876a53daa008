// Films of a scenario: five seconds of the sample panel's main window, whose
// gear lever is pulled down two seconds in. ffprobe reads the film's streams
// (one H.264 video at the rate and size asked for, one AAC audio stream, five
// seconds), ffmpeg decodes its sound (silent until the lever's sound, loud
// where it starts) and its frames; a second run, through the panelbench
// command, gives the same sound samples and the same pixels.
#include "bench/film/film.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/bench.h"
#include "tests/support.h"

namespace fs = std::filesystem;

namespace {

const std::string kBenchExe = fs::absolute(PANEL_BENCH_EXE).string();

// A command's standard output.
std::string output_of(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
  pclose(pipe);
  return text;
}

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The film's sound decoded to mono 16-bit samples at 44100 Hz.
std::vector<int16_t> decoded_sound(const fs::path& film) {
  std::string bytes =
      output_of("ffmpeg -v error -i '" + film.string() + "' -map 0:a -ac 1 -ar 44100 -f s16le -");
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

double rms(const std::vector<int16_t>& samples, double from, double to) {
  size_t first = size_t(from * 44100), last = std::min(samples.size(), size_t(to * 44100));
  double sum = 0;
  for (size_t i = first; i < last; ++i) sum += double(samples[i]) * samples[i];
  return last > first ? std::sqrt(sum / double(last - first)) / 32768 : 0;
}

class Film : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("panelbench_film_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    std::ofstream(dir_ / "gear.scenario")
        << "panel " << fs::absolute(PANEL_SAMPLE_DIR "/panel.cfg").string() << "\n"
        << "frames 36\n"
        << "click Window00.gauge82 14 150\n"
        << "frames 54\n";
    options_.scenario_path = (dir_ / "gear.scenario").string();
    options_.module_dir =
        fs::path(testing_support::module_path("Tarnel_Instr")).parent_path().string();
    options_.window = "MAIN_PANEL";
    options_.fps = 10;
    options_.scale = 0.25;
  }
  void TearDown() override { fs::remove_all(dir_); }

  panelbench::FilmMade film(const std::string& name) {
    options_.output_path = (dir_ / (name + ".mp4")).string();
    options_.wav_path = (dir_ / (name + ".wav")).string();
    std::ostringstream err;
    panelbench::FilmMade made = panelbench::film(options_, err);
    EXPECT_EQ(err.str(), "");
    return made;
  }

  fs::path dir_;
  panelbench::FilmOptions options_;
};

TEST_F(Film, FiveSecondsOfAWindowWithTheSoundItsGaugesPlay) {
  panelbench::FilmMade made = film("gear");
  // 320 x 240 for the window at a quarter scale, and the captions strip.
  EXPECT_EQ(made.frames, 50u);
  std::string streams = output_of(
      "ffprobe -v error -show_entries "
      "stream=codec_type,codec_name,width,height,r_frame_rate "
      "-of csv=p=0 '" +
      (dir_ / "gear.mp4").string() + "'");
  EXPECT_EQ(streams, "h264,video,320,264,10/1\naac,audio,0/0\n");
  double seconds =
      std::stod(output_of("ffprobe -v error -show_entries format=duration -of "
                          "csv=p=0 '" +
                          (dir_ / "gear.mp4").string() + "'"));
  EXPECT_NEAR(seconds, 5.0, 0.05);
  EXPECT_FALSE(fs::exists(dir_ / "gear.mp4.video.mp4"));

  // The lever is pulled at two seconds: nothing before, its sound after.
  std::vector<int16_t> sound = decoded_sound(dir_ / "gear.mp4");
  EXPECT_NEAR(double(sound.size()), 5.0 * 44100, 44100 * 0.05);
  EXPECT_LT(rms(sound, 0, 1.95), 0.001);
  EXPECT_GT(rms(sound, 2.0, 2.5), 0.05);
  // The WAV beside it: exactly silent up to the frame the sound began at,
  // heard within the wave's first milliseconds.
  std::string wav = file_bytes(dir_ / "gear.wav");
  ASSERT_EQ(wav.size(), 44u + 5 * 44100 * 4);
  size_t first_heard = (wav.find_first_not_of('\0', 44) - 44) / 4;
  EXPECT_GE(first_heard, 2 * 44100u);
  EXPECT_LT(first_heard, 2 * 44100u + 441);
}

TEST_F(Film, TheSameScenarioGivesTheSameSoundAndPixels) {
  film("first");
  std::string command =
      "'" + kBenchExe + "' film '" + options_.scenario_path + "' --module-dir '" +
      options_.module_dir + "' --window MAIN_PANEL --fps 10 --scale 0.25 --wav '" +
      (dir_ / "second.wav").string() + "' -o '" + (dir_ / "second.mp4").string() + "' 2>&1";
  EXPECT_EQ(output_of(command), (dir_ / "second.mp4").string() + ": 50 frames, 320 x 264, " +
                                    "5.00 s; sound: " + (dir_ / "second.wav").string() + "\n");
  std::string first_wav = file_bytes(dir_ / "first.wav");
  EXPECT_GT(first_wav.size(), 44u);
  EXPECT_TRUE(first_wav == file_bytes(dir_ / "second.wav"));
  // Pixel hashes of frames before, at and after the lever moves.
  auto frame_hashes = [&](const std::string& name) {
    std::istringstream lines(
        output_of("ffmpeg -v error -i '" + (dir_ / name).string() + "' -map 0:v -f framemd5 -"));
    std::vector<std::string> hashes;
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line[0] != '#') hashes.push_back(line.substr(line.rfind(',') + 1));
    return hashes;
  };
  std::vector<std::string> first = frame_hashes("first.mp4"), second = frame_hashes("second.mp4");
  ASSERT_EQ(first.size(), 50u);
  ASSERT_EQ(second.size(), 50u);
  for (size_t frame : {0, 19, 21, 30, 49}) EXPECT_EQ(first[frame], second[frame]) << frame;
  EXPECT_NE(first[19], first[30]) << "the lever moved";
}

// A scenario that stops, or a window the panel lacks, makes no film and
// leaves no file behind.
TEST_F(Film, AFailedFilmLeavesNothing) {
  std::ofstream(dir_ / "bad.scenario")
      << "panel " << fs::absolute(PANEL_SAMPLE_DIR "/panel.cfg").string() << "\n"
      << "frames 3\nclick nowhere 1 2\n";
  const std::pair<std::string, std::string> cases[] = {
      {(dir_ / "bad.scenario").string(), "MAIN_PANEL"},
      {options_.scenario_path, "NO_SUCH_WINDOW"},
  };
  for (const auto& [scenario, window] : cases) {
    SCOPED_TRACE(scenario + " " + window);
    options_.scenario_path = scenario;
    options_.window = window;
    options_.output_path = (dir_ / "out.mp4").string();
    std::ostringstream err;
    EXPECT_THROW(panelbench::film(options_, err), panelbench::BenchError);
    EXPECT_FALSE(fs::exists(dir_ / "out.mp4"));
    EXPECT_FALSE(fs::exists(dir_ / "out.mp4.video.mp4"));
    EXPECT_FALSE(fs::exists(dir_ / "out.mp4.sound.wav"));
  }
}

}  // namespace
