#pragma once
// Owners of the FFmpeg objects the movie writer and reader hold, and FFmpeg's error texts as the
// project's errors. One owner per object: every error path frees what was made so far.

#include "platform/TavError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <QString>

#include <memory>

namespace tavmovie {

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleContextFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using ScaleContext = std::unique_ptr<SwsContext, ScaleContextFree>;

// FFmpeg's own messages go to the log only when they are errors.
void quietenLibraryLog();

// The error of an FFmpeg call that returned `code`, after `what` (“Cannot open …”).
TavError error(const QString& what, int code);

}  // namespace tavmovie
