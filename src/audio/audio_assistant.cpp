#include "audio/audio_assistant.h"

#include <algorithm>

#include "host/settings_store.h"
#include "host/clock.h"

namespace {
bool SwitchOn(std::string_view key) {
    return !host::SettingsStore::HasKey(key) || host::SettingsStore::GetInt(key) > 0;
}
}  // namespace

bool AudioAssistant::SoundOn() { return SwitchOn("sound"); }
bool AudioAssistant::MusicOn() { return SwitchOn("music"); }

void AudioAssistant::OnCreate() {
    main = this;
    const auto sources = sceneObject()->GetBehaviours<host::AudioSource>();
    music = sources.size() > 0 ? sources[0] : nullptr;
    sfx = sources.size() > 1 ? sources[1] : nullptr;

    variantState_ = 0x5eed5011d5ULL;
    data.clear();
    data["ChipHit"] = chipHit;
    data["ChipCrush"] = chipCrush;
    data["BombCrush"] = bombCrush;
    data["CrossBombCrush"] = crossBombCrush;
    data["ColorBombCrush"] = colorBombCrush;
    data["SwapSuccess"] = swapSuccess;
    data["SwapFailed"] = swapFailed;
    data["CreateBomb"] = createBomb;
    data["CreateCrossBomb"] = createCrossBomb;
    data["CreateColorBomb"] = createColorBomb;
    data["TimeWarrning"] = timeWarrning;
    data["YouWin"] = youWin;
    data["YouLose"] = youLose;
    data["Buy"] = buy;

    // A new assistant opens a new mixing window: names left from an earlier scene would
    // otherwise hold back the first effects of this one.
    mixBuffer.clear();
    // Where nothing is played to anyone (host::Scene::unseen), no effect sounds: the window
    // has nothing to hold back.
    if (!host::Scene::unseen()) StartTask(MixBufferRoutine());

    inactiveAudio.clear();
    activeAudio.clear();
    for (int i = 0; i < SoundBufferSize; ++i) {
        auto* source = sceneObject()->AddBehaviour<host::AudioSource>();
        source->SetVolume(1);
        source->loop = false;
        inactiveAudio.emplace_back(source);
    }
}

void AudioAssistant::OnFirstFrame() { SetMusic(MusicOn()); }

void AudioAssistant::OnFrame() {
    // Pool sources that have finished go back to the idle list.
    for (std::size_t i = activeAudio.size(); i-- > 0;) {
        host::AudioSource* source = activeAudio[i].Get();
        if (source && source->isPlaying()) continue;
        if (source) inactiveAudio.push_back(activeAudio[i]);
        activeAudio.erase(activeAudio.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // With no sound playing there is none to take back: PlaySound wakes it.
    if (activeAudio.empty()) SleepFrames();
}

void AudioAssistant::OnDestroyed() {
    if (main == this) main = nullptr;
}

host::Task AudioAssistant::MixBufferRoutine() {
    // The mixing window, stepped once a frame in this task's place by the scheduler.
    float time = 0;
    co_await host::EachFrameWhile{[](void* on) noexcept {
                                      float& since = *static_cast<float*>(on);
                                      if (since >= mixBufferClearDelay) {
                                          mixBuffer.clear();
                                          since = 0;
                                      }
                                      since += host::Clock::realFrameTime();
                                      return true;
                                  },
                                  &time};
}

void AudioAssistant::Shot(std::string_view clip) {
    // Only the player's ears read a sound: nothing in the game waits for one, and the variant
    // is the player's own chance, not the game's.
    if (!main || host::Scene::unseen() || !SoundOn()) return;
    auto it = data.find(clip);
    if (it == data.end()) return;
    if (std::find(mixBuffer.begin(), mixBuffer.end(), clip) != mixBuffer.end()) return;
    const Clips& variants = it->second;
    if (variants.empty()) return;
    mixBuffer.emplace_back(clip);
    const int r = main->PickVariant(static_cast<int>(variants.size()));
    if (host::AudioSource* source = main->sfx.Get()) {
        source->PlayOneShot(variants[static_cast<std::size_t>(r)], 1.0f);
        main->sounded.emplace_back(clip);
    }
}

void AudioAssistant::PlaySound(std::string_view soundName, float pitch) {
    if (host::Scene::unseen() || !SoundOn()) return;
    // Sources destroyed with their object are skipped rather than handed out.
    while (!inactiveAudio.empty() && !inactiveAudio.front()) inactiveAudio.erase(inactiveAudio.begin());
    if (inactiveAudio.empty()) return;
    host::Ref<host::AudioSource> source = inactiveAudio.front();
    inactiveAudio.erase(inactiveAudio.begin());
    activeAudio.push_back(source);
    WakeFrames();
    auto clip = std::find_if(Sounds.begin(), Sounds.end(), [&](const host::AudioClipPtr& c) {
        return c && c->name == soundName;
    });
    if (clip == Sounds.end()) return;
    source->clip = *clip;
    source->SetPitch(pitch);
    source->SetVolume(1);
    source->Play();
    sounded.emplace_back(soundName);
}

void AudioAssistant::PlayMusic(std::string_view track) {
    if (host::Scene::unseen()) return;
    host::AudioClipPtr clip;
    if (track == "Menu") clip = menuMusic;
    else if (track == "Field") clip = fieldMusic;
    if (clip) StartTask(CrossFade(clip));
}

host::Task AudioAssistant::CrossFade(host::AudioClipPtr clip) {
    if (music && music->clip) {
        float d = 1;
        while (d > 0) {
            if (music) music->SetVolume(d * musicVolume);
            d -= host::Clock::realFrameTime();
            co_await host::NextFrame{};
        }
    }
    if (!music) co_return;
    // A source given a new clip stops, as a player changing the record would.
    music->Stop();
    music->clip = clip;
    if (!clip || !MusicOn()) {
        music->Stop();
        co_return;
    }
    float d = 0;
    if (!music->isPlaying()) music->Play();
    while (d < 1) {
        if (music) music->SetVolume(d * musicVolume);
        d += host::Clock::realFrameTime();
        co_await host::NextFrame{};
    }
    if (music) music->SetVolume(musicVolume);
}

void AudioAssistant::SetMusic(bool enable) {
    if (!music) return;
    if (enable) {
        musicVolume = 1;
        // A fade that ran while the music was off left the source at volume 0.
        music->SetVolume(musicVolume);
        if (!music->isPlaying()) music->Play();
    } else {
        musicVolume = 0;
        music->Stop();
    }
}

int AudioAssistant::PickVariant(int count) {
    // splitmix64
    std::uint64_t z = (variantState_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return count > 0 ? static_cast<int>(z % static_cast<std::uint64_t>(count)) : 0;
}

std::vector<std::string> AudioAssistant::TakeSounded() {
    std::vector<std::string> out;
    out.swap(sounded);
    return out;
}
