// A 1920 x 1080 picture from the render queue to the album. Compare:
//   PictureReadBack1080p            what the render queue is blocked for (finishPicture: the read-back)
//   PictureFilesWithExifAndThumbnail1080p   the picture queue's work: JPEG with EXIF, thumbnail,
//                                   album rename and library copy, all on disk, in turn with
//                                   libjpeg-turbo compressing the same pixels into memory
// The files should take no more than 1.5 times the bare compression.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <jpeglib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "bench/support/BenchHome.h"
#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PhotoAlbum.h"
#include "capture/writers/PictureSizing.h"
#include "capture/writers/PictureWriter.h"
#include "platform/media/Image.h"
#include "platform/runloop/RunLoop.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A picture with edges and gradients, so the encoder has real work.
platform::Image benchPicture() {
    platform::Image image = platform::Image::blank(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const bool bar = (x / 96 + y / 108) % 3 == 0;
            p[0] = std::uint8_t(bar ? 230 : x * 255 / kWidth);
            p[1] = std::uint8_t(y * 255 / kHeight);
            p[2] = std::uint8_t(bar ? 40 : (x ^ y) & 255);
            p[3] = 255;
        }
    return image;
}

class FullHdSource : public Source {
public:
    FullHdSource() { setSourceSize(kWidth, kHeight); }
};

void PictureReadBack1080p(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    auto source = std::make_shared<FullHdSource>();
    SourceHandler::theHandler()->setMainSource(source);
    auto writer = std::make_shared<PictureWriter>();
    for (auto _ : state) {
        state.PauseTiming();
        writer->createFb(false, false);
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        state.ResumeTiming();
        writer->finishPicture();
        state.PauseTiming();
        // The main thread's half is measured below; here it is not run.
        platform::RunLoop::main().discardPending();
        state.ResumeTiming();
    }
    SourceHandler::theHandler()->setMainSource(nullptr);
}
BENCHMARK(PictureReadBack1080p)->Unit(benchmark::kMillisecond);

std::size_t bareJpegCompression(const platform::Image& picture) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(picture.pixels.data() + std::size_t(info.next_scanline) * kWidth * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(output);
    return size;
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The picture queue's work against libjpeg-turbo alone, in turn: "ratio" is the files' time over
// the bare compression's (target 1.5).
void PictureFilesWithExifAndThumbnail1080p(benchmark::State& state) {
    BenchHome home("pictures");
    const platform::Image picture = benchPicture();
    const platform::ImageProperties metadata = PictureWriter::pictureMetadata({}, kWidth, kHeight);
    const platform::Size thumbnail = thumbnailSizeForImageSize({kWidth, kHeight}, {292, 292});
    PassPairs pairs;
    const auto timeOnePair = [&] {
        home.empty();
        auto album = std::make_shared<PhotoAlbum>();
        bool written = false;
        const double files = secondsOf(
            [&] { written = bool(PictureWriter::writePictureFiles(picture, metadata, thumbnail, *album, true).file); });
        std::size_t size = 0;
        pairs.add(files, secondsOf([&] { size = bareJpegCompression(picture); }));
        benchmark::DoNotOptimize(size);
        if (!written) state.SkipWithError("the picture was not written");
        return files;
    };
    for (auto _ : state) state.SetIterationTime(timeOnePair());
    while (pairs.count() < PassPairs::minimumPairs) timeOnePair();
    reportPairs(state, pairs, 1.5);
}
BENCHMARK(PictureFilesWithExifAndThumbnail1080p)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
