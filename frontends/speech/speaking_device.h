// A device that hands what the screens say to the program's own voice, when the learner asked
// for it: the terminal and the window speak alike.
#pragma once

#include "console/device.h"
#include "console/key.h"
#include "frontends/speech/speech.h"

namespace qa::speech {

class SpeakingDevice : public Device {
 public:
  void say(const Spoken& spoken) override {
    if (speech_ != nullptr) speech_->say(spoken);
  }
  void echo(const SpokenKey& key) override {
    if (speech_ != nullptr) speech_->echo(key);
  }
  void screenCleared() override {
    if (speech_ != nullptr) speech_->screenCleared();
  }

  // The program's own voice, which hears what the screens say and says the screen again at
  // its key; it outlives the device.
  void setSpeech(Speech* speech) { speech_ = speech; }

 protected:
  // Says the screen again at once when `key` is the key for it, even while the program is busy.
  void sayAgainAt(const Key& key) {
    if (speech_ != nullptr && key == Key::extended(keys::kSayAgain)) speech_->sayAgain();
  }

 private:
  Speech* speech_ = nullptr;
};

}  // namespace qa::speech
