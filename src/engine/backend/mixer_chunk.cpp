/*
 * Wraps raw samples as a WAV file in memory and has SDL_mixer load it, which converts them to the
 * format the mixer was opened with.
 */
#include "engine/backend/mixer_chunk.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/backend/sound_synth.h"

namespace engine {

void FreeMixChunk::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

MixChunkPtr mixerChunk(const std::vector<int16_t>& samples, int rate, std::string& error) {
    std::vector<uint8_t> wav = wavBytes(samples, rate);
    // The closing 1 makes the loader close the SDL_RWops itself, on failure too.
    MixChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1));
    if (!chunk) error = std::string("the mixer cannot take the sound: ") + Mix_GetError();
    return chunk;
}

}  // namespace engine
