// Placeholder until the audio module lands.
#include "tidy/audio.h"

#include "tidy/engine.h"

namespace tidy {
AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}
AudioSystem::~AudioSystem() = default;
void AudioSystem::Update() {}
void RegisterAnimationAudioTypes(Engine&) {}
}  // namespace tidy
