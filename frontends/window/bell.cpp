// Bell: the tone is made once; each ring queues it on a device opened on
// demand, and a timer closes the device after the last ring has played.
#include "frontends/window/bell.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontends/window/stderr_capture.h"

namespace savings {

namespace {

constexpr int kRate = 48000;
constexpr double kPitch = 2000.0;
constexpr int kToneMs = 80;
constexpr int kFadeSamples = kRate / 400;  // 2.5 ms: no click at either end
constexpr double kVolume = 0.12;
constexpr std::uint32_t kCloseMarginMs = 150;

std::vector<std::int16_t> MakeTone() {
  std::vector<std::int16_t> tone(kRate * kToneMs / 1000);
  int n = static_cast<int>(tone.size());
  for (int i = 0; i < n; ++i) {
    double fade = std::min({1.0, i / double{kFadeSamples}, (n - 1 - i) / double{kFadeSamples}});
    double sample = std::sin(2 * std::numbers::pi * kPitch * i / kRate) * kVolume * fade;
    tone[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(sample * 32767));
  }
  return tone;
}

std::uint32_t QueuedMs(SDL_AudioDeviceID device) {
  constexpr std::uint32_t kBytesPerSecond = kRate * sizeof(std::int16_t);
  return SDL_GetQueuedAudioSize(device) * 1000 / kBytesPerSecond;
}

}  // namespace

// Runs on SDL's timer thread: only hands the main thread an event.
std::uint32_t Bell::TimerDone(std::uint32_t, void* bell) {
  SDL_Event event{};
  event.type = static_cast<Bell*>(bell)->event_type_;
  SDL_PushEvent(&event);
  return 0;  // once
}

Bell::Bell() : tone_(MakeTone()), event_type_(SDL_RegisterEvents(1)) {}

Bell::~Bell() {
  if (timer_ != 0) SDL_RemoveTimer(timer_);
  Close();
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
}

// The sound libraries say at length on standard error that there is no
// sound card; the bell is silent then, and that is all the user needs.
bool Bell::Open() {
  StderrCapture capture;
  if (!audio_started_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) return false;
    audio_started_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // Where a driver starts but finds no sound card, this fails.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Bell::Ring() {
  if (broken_ || event_type_ == static_cast<std::uint32_t>(-1)) return;
  if (device_ == 0 && !Open()) {
    broken_ = true;
    return;
  }
  // Rings faster than the tone pile up no more than two tones.
  auto bytes = static_cast<std::uint32_t>(tone_.size() * sizeof tone_[0]);
  if (SDL_GetQueuedAudioSize(device_) < bytes * 2) SDL_QueueAudio(device_, tone_.data(), bytes);
  ArmTimer();
}

void Bell::ArmTimer() {
  if (timer_ == 0) timer_ = SDL_AddTimer(QueuedMs(device_) + kCloseMarginMs, TimerDone, this);
}

void Bell::HandleEvent(const SDL_Event& event) {
  if (event.type != event_type_) return;
  timer_ = 0;
  if (device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0) {
    ArmTimer();
  } else {
    Close();
  }
}

void Bell::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace savings
