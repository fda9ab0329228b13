#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Ogg Vorbis, the voice pack's format: the mixer and every browser play it.
// `quality` is libvorbis's scale (0.0 small .. 1.0 best).
bool encodeOggVorbis(const std::vector<int16_t>& samples, int rate, float quality, std::vector<uint8_t>& out,
                     std::string& error);
// Decodes to 16-bit mono (channels mixed down). False, with a reason, for anything else.
bool decodeOggVorbis(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& rate, std::string& error);

}  // namespace engine
