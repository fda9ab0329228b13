/*
 * Turns mono 16-bit samples into an Ogg Vorbis file held in memory, and back. Encoding feeds the
 * samples to libvorbis in pieces, collects the packets it produces in an ogg stream, and appends
 * each finished page to the output. Decoding lets vorbisfile read the bytes through three
 * callbacks that share one read position, then averages the channels into one.
 */
#include "engine/backend/ogg_vorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

void append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The read position behind the three callbacks. It only borrows the bytes, so they must outlive
// the OggVorbis_File, and `at` stays within 0 and their size.
struct Reading {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Follows fread: copies what is left at most and returns the number of whole items, 0 at the end.
size_t readPart(void* into, size_t size, size_t count, void* source) {
    auto* r = static_cast<Reading*>(source);
    size_t want = size * count, left = r->bytes->size() - r->at, n = std::min(want, left);
    std::memcpy(into, r->bytes->data() + r->at, n);
    r->at += n;
    return size ? n / size : 0;
}

// Follows fseek. A target outside the bytes is refused and the position stays as it was, so the
// subtraction in readPart cannot wrap below zero.
int seekTo(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reading*>(source);
    long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (long long)r->at : (long long)r->bytes->size();
    long long to = base + offset;
    if (to < 0 || to > (long long)r->bytes->size()) return -1;
    r->at = size_t(to);
    return 0;
}

long tellAt(void* source) { return long(static_cast<Reading*>(source)->at); }

}  // namespace

bool encodeOggVorbis(const std::vector<int16_t>& samples, int rate, float quality, std::vector<uint8_t>& out,
                     std::string& error) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "libvorbis cannot encode at " + std::to_string(rate) + " Hz";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // one stream per file: a fixed serial keeps the output reproducible
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    ogg_page page;
    // Flushing forces the three header packets out now, so the audio starts on a fresh page as the
    // format demands.
    out.clear();
    while (ogg_stream_flush(&stream, &page)) append(out, page);

    const size_t chunk = 4096;
    // Runs one pass beyond the last sample: 5000 samples give passes of 4096, 904 and 0. The empty
    // pass marks the end, and its inner loop drains what the encoder still holds.
    for (size_t at = 0;; at += chunk) {
        size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = float(samples[at + i]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(n));
        }
        // One piece may complete no block or several, so everything that is ready is taken before
        // more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) append(out, page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) append(out, page);
    // The block and the dsp state refer to `info`, so `info` is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

bool decodeOggVorbis(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& rate, std::string& error) {
    Reading reading{&bytes};
    OggVorbis_File file;
    // No close callback: the bytes belong to the caller.
    ov_callbacks calls{readPart, seekTo, nullptr, tellAt};
    if (ov_open_callbacks(&reading, &file, nullptr, 0, calls) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    vorbis_info* info = ov_info(&file, -1);
    const int channels = info ? info->channels : 0;
    rate = info ? int(info->rate) : 0;
    samples.clear();
    bool ok = channels > 0 && rate > 0;
    int section = 0;
    while (ok) {
        float** pcm = nullptr;
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            // A hole is a gap in the data after which decoding can go on; other negative results
            // end it as damaged.
            if (n == OV_HOLE) continue;
            ok = false;
            break;
        }
        for (long i = 0; i < n; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += pcm[c][i];
            // Lossy decoding can overshoot the range, so the average is clamped before scaling.
            // Stereo 0.5 and 0.25 average to 0.375, which becomes 12288.
            samples.push_back(int16_t(std::lround(std::clamp(sum / float(channels), -1.0f, 1.0f) * 32767.0f)));
        }
    }
    ov_clear(&file);
    if (!ok) error = "the Ogg Vorbis data is damaged";
    return ok;
}

}  // namespace engine
