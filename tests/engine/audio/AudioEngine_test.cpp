#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/SdlMixerAudioBackend.h"

namespace qv {
namespace {

// A short 16-bit mono WAV of silence.
std::string writeWav(const std::filesystem::path& dir) {
    auto path = dir / "tick.wav";
    std::ofstream f(path, std::ios::binary);
    const uint32_t samples = 4410, dataBytes = samples * 2;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f << "RIFF"; u32(36 + dataBytes); f << "WAVEfmt "; u32(16); u16(1); u16(1); u32(44100); u32(88200);
    u16(2); u16(16); f << "data"; u32(dataBytes);
    std::string zeros(dataBytes, '\0');
    f.write(zeros.data(), zeros.size());
    return path.string();
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto rec = std::make_unique<RecordingAudioBackend>([this] { return clock; });
        recorder = rec.get();
        AudioEngine::getInstance().setPathResolver([](const std::string& p) { return "res/" + p; });
        AudioEngine::getInstance().setBackend(std::move(rec));
        recorder->clear();
    }
    void TearDown() override {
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

TEST(SdlMixerAudioBackend, PlaysARealFileOnTheDummyDeviceAndSurvivesAMissingOne) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto dir = std::filesystem::temp_directory_path() / ("qv_audio_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string wav = writeWav(dir);
    {
        SdlMixerAudioBackend backend;
        if (!backend.isOpen()) GTEST_SKIP() << "no dummy audio driver in this SDL build";
        backend.setEffectsVolume(1.0f);
        EXPECT_GE(backend.playEffect(wav, false, 1.0f, 0.0f, 1.0f), 0);
        EXPECT_EQ(backend.playEffect((dir / "missing.ogg").string(), false, 1, 0, 1), -1);
        backend.stopAllEffects();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv
