// OGG Vorbis encoding through libvorbisenc, with the loop comments the kit's decoder reads.
#include "kit/ogg_encode.h"

#include "kit/file_write.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace kit {
namespace {

// Frames handed to the encoder per vorbis_analysis_buffer call; the last block is shorter, so
// 10000 frames go as 4096, 4096 and 1808.
constexpr int kEncodeBlock = 4096;

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Every finished packet goes into the stream and every full page into out; true once the last page is out.
bool DrainBlocks(vorbis_dsp_state& vd, vorbis_block& vb, ogg_stream_state& os, std::vector<uint8_t>& out) {
  bool eos = false;
  ogg_packet op;
  ogg_page og;
  // Each block libvorbis has enough input for is analysed and passed through the bitrate manager,
  // whose packets may fill several pages.
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    while (vorbis_bitrate_flushpacket(&vd, &op)) {
      ogg_stream_packetin(&os, &op);
      while (ogg_stream_pageout(&os, &og)) {
        AppendPage(out, og);
        eos = eos || ogg_page_eos(&og);
      }
    }
  }
  return eos;
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const float* samples, int64_t frames, int channels, int rate, float quality,
                                     const OggLoopComments& loop) {
  std::vector<uint8_t> out;
  // An empty result is the refusal: only mono or stereo, rates 8000 to 192000, no negative frame
  // count, and samples may be null only with no frames.
  if ((channels != 1 && channels != 2) || rate < 8000 || rate > 192000 || frames < 0 || (frames > 0 && !samples))
    return out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Quality is clamped to -0.1..1.0 before vorbis_encode_init_vbr; on failure only vi has been set
  // up, so only it is cleared.
  if (vorbis_encode_init_vbr(&vi, channels, rate, std::clamp(quality, -0.1f, 1.0f)) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  // A tag is written only when its value is not negative, as a decimal frame count.
  if (loop.start >= 0) vorbis_comment_add_tag(&vc, "LOOPSTART", std::to_string(loop.start).c_str());
  if (loop.length >= 0) vorbis_comment_add_tag(&vc, "LOOPLENGTH", std::to_string(loop.length).c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_stream_state os;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_init(&os, 0x51u);

  ogg_packet header, comments, codebooks;
  ogg_page og;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // The three header packets are flushed onto pages of their own before any audio.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &og)) AppendPage(out, og);

  for (int64_t at = 0; at < frames; at += kEncodeBlock) {
    int n = static_cast<int>(std::min<int64_t>(kEncodeBlock, frames - at));
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c];
    vorbis_analysis_wrote(&vd, n);
    DrainBlocks(vd, vb, os, out);
  }
  // Writing 0 frames ends the input, so the last blocks come out and the last page carries the
  // end-of-stream flag.
  vorbis_analysis_wrote(&vd, 0);
  // Until the end-of-stream page is out, a page still held is forced out; a flush with nothing
  // left ends the loop.
  while (!DrainBlocks(vd, vb, os, out)) {
    if (!ogg_stream_flush(&os, &og)) break;
    AppendPage(out, og);
  }

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

bool EncodeOggVorbisFile(const std::string& path, const float* samples, int64_t frames, int channels, int rate,
                         float quality, const OggLoopComments& loop) {
  std::vector<uint8_t> bytes = EncodeOggVorbis(samples, frames, channels, rate, quality, loop);
  // A refused encoding writes no file.
  if (bytes.empty()) return false;
  return WriteFileWhole(path, bytes);
}

}  // namespace kit
