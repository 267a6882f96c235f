// The console bell of the window: a short, quiet 2 kHz tone. The audio device
// is opened for each ring and closed again once the tone has played, so that
// no audio thread runs while the program waits; where no device opens, the
// bell is silent.
#pragma once

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_timer.h>

#include <cstdint>
#include <vector>

namespace savings {

class Bell {
 public:
  Bell();
  ~Bell();
  Bell(const Bell&) = delete;
  Bell& operator=(const Bell&) = delete;

  void Ring();
  // Called with each event: the bell's own "played" event closes the device.
  void HandleEvent(const SDL_Event& event);

 private:
  static std::uint32_t TimerDone(std::uint32_t interval, void* bell);
  bool Open();
  void ArmTimer();
  void Close();

  std::vector<std::int16_t> tone_;
  SDL_AudioDeviceID device_ = 0;
  bool audio_started_ = false;
  bool broken_ = false;  // the audio could not start: silent from now on
  SDL_TimerID timer_ = 0;
  std::uint32_t event_type_;
};

}  // namespace savings
