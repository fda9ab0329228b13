#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

struct FreeMixChunk {
    void operator()(Mix_Chunk* chunk) const;
};
using MixChunkPtr = std::unique_ptr<Mix_Chunk, FreeMixChunk>;

// Samples turned into the open mixer's own format (its rate and channels), as the mixer
// plays them. Resampling a clip takes a few milliseconds, so the audio worker does it, not
// the frame thread. Null, with `error` for the log, when the mixer cannot take them.
MixChunkPtr mixerChunk(const std::vector<int16_t>& samples, int rate, std::string& error);
using MixerConvert = std::function<MixChunkPtr(const std::vector<int16_t>& samples, int rate, std::string& error)>;

}  // namespace engine
