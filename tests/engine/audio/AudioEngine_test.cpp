/*
 * Checks the audio layer from two sides. The engine tests install a recording backend in the
 * AudioEngine singleton, call the engine and read back what reached the backend, stamped by a
 * clock the test sets by hand. The mixer tests open a real SDL_mixer backend, normally on SDL's
 * dummy driver, and feed it a small generated WAV so that chunk sizes and samples can be compared.
 * The output probe and the resampler are also called directly, on made-up directories and short
 * sample lists. The singleton and the process environment outlive a test, so the fixtures set them
 * up anew.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/SdlMixerAudioBackend.h"

namespace qv {
namespace {

// A short 16-bit mono WAV holding a rising ramp, so resampled copies can be told apart.
std::string writeWav(const std::filesystem::path& dir) {
    auto path = dir / "tick.wav";
    std::ofstream f(path, std::ios::binary);
    const uint32_t samples = 4410, dataBytes = samples * 2;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f << "RIFF";
    // The RIFF size counts what follows its own field: 36 bytes of header plus 8820 bytes of
    // samples, 8856 in all.
    u32(36 + dataBytes);
    f << "WAVEfmt ";
    u32(16);
    // Format tag 1 is plain PCM, then comes one channel. The byte rate must agree with the other
    // fields: 44100 frames × 1 channel × 2 bytes = 88200.
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    f << "data";
    u32(dataBytes);
    // The ramp climbs 6 per sample from -13000 to 4409 × 6 - 13000 = 13454, so it stays within 16
    // bits and no two samples are equal.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t(int(i) * 6 - 13000)));
    return path.string();
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto rec = std::make_unique<RecordingAudioBackend>([this] { return clock; });
        // The engine takes ownership in setBackend, so the raw pointer has to be taken before the
        // move. It is good only until TearDown replaces the backend.
        recorder = rec.get();
        AudioEngine::getInstance().setPathResolver([](const std::string& p) { return "res/" + p; });
        AudioEngine::getInstance().setBackend(std::move(rec));
        // Whatever was recorded while the backend was being installed is dropped, so the tests can
        // count entries from zero.
        recorder->clear();
    }
    void TearDown() override {
        // The recorder's clock reads a member of this fixture, so it must leave the singleton
        // before the fixture is destroyed.
        AudioEngine::getInstance().setBackend(nullptr);
        AudioEngine::getInstance().setPathResolver(nullptr);
    }
    double clock = 0;
    RecordingAudioBackend* recorder = nullptr;
};

TEST_F(AudioEngineTest, RecordsEffectsWithTheirParametersAndTime) {
    clock = 1.5;
    AudioEngine::getInstance().playEffect("button.ogg", false, 1.0f, 0.0f, 1.0f);
    clock = 2.0;
    for (int i = 0; i < 3; ++i) AudioEngine::getInstance().playEffect("audio_shape_complete1.ogg");
    ASSERT_EQ(recorder->entries().size(), 4u);
    EXPECT_EQ(recorder->entries()[0].path, "res/button.ogg");
    EXPECT_DOUBLE_EQ(recorder->entries()[0].time, 1.5);
    EXPECT_EQ(recorder->countEffects("audio_shape_complete1.ogg"), 3);
    EXPECT_EQ(recorder->countEffects("button.ogg"), 1);
}

// The engine's getter returns the 2.0 that was asked for, while the last entry recorded by the
// backend holds 1.0.
TEST_F(AudioEngineTest, EffectVolumeAboveOneIsClampedForTheBackendButKeptAsAsked) {
    AudioEngine::getInstance().setEffectsVolume(2.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), 2.0f);
    ASSERT_FALSE(recorder->entries().empty());
    EXPECT_FLOAT_EQ(recorder->entries().back().volume, 1.0f);
}

TEST_F(AudioEngineTest, MusicPauseAndResumeAreRecorded) {
    auto& a = AudioEngine::getInstance();
    a.playBackgroundMusic("bgm.ogg", true);
    a.pauseBackgroundMusic();
    a.resumeBackgroundMusic();
    std::vector<std::string> what;
    for (auto& e : recorder->entries()) what.push_back(e.what);
    EXPECT_EQ(what, (std::vector<std::string>{"music", "pause", "resume"}));
}

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when audio is opened, so it has to be set before a test
        // constructs its backend.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run side by side from deleting each other's
        // files.
        dir = std::filesystem::temp_directory_path() / ("qv_audio_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        wav = writeWav(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string wav;
};

TEST_F(SdlMixerAudioBackendTest, PlaysARealFileOnTheDummyDeviceAndSurvivesAMissingOne) {
    SdlMixerAudioBackend backend;
    if (!backend.isOpen()) GTEST_SKIP() << "no dummy audio driver in this SDL build";
    backend.setEffectsVolume(1.0f);
    EXPECT_GE(backend.playEffect(wav, false, 1.0f, 0.0f, 1.0f), 0);
    std::string missing = (dir / "missing.ogg").string();
    // The missing file is tried at pitch 1 and at pitch 2, so both the plain path and the
    // resampling path have to report failure as -1 instead of using a chunk that was not loaded.
    EXPECT_EQ(backend.playEffect(missing, false, 1, 0, 1), -1);
    EXPECT_EQ(backend.playEffect(missing, false, 2, 0, 1), -1);
    EXPECT_EQ(backend.chunkLengthBytes(missing, 2.0f), 0u);
    backend.stopAllEffects();
}

// Where a sound can come out: a playback device, a sound server's socket or the user's
// chosen driver each count; capture devices and control files do not.
TEST(AudioOutputProbe, FindsACardASoundServerOrTheUsersChoice) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("qv_probe_" + std::to_string(getpid()));
    // Clears anything left by an earlier run that had the same process id; a stale playback device
    // would make the first check fail.
    fs::remove_all(root);
    fs::create_directories(root / "snd");
    fs::create_directories(root / "run" / "pulse");
    auto touch = [](const fs::path& p) { std::ofstream(p).put('x'); };
    // Each call builds a new probe on the same two directories, so a field set for one case does
    // not leak into the next.
    auto probe = [&]() {
        AudioOutputProbe p;
        p.soundDevices = (root / "snd").string();
        p.runtimeDir = (root / "run").string();
        return p;
    };
    touch(root / "snd" / "controlC0");
    touch(root / "snd" / "pcmC0D0c");  // a microphone only
    EXPECT_EQ(probe().missingOutput(), "no sound card (" + (root / "snd").string() + ") and no sound server");
    AudioOutputProbe nothing = probe();
    // A sound directory that does not exist must still give a reason, just like one without
    // playback devices.
    nothing.soundDevices = (root / "absent").string();
    EXPECT_NE(nothing.missingOutput(), "");
    AudioOutputProbe chosen = probe();
    chosen.chosenDriver = "alsa";
    EXPECT_EQ(chosen.missingOutput(), "");
    AudioOutputProbe server = probe();
    server.pulseServer = "tcp:sound.example:4713";
    EXPECT_EQ(server.missingOutput(), "");
    touch(root / "run" / "pipewire-0");
    EXPECT_EQ(probe().missingOutput(), "");
    // Each socket is removed before the next source is tried; otherwise the later checks would
    // pass because of the earlier file.
    fs::remove(root / "run" / "pipewire-0");
    touch(root / "run" / "pulse" / "native");
    EXPECT_EQ(probe().missingOutput(), "");
    fs::remove(root / "run" / "pulse" / "native");
    // The trailing p marks a playback device, where the c of pcmC0D0c marks a capture device.
    touch(root / "snd" / "pcmC1D3p");
    EXPECT_EQ(probe().missingOutput(), "");
    fs::remove_all(root);
}

// With nowhere to play, the backend takes SDL's silent device with one line, and never
// lets SDL's ALSA driver read the configuration and print its errors.
TEST_F(SdlMixerAudioBackendTest, WithoutACardOrServerItOpensTheDummyDeviceWithOneLine) {
    // SetUp named the dummy driver in the environment. That is undone here so that the dummy
    // device found below is the backend's own choice, and because SDL_GetHint also looks at this
    // variable.
    unsetenv("SDL_AUDIODRIVER");
    AudioOutputProbe none;
    none.soundDevices = (dir / "no-snd").string();
    none.runtimeDir = (dir / "no-run").string();
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the backend before stderr is read, so output from closing it
        // would count too, and the hint can be checked after its end.
        SdlMixerAudioBackend backend(none);
        EXPECT_TRUE(backend.isOpen());
        ASSERT_NE(SDL_GetCurrentAudioDriver(), nullptr);
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        EXPECT_GE(backend.playEffect(wav, false, 1.0f, 0.0f, 1.0f), 0);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "warning: audio: no sound card (" + none.soundDevices +
                       ") and no sound server; the game stays silent\n");
    // The hint does not outlive the backend: a later one follows its own probe.
    EXPECT_EQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), nullptr);
}

// Reads interleaved 16-bit frame `frame`, channel `c`, of a chunk.
int sampleAt(const Mix_Chunk* chunk, size_t frame, int c, int channels) {
    int16_t v;
    // Example: frame 3, channel 1 of a stereo chunk starts at byte (3 × 2 + 1) × 2 = 14. Nothing
    // checks the range, so callers must keep the frame inside the chunk.
    std::memcpy(&v, chunk->abuf + (frame * size_t(channels) + size_t(c)) * 2, 2);
    return v;
}

TEST_F(SdlMixerAudioBackendTest, PitchPlaysAResampledCopyMadeOncePerPitch) {
    SdlMixerAudioBackend backend;
    if (!backend.isOpen()) GTEST_SKIP() << "no dummy audio driver in this SDL build";
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // SDL_mixer converts a loaded file to the format of the opened device, so lengths are measured
    // in the device's frames and compared with each other, not with the size of the WAV.
    Mix_QuerySpec(&frequency, &format, &channels);
    const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels);

    const size_t original = backend.chunkLengthBytes(wav, 1.0f);
    ASSERT_GT(original, 0u);
    const size_t doubled = backend.chunkLengthBytes(wav, 2.0f);
    // One frame of slack allows for an odd frame count, which cannot be halved evenly; the next
    // check makes sure that no frame is cut in the middle.
    EXPECT_NEAR(double(doubled), double(original) / 2, double(frameBytes));
    EXPECT_EQ(doubled % frameBytes, 0u);
    // Out-of-range pitches are clamped to 0.25..4.
    EXPECT_EQ(backend.chunkLengthBytes(wav, 100.0f), backend.chunkLengthBytes(wav, 4.0f));
    EXPECT_NEAR(double(backend.chunkLengthBytes(wav, 0.01f)), double(original) * 4, double(frameBytes));
    // NaN passes through ordinary comparisons as false, so it needs its own check; it has to play
    // at pitch 1.
    EXPECT_EQ(backend.chunkLengthBytes(wav, NAN), original);

    // Looped, so each channel still holds its chunk when asked.
    int atOne = backend.playEffect(wav, true, 1.0f, 0, 1);
    int atTwo = backend.playEffect(wav, true, 2.0f, 0, 1);
    int atNearlyTwo = backend.playEffect(wav, true, 2.004f, 0, 1);  // the same pitch to 0.01
    int atHalf = backend.playEffect(wav, true, 0.5f, 0, 1);
    ASSERT_GE(atOne, 0);
    ASSERT_GE(atTwo, 0);
    ASSERT_GE(atNearlyTwo, 0);
    ASSERT_GE(atHalf, 0);
    Mix_Chunk* plain = Mix_GetChunk(atOne);
    Mix_Chunk* fast = Mix_GetChunk(atTwo);
    Mix_Chunk* slow = Mix_GetChunk(atHalf);
    ASSERT_TRUE(plain && fast && slow);
    EXPECT_EQ(plain->alen, original);
    EXPECT_EQ(fast->alen, doubled);
    EXPECT_NE(fast, plain);
    // Comparing pointers proves that the copy is shared: 2.004 rounds to 2.00 and gets the chunk
    // already made for 2.0.
    EXPECT_EQ(Mix_GetChunk(atNearlyTwo), fast);

    if (format == AUDIO_S16SYS) {
        // Twice as fast takes every other frame; half as fast puts the mean between two.
        const size_t frames = original / frameBytes;
        // The bound keeps frame 2j of the plain chunk in range, and with it j + 1. Stepping by 97
        // samples the whole length without comparing every frame.
        for (size_t j = 0; 2 * j + 2 < frames; j += 97) {
            for (int c = 0; c < channels; ++c) {
                EXPECT_EQ(sampleAt(fast, j, c, channels), sampleAt(plain, 2 * j, c, channels)) << j;
                int mean = (sampleAt(plain, j, c, channels) + sampleAt(plain, j + 1, c, channels)) / 2;
                // Frame 2j + 1 at half speed falls at source position j + 0.5. The slack of 1
                // covers different rounding of the mean.
                EXPECT_NEAR(sampleAt(slow, 2 * j + 1, c, channels), mean, 1) << j;
            }
        }
    }
    backend.stopAllEffects();
}

TEST(SdlMixerAudioBackendResample, InterpolatesEachChannelInTheMixerFormats) {
    auto bytesOf = [](const auto& samples) {
        std::vector<uint8_t> b(samples.size() * sizeof(samples[0]));
        std::memcpy(b.data(), samples.data(), b.size());
        return b;
    };
    // Stereo 16-bit: left rises by 10, right by -10.
    std::vector<int16_t> s16 = {0, 100, 10, 90, 20, 80, 30, 70};
    std::vector<uint8_t> out;
    // The temporary byte vector lives until the whole call has ended, so passing its data pointer
    // is fine. At pitch 2, four frames become two, taken from source frames 0 and 2.
    ASSERT_TRUE(
        SdlMixerAudioBackend::resample(bytesOf(s16).data(), s16.size() * 2, AUDIO_S16SYS, 2, 2.0f, out));
    std::vector<int16_t> got(out.size() / 2);
    std::memcpy(got.data(), out.data(), out.size());
    EXPECT_EQ(got, (std::vector<int16_t>{0, 100, 20, 80}));
    ASSERT_TRUE(
        SdlMixerAudioBackend::resample(bytesOf(s16).data(), s16.size() * 2, AUDIO_S16SYS, 2, 0.5f, out));
    got.resize(out.size() / 2);
    std::memcpy(got.data(), out.data(), out.size());
    // The last frame is held where there is nothing after it to reach for.
    EXPECT_EQ(got, (std::vector<int16_t>{0, 100, 5, 95, 10, 90, 15, 85, 20, 80, 25, 75, 30, 70, 30, 70}));

    // Three float channels at 4/3 speed.
    std::vector<float> f32 = {0, 1, -1, 3, 4, -4, 6, 7, -7, 9, 10, -10};
    ASSERT_TRUE(SdlMixerAudioBackend::resample(bytesOf(f32).data(), f32.size() * 4, AUDIO_F32SYS, 3,
                                               4.0f / 3.0f, out));
    std::vector<float> gotF(out.size() / 4);
    std::memcpy(gotF.data(), out.data(), out.size());
    std::vector<float> want = {0, 1, -1, 4, 5, -5, 8, 9, -9};
    ASSERT_EQ(gotF.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(gotF[i], want[i], 1e-4) << i;

    // Other sample formats are left to play at pitch 1.
    out = {42};
    EXPECT_FALSE(SdlMixerAudioBackend::resample(bytesOf(s16).data(), s16.size() * 2, AUDIO_U8, 2, 2.0f, out));
    EXPECT_EQ(out, std::vector<uint8_t>{42});
}

}  // namespace
}  // namespace qv
