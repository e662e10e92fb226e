/*
 * Plays clips through SDL_mixer on a fixed set of channels. Play resamples a clip at the wanted
 * pitch, or finds it in the cache, picks a channel and records the voice number there. Stop,
 * SetVolume and IsPlaying look the voice up by that number, so a voice whose channel has been
 * given to another is simply not found. The cached chunks point into sample buffers held by the
 * device, so playback must halt before they go.
 */
#include "host/sdl/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace host::sdl {

namespace {
constexpr int channelCount = 32;
constexpr int loopChannels = 2;  // channels 0 and 1: looping voices only

// Maps 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64; values outside the range are clamped.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Frames divides by the pitch, so it must stay above zero; the bounds also limit how long or short
// a resampled clip can get.
float SafePitch(float pitch) { return std::clamp(pitch, 0.05f, 20.0f); }
}  // namespace

// Returns nullptr with `reason` filled in when there is no usable output. Each failure after the
// first step also shuts the audio subsystem down again, so the caller has nothing to undo.
std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& reason, bool acceptSilentDriver) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = std::string("no sound output (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string_view name = driver ? driver : "";
    // The dummy and disk drivers start without error but nobody hears them, so they count as no
    // output unless the caller accepts them.
    if (name.empty() || (!acceptSilentDriver && (name == "dummy" || name == "disk"))) {
        reason = "no sound output (driver " + std::string(name.empty() ? "none" : name) + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // No changes allowed: SDL converts to whatever the hardware wants, so our chunks always
    // match the format they are made in.
    if (Mix_OpenAudioDevice(outputRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        reason = std::string("no sound output (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(channelCount);
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
    // Voice 0 marks a channel that has no voice.
    device->channelVoice_.assign(channelCount, 0);
    return device;
}

MixerAudioDevice::~MixerAudioDevice() {
    // The order matters: channels stop reading, then the chunks are freed, then the buffers they
    // point into, and the mixer closes last.
    Mix_HaltChannel(-1);
    for (auto& s : sounds_) Mix_FreeChunk(s->chunk);
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::int16_t> MixerAudioDevice::Frames(const AudioClip& clip, float pitch, int rate) {
    // Source samples to advance per output frame. A 22050 Hz clip at rate 44100 and pitch 1 has
    // step 0.5, so 1000 samples become 2000 frames; at pitch 2 the step is 1 and 1000 frames
    // remain.
    const double step = static_cast<double>(clip.sampleRate > 0 ? clip.sampleRate : rate) / rate * SafePitch(pitch);
    // A clip without samples still takes up time as silence: 2 seconds at rate 44100 and pitch 2
    // give 44100 frames.
    const std::size_t source = clip.samples.empty()
                                   ? static_cast<std::size_t>(std::lround(clip.length * static_cast<double>(rate)))
                                   : clip.samples.size();
    const std::size_t count = clip.samples.empty()
                                  ? static_cast<std::size_t>(static_cast<double>(source) / SafePitch(pitch))
                                  : static_cast<std::size_t>(static_cast<double>(source) / step);
    std::vector<std::int16_t> frames(count * 2, 0);
    if (clip.samples.empty()) return frames;
    for (std::size_t i = 0; i < count; ++i) {
        // Linear interpolation between neighbouring samples: plenty for the small pitch
        // changes the game asks for.
        const double at = static_cast<double>(i) * step;
        const std::size_t j = static_cast<std::size_t>(at);
        const float f = static_cast<float>(at - static_cast<double>(j));
        // With step 0.5, frame 3 falls at 1.5, halfway between samples 1 and 2. Past the end both
        // neighbours are the last sample, so nothing is read out of bounds.
        const float a = clip.samples[std::min(j, source - 1)];
        const float b = clip.samples[std::min(j + 1, source - 1)];
        const float s = std::clamp(a + f * (b - a), -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        // The source is one channel; the same value goes to left and right.
        frames[2 * i] = v;
        frames[2 * i + 1] = v;
    }
    return frames;
}

// The pitch is baked into the samples, so each clip and pitch pair has its own entry, with pitches
// less than 0.001 apart shared. The pointer returned stays valid when the vector grows, because
// the entries are held by unique_ptr, but not once ForgetUnused drops the entry.
MixerAudioDevice::Sound* MixerAudioDevice::SoundFor(const AudioClipPtr& clip, float pitch) {
    for (auto& s : sounds_) {
        if (s->clip == clip && std::fabs(s->pitch - pitch) < 1e-3f) return s.get();
    }
    // Cleaning up only when a new sound must be built keeps repeated plays cheap.
    ForgetUnused();
    auto sound = std::make_unique<Sound>();
    sound->clip = clip;
    sound->pitch = pitch;
    sound->frames = Frames(*clip, pitch, outputRate);
    // A clip too short for a single frame gets one silent one, so the chunk has data to point at.
    if (sound->frames.empty()) sound->frames.assign(2, 0);
    // The chunk points into our frames (they do not move with the Sound) and never owns them.
    sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->frames.data()),
                                     static_cast<Uint32>(sound->frames.size() * sizeof(std::int16_t)));
    if (!sound->chunk) return nullptr;
    sounds_.push_back(std::move(sound));
    return sounds_.back().get();
}

void MixerAudioDevice::ForgetUnused() {
    // A chunk whose clip nobody else holds any more, and that no channel plays, is freed, so
    // rebuilt scenes do not pile up sounds.
    std::erase_if(sounds_, [](const std::unique_ptr<Sound>& s) {
        // A count of 1 means that this entry holds the last reference.
        if (s->clip.use_count() > 1) return false;
        for (int ch = 0; ch < channelCount; ++ch) {
            // Mix_GetChunk goes on naming the last chunk after a channel falls silent, so
            // Mix_Playing has to be asked as well.
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == s->chunk) return false;
        }
        Mix_FreeChunk(s->chunk);
        return true;
    });
}

int MixerAudioDevice::FreeChannel(bool loop) {
    // Loops use channels 0 and 1, other sounds 2 to 31, so a burst of effects cannot cut off a
    // loop.
    const int first = loop ? 0 : loopChannels;
    const int last = loop ? loopChannels : channelCount;
    for (int ch = first; ch < last; ++ch) {
        if (!Mix_Playing(ch)) return ch;
    }
    // All busy: the oldest voice of the range gives way.
    int oldest = first;
    for (int ch = first; ch < last; ++ch) {
        // Voice numbers rise with each Play, so the smallest is the oldest.
        if (channelVoice_[static_cast<std::size_t>(ch)] < channelVoice_[static_cast<std::size_t>(oldest)]) oldest = ch;
    }
    Mix_HaltChannel(oldest);
    return oldest;
}

int MixerAudioDevice::ChannelOf(Voice voice) const {
    // Without this, voice 0 would match the first channel that has no voice.
    if (voice == 0) return -1;
    for (int ch = 0; ch < channelCount; ++ch) {
        if (channelVoice_[static_cast<std::size_t>(ch)] == voice) return ch;
    }
    return -1;
}

AudioDevice::Voice MixerAudioDevice::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
    if (!clip) return 0;
    const Voice v = next_++;
    // On wrapping round, 0 is skipped because it means no voice.
    if (next_ == 0) next_ = 1;
    Sound* sound = SoundFor(clip, SafePitch(pitch));
    // The number matches no channel, so Stop and SetVolume ignore it and IsPlaying says false.
    if (!sound) return v;  // a voice that never sounds
    const int ch = FreeChannel(loop);
    channelVoice_[static_cast<std::size_t>(ch)] = v;
    // A channel keeps the volume of its previous voice, so it is set before the sound starts.
    Mix_Volume(ch, MixerVolume(volume));
    // -1 repeats without end and 0 plays once. On failure the channel is unmarked, so the voice is
    // not found later.
    if (Mix_PlayChannel(ch, sound->chunk, loop ? -1 : 0) < 0) channelVoice_[static_cast<std::size_t>(ch)] = 0;
    return v;
}

void MixerAudioDevice::Stop(Voice voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<std::size_t>(ch)] = 0;
}

void MixerAudioDevice::SetVolume(Voice voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixerVolume(volume));
}

// Has no effect: the pitch is worked into the samples at Play, so a voice keeps the one it started
// with.
void MixerAudioDevice::SetPitch(Voice /*voice*/, float /*pitch*/) {}

bool MixerAudioDevice::IsPlaying(Voice voice) const {
    const int ch = ChannelOf(voice);
    // A finished voice stays recorded until its channel is reused, so finding the channel is not
    // enough.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

std::unique_ptr<AudioDevice> CreateMixerDevice(std::string& reason) { return MixerAudioDevice::Open(reason); }

}  // namespace host::sdl
