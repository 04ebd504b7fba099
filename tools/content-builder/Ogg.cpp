/*
 * Encodes interleaved float samples into an Ogg Vorbis stream in memory. The three header packets
 * go out first; then samples pass in chunks through the Vorbis analysis, whose packets the Ogg
 * stream gathers into pages, and each finished page is appended to the result.
 */
#include "Ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace contentbuilder {
namespace {

// The page points into memory owned by the stream, valid only until the next call on it, so its
// bytes are copied at once.
void OggAppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int sampleRate, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("the Vorbis encoder does not take these settings");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "mosaro-content-builder");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);  // a fixed serial number keeps the output the same from run to run

  std::vector<uint8_t> out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing forces the headers out now, because Vorbis audio has to begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) OggAppendPage(out, page);

  // A trailing incomplete frame is dropped; channels must not be 0.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  constexpr size_t kChunk = 4096;
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    const size_t count = std::min(kChunk, frames - done);
    if (count == 0) {
      // A count of zero tells the encoder that the input has ended; empty input gets here in the
      // first round.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
          // Interleaved to one buffer per channel: frame 5 of stereo, channel 1, is samples[11].
          buffer[c][i] = std::clamp(samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)], -1.0f, 1.0f);
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here, since the bitrate manager hands them out below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          OggAppendPage(out, page);
          if (ogg_page_eos(&page) != 0) ended = true;
        }
      }
    }
    if (count == 0 && !ended) {
      // Whatever is left in the stream after the last packet.
      while (ogg_stream_flush(&stream, &page) != 0) OggAppendPage(out, page);
      ended = true;
    }
  }
  // The info goes last, as the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace contentbuilder
