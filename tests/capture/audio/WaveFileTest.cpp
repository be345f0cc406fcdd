/*
 * Builds WAV and AIFF files byte by byte, opens them through wave_open and checks the description,
 * the samples and the error messages. Most tests go through the fixture: open writes the bytes to
 * a temporary file and fills description, and readAll collects what wave_read delivers. Malformed
 * files must be refused with a message and without leaving a file descriptor open. Further tests
 * write files through the format table and read them back, convert 80-bit floating-point rates and
 * inspect the bundled noise carrier.
 */
#include "AudioTestSupport.h"

#include "capture/audio/AiffFormat.h"
#include "capture/audio/ByteOrder.h"
#include "capture/audio/Extended80.h"
#include "capture/audio/RiffFormat.h"
#include "capture/audio/WaveFile.h"
#include "platform/media/BundleResources.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Counts the entries Linux lists for this process. The listing itself holds a descriptor while it
// runs, but that adds the same to every count, so comparing two results stays valid.
std::size_t openFileDescriptors() {
    return std::size_t(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                     std::filesystem::directory_iterator{}));
}

// An AIFF file: COMM with the rate as 10 extended bytes, SSND with the samples (big-endian).
Bytes aiffFile(int channels, std::uint32_t frames, int bits, std::initializer_list<unsigned char> rate,
               const Bytes& sampleBytes, const char* kind = "AIFF", const char* compression = "NONE") {
    // Only AIFF-C has the four compression bytes, which raise the COMM size from 18 (2 + 4 + 2 +
    // 10) to 22.
    const bool compressed = std::memcmp(kind, "AIFC", 4) == 0;
    Bytes common;
    common.tag("COMM").be32(compressed ? 22 : 18).be16(std::uint32_t(channels)).be32(frames);
    common.be16(std::uint32_t(bits)).raw(rate);
    if (compressed)
        common.data.insert(common.data.end(), compression, compression + 4);
    Bytes sound;
    // The SSND size includes its offset and block size fields, 8 bytes, both zero here. Two 16-bit
    // samples therefore give 8 + 4 = 12.
    sound.tag("SSND").be32(8 + std::uint32_t(sampleBytes.data.size())).be32(0).be32(0).append(sampleBytes);
    Bytes file;
    // The form size counts the four bytes of the kind and both chunks with their headers, but not
    // FORM and the size field.
    file.tag("FORM").be32(std::uint32_t(4 + common.data.size() + sound.data.size()));
    file.data.insert(file.data.end(), kind, kind + 4);
    return file.append(common).append(sound);
}

// The same ten bytes are checked against 44100.0 in the Extended80 test below.
const std::initializer_list<unsigned char> kRate44100 = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};

class WaveFileTest : public TempHomeTest {
protected:
    // Calls without a name share one path, so the cases of a loop take turns at the same file.
    std::filesystem::path write(const Bytes& bytes, const char* name = "sound") {
        const std::filesystem::path path = homePath() / name;
        writeFile(path, bytes.data);
        return path;
    }

    // The temporary path lives until the end of the full expression, so the pointer from c_str
    // stays valid throughout wave_open.
    WaveFilePtr open(const Bytes& bytes) { return wave_open(write(bytes).c_str(), description); }

    // count may be larger than what is left: the vector is cut to the number wave_read returns, so
    // a short or empty result shows the end of the data or a refusal.
    std::vector<std::int16_t> readAll(WaveFile& wave, std::size_t count) {
        std::vector<std::int16_t> samples(count);
        samples.resize(wave_read(wave, samples.data(), count));
        return samples;
    }

    // Filled again by each open, so it describes the latest file only.
    WaveFormatDescription description;
};

TEST_F(WaveFileTest, MonoWaveOpensWithItsFormatAndReadsToTheEnd) {
    const std::vector<std::int16_t> samples = sine16(440, 0.5, 1000);
    WaveFilePtr wave = open(wavFile(1, 16, 44100, wavSamples16(samples)));
    ASSERT_TRUE(wave);
    EXPECT_EQ(description.rate, 44100);
    EXPECT_EQ(description.bits, 16);
    EXPECT_EQ(description.channels, 1);
    EXPECT_EQ(description.frames, 1000u);
    EXPECT_EQ(description.format, 1);
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header come before the
    // samples.
    EXPECT_EQ(wave->dataStart, 44);

    // Asking for 1500 gives the 1000 samples there are, and the next read gives none.
    EXPECT_EQ(readAll(*wave, 1500), samples);
    std::int16_t more[4];
    EXPECT_EQ(wave_read(*wave, more, 4), 0u);
}

TEST_F(WaveFileTest, EightBitSamplesAreUnsignedInWaveFiles) {
    WaveFilePtr wave = open(wavFile(1, 8, 8000, Bytes{}.raw({0, 255, 128, 129})));
    ASSERT_TRUE(wave);
    // 128 is the zero level and is subtracted, so 0 becomes -128 and 255 becomes 127. The values
    // are not scaled up to the 16-bit range.
    EXPECT_EQ(readAll(*wave, 4), (std::vector<std::int16_t>{-128, 127, 0, 1}));
}

TEST_F(WaveFileTest, StereoFramesCountEverySample) {
    WaveFilePtr wave = open(wavFile(2, 16, 44100, Bytes{}.zeros(4000)));
    ASSERT_TRUE(wave);
    EXPECT_EQ(description.channels, 2);
    // 4000 bytes are 2000 samples of 16 bits, or 1000 left-right pairs: frames counts the samples
    // of both channels.
    EXPECT_EQ(description.frames, 2000u);
}

TEST_F(WaveFileTest, OddSizedChunkBeforeTheDataIsSkippedWithItsPadByte) {
    Bytes file;
    // 4 for WAVE, 24 for the format chunk, 12 for LIST with its pad byte, then 8 + 4 for the data.
    file.tag("RIFF").le32(4 + 24 + 12 + 8 + 4).tag("WAVE");
    file.tag("fmt ").le32(16).le16(1).le16(1).le32(44100).le32(88200).le16(2).le16(16);
    // The size says 3, but chunks start at even offsets, so a fourth byte follows. A reader that
    // skipped only 3 would look for the next tag one byte too early.
    file.tag("LIST").le32(3).raw({'a', 'b', 'c'}).raw({0});
    file.tag("data").le32(4).le16(0x1234).le16(0xfedc);
    WaveFilePtr wave = open(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(readAll(*wave, 8), (std::vector<std::int16_t>{0x1234, std::int16_t(0xfedc)}));
}

TEST_F(WaveFileTest, AiffFilesReadBigEndianSamplesAndTheExtendedRate) {
    for (const char* kind : {"AIFF", "AIFC"}) {
        SCOPED_TRACE(kind);
        Bytes samples;
        // 0x8001 has its top bit set and must come out negative, while 0x1234 would show swapped
        // bytes.
        samples.be16(0x1234).be16(0x8001);
        WaveFilePtr wave = open(aiffFile(1, 2, 16, kRate44100, samples, kind));
        ASSERT_TRUE(wave);
        EXPECT_EQ(description.rate, 44100);
        // Format is an index into wave_formats: 0 for AIFF, 1 for WAV.
        EXPECT_EQ(description.format, 0);
        EXPECT_EQ(readAll(*wave, 4), (std::vector<std::int16_t>{0x1234, std::int16_t(0x8001)}));
    }
}

TEST_F(WaveFileTest, StereoAiffFramesCountEverySampleToo) {
    WaveFilePtr wave = open(aiffFile(2, 3, 16, kRate44100, Bytes{}.zeros(12)));
    ASSERT_TRUE(wave);
    // COMM says 3 frames, and two channels make that 6 samples.
    EXPECT_EQ(description.frames, 6u);
    EXPECT_EQ(readAll(*wave, 10).size(), 6u);
}

TEST_F(WaveFileTest, UnknownFileIsReportedAndClosed) {
    CapturedMessages messages;
    const std::size_t descriptors = openFileDescriptors();
    const std::filesystem::path path = write(Bytes{}.tag("OggS").zeros(60));
    EXPECT_FALSE(wave_open(path.c_str(), description));
    EXPECT_TRUE(messages.contains("wave_open " + path.string() + ": unknown format\n"));
    // A refused file must be closed again by wave_open, as the caller gets no handle to close.
    EXPECT_EQ(openFileDescriptors(), descriptors);
}

TEST_F(WaveFileTest, MissingFileIsReportedByTheOpen) {
    CapturedMessages messages;
    const std::filesystem::path path = homePath() / "absent.wav";
    EXPECT_FALSE(wave_open(path.c_str(), description));
    EXPECT_TRUE(messages.contains("fopen " + path.string() + ": No such file or directory"));
}

// The sizes written into the headers are independent of the bytes that follow: the format chunk
// always carries 16 bytes whatever formatSize says, and dataSize may promise more than dataPresent
// supplies. That lets one helper build both too short and far too large chunks.
Bytes wavWithFormat(std::uint32_t formatSize, std::uint16_t tag, std::uint16_t channels, std::uint32_t dataSize,
                    std::size_t dataPresent) {
    Bytes file;
    file.tag("RIFF").le32(std::uint32_t(36 + dataPresent)).tag("WAVE");
    file.tag("fmt ").le32(formatSize).le16(tag).le16(channels).le32(44100).le32(88200).le16(2).le16(16);
    return file.tag("data").le32(dataSize).zeros(dataPresent);
}

TEST_F(WaveFileTest, MalformedHeadersAnswerAnErrorNeverACrash) {
    const Bytes good = wavFile(1, 16, 44100, Bytes{}.zeros(20));
    Bytes truncatedFormat;
    // 26 bytes end 6 bytes into the 16 of the format chunk.
    truncatedFormat.data.assign(good.data.begin(), good.data.begin() + 26);
    Bytes truncatedChunkHeader;
    // 40 bytes end after the data tag, before its size.
    truncatedChunkHeader.data.assign(good.data.begin(), good.data.begin() + 40);
    Bytes onlyData;
    onlyData.tag("RIFF").le32(4 + 8 + 4).tag("WAVE").tag("data").le32(4).zeros(4);
    Bytes tinyRiff;
    // A RIFF size of 4 covers the WAVE tag alone, so the zeros after it do not count as chunks.
    tinyRiff.tag("RIFF").le32(4).tag("WAVE").zeros(40);
    Bytes zeroSizedChunks;
    // With the largest possible RIFF size only the end of the file stops the search. Each empty
    // chunk must still move it on by its 8 header bytes, or it would never finish.
    zeroSizedChunks.tag("RIFF").le32(0xffffffff).tag("WAVE");
    for (int i = 0; i < 100; ++i)
        zeroSizedChunks.tag("JUNK").le32(0);
    // The frame count is the 32-bit maximum, but only 8 bytes of sound follow.
    Bytes hugeAiffFrames = aiffFile(1, 0xffffffff, 16, kRate44100, Bytes{}.zeros(8));
    Bytes infiniteAiffRate = aiffFile(1, 4, 16, {0x7f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0}, Bytes{}.zeros(8));
    Bytes tinyForm;
    tinyForm.tag("FORM").be32(4).tag("AIFF").zeros(40);
    Bytes ssndOffsetBeyondChunk;
    ssndOffsetBeyondChunk.tag("FORM").be32(4 + 26 + 20).tag("AIFF");
    ssndOffsetBeyondChunk.tag("COMM").be32(18).be16(1).be32(2).be16(16).raw(kRate44100);
    // The chunk has 12 bytes, 8 of them fields, yet its offset points 1000 bytes into the sound.
    ssndOffsetBeyondChunk.tag("SSND").be32(12).be32(1000).be32(0).zeros(4);

    // Each message names the check that must refuse the file, so a case cannot pass because some
    // other check failed first. Sizes such as 0xfffffff0 lie so near the 32-bit limit that adding
    // 16 would wrap to 0.
    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"empty file", Bytes{}, "unknown format"},
        {"truncated magic", Bytes{}.tag("RIFF"), "unknown format"},
        {"wrong magic", Bytes{}.tag("RIFX").le32(36).tag("WAVE").zeros(40), "unknown format"},
        {"wrong form type", Bytes{}.tag("RIFF").le32(36).tag("AVI ").zeros(40), "unknown format"},
        {"truncated format chunk", truncatedFormat, "riff_open: bad format: EOF encountered in format chunk"},
        {"truncated chunk header", truncatedChunkHeader, "riff_open: bad format: EOF encountered where chunk expected"},
        {"RIFF size below 5", tinyRiff, "riff_open: bad format: format chunk not found"},
        {"no format chunk", onlyData, "riff_open: bad format: format chunk not found"},
        {"short format chunk", wavWithFormat(8, 1, 1, 4, 4), "riff_open: bad format: format chunk too short"},
        {"huge format chunk", wavWithFormat(0xfffffff0, 1, 1, 4, 4), "riff_open: bad format: data chunk not found"},
        {"zero-sized chunks only", zeroSizedChunks, "riff_open: bad format: format chunk not found"},
        {"zero channels", wavWithFormat(16, 1, 0, 4, 4), "riff_open: bad format: no channels, bits or rate"},
        {"float samples", wavWithFormat(16, 3, 1, 4, 4), "riff_open: bad format: only PCM data is supported"},
        {"compressed samples", wavWithFormat(16, 0x55, 1, 4, 4), "riff_open: bad format: only PCM data is supported"},
        {"data larger than the file", wavWithFormat(16, 1, 1, 2000, 10),
         "riff_open: bad format: data chunk larger than the file"},
        {"huge data size", wavWithFormat(16, 1, 1, 0xfffffff0, 10),
         "riff_open: bad format: data chunk larger than the file"},
        {"FORM size below 5", tinyForm, "aiff_open: bad format: did not find common chunk"},
        {"truncated common chunk", Bytes{}.tag("FORM").be32(30).tag("AIFF").tag("COMM").be32(18).be16(1),
         "aiff_open: bad format: EOF encountered in common chunk"},
        {"no sound data", Bytes{}.tag("FORM").be32(30).tag("AIFF").tag("COMM").be32(18).be16(1).be32(0).be16(16).raw(
                              kRate44100),
         "aiff_open: bad format: did not find sound data chunk"},
        {"compressed AIFF-C", aiffFile(1, 4, 16, kRate44100, Bytes{}.zeros(8), "AIFC", "ACE2"),
         "aiff_open: bad format: compressed AIFF-C files not supported"},
        {"zero AIFF channels", aiffFile(0, 4, 16, kRate44100, Bytes{}.zeros(8)),
         "aiff_open: bad format: no channels, bits or rate"},
        {"infinite AIFF rate", infiniteAiffRate, "aiff_open: bad format: no channels, bits or rate"},
        {"huge AIFF frame count", hugeAiffFrames, "aiff_open: bad format: sound data shorter than the common chunk says"},
        {"sound offset beyond its chunk", ssndOffsetBeyondChunk,
         "aiff_open: bad format: sound data offset beyond the chunk"},
    };
    const std::size_t descriptors = openFileDescriptors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedMessages messages;
        EXPECT_FALSE(open(c.bytes));
        EXPECT_TRUE(messages.contains(c.message));
    }
    // Checked once after the loop: a descriptor left open by any of the cases would raise the
    // count.
    EXPECT_EQ(openFileDescriptors(), descriptors);
}

TEST_F(WaveFileTest, LongerRiffSizeThanTheFileStillReadsTheData) {
    Bytes file = wavFile(1, 16, 44100, wavSamples16({7, 8}));
    // Bytes 4 to 7 hold the RIFF size. Too large a value is accepted here because the data chunk's
    // own size is right; a data size beyond the file is refused above.
    file.data[4] = file.data[5] = file.data[6] = file.data[7] = 0xff;
    WaveFilePtr wave = open(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(readAll(*wave, 4), (std::vector<std::int16_t>{7, 8}));
}

TEST_F(WaveFileTest, SeekPositionsWithinTheSamplesOnly) {
    CapturedMessages messages;
    const std::vector<std::int16_t> samples = sine16(100, 0.9, 1000);
    WaveFilePtr wave = open(wavFile(1, 16, 44100, wavSamples16(samples)));
    ASSERT_TRUE(wave);
    // Positions are counted in samples, not bytes.
    ASSERT_TRUE(wave_seek(*wave, 500));
    std::int16_t sample = 0;
    ASSERT_EQ(wave_read(*wave, &sample, 1), 1u);
    EXPECT_EQ(sample, samples[500]);

    EXPECT_FALSE(wave_seek(*wave, 1001));
    EXPECT_TRUE(messages.contains("wave_seek: attempting to position out of file"));
    // The read moved the position from 500 to 501, and the refused seek must leave it there.
    EXPECT_EQ(wave->position, 501u);

    readAll(*wave, 2000);
    // Going back to the start must also work after the end has been reached, and give the same
    // samples again.
    ASSERT_TRUE(wave_seek(*wave, 0));
    EXPECT_EQ(readAll(*wave, 2000), samples);
}

TEST_F(WaveFileTest, OtherSampleWidthsOpenButDeliverNothing) {
    CapturedMessages messages;
    Bytes file;
    file.tag("RIFF").le32(36 + 6).tag("WAVE");
    // 24 bits take 3 bytes per sample, so the byte rate is 44100 * 3 = 132300.
    file.tag("fmt ").le32(16).le16(1).le16(1).le32(44100).le32(132300).le16(3).le16(24);
    file.tag("data").le32(6).zeros(6);
    WaveFilePtr wave = open(file);
    ASSERT_TRUE(wave);
    // The 6 data bytes count as 2 samples although wave_read will not deliver them, so a frame
    // count above zero does not promise readable audio.
    EXPECT_EQ(description.frames, 2u);
    EXPECT_TRUE(readAll(*wave, 2).empty());
    EXPECT_TRUE(messages.contains("wave_read: only 8-bit and 16-bit audio supported"));
}

TEST_F(WaveFileTest, WrittenHeadersReadBack) {
    const std::vector<std::int16_t> samples = {1, -2, 300, -32768, 32767, 0};
    // The put function has to match the byte order of the format: little-endian for WAV,
    // big-endian for AIFF.
    const struct {
        int format;
        int channels;
        bool (*put)(std::FILE*, std::uint16_t);
    } cases[] = {{1, 1, write_le16}, {1, 2, write_le16}, {0, 1, write_be16}, {0, 2, write_be16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(wave_formats[c.format].name + std::to_string(c.channels));
        const std::filesystem::path path = homePath() / "written";
        // The frame count is still 0, since the header is written before the samples.
        WaveFormatDescription written{22050, 16, c.channels, 0, c.format};
        {
            std::FILE* file = std::fopen(path.c_str(), "w+b");
            ASSERT_TRUE(file);
            WaveFilePtr wave = wave_formats[c.format].writeHeader(file, written);
            ASSERT_TRUE(wave);
            for (std::int16_t s : samples)
                ASSERT_TRUE(c.put(file, std::uint16_t(s)));
            // The count must be set before finish, and the reopened file must report it. It is 6
            // for stereo as well, where the samples form three pairs.
            wave->frames = samples.size();
            ASSERT_TRUE(wave_formats[c.format].finish(*wave));
        }
        // The writer's wave went out of scope with the block above, so the file is opened again
        // only after writing has ended.
        WaveFilePtr wave = wave_open(path.c_str(), description);
        ASSERT_TRUE(wave);
        EXPECT_EQ(description.format, c.format);
        EXPECT_EQ(description.rate, 22050);
        EXPECT_EQ(description.channels, c.channels);
        EXPECT_EQ(description.frames, samples.size());
        EXPECT_EQ(readAll(*wave, 100), samples);
    }
}

TEST(Extended80, KnownBytesAndRoundTrips) {
    const unsigned char rate44100[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(double_from_extended80(rate44100), 44100.0);
    unsigned char bytes[10];
    extended80_from_double(44100.0, bytes);
    // Compares all ten bytes, since equal values alone would not prove the stored layout.
    EXPECT_EQ(0, std::memcmp(bytes, rate44100, 10));

    const unsigned char zero[10] = {};
    EXPECT_EQ(double_from_extended80(zero), 0.0);
    const unsigned char infinite[10] = {0x7f, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::isinf(double_from_extended80(infinite)));

    // The 80-bit format has more precision and a wider exponent range than double, so even 0.1 and
    // 1e300 must come back exactly, not just nearly.
    for (double value : {1.0, -1.0, 0.5, 8000.0, 48000.0, -3.25, 1e300, 1e-300, 0.1}) {
        SCOPED_TRACE(value);
        extended80_from_double(value, bytes);
        EXPECT_EQ(double_from_extended80(bytes), value);
    }
    extended80_from_double(HUGE_VAL, bytes);
    EXPECT_TRUE(std::isinf(double_from_extended80(bytes)));
}

TEST(WhiteNoiseCarrier, BundledFileIsMonoSixteenBitNoise) {
    WaveFormatDescription description;
    WaveFilePtr wave = wave_open(platform::BundleResources::pathFor("white512.wav").c_str(), description);
    ASSERT_TRUE(wave);
    // Mono and 16 bits are properties vocoder_open_carrier accepts. With 512 samples the carrier
    // is shorter than the 2048-sample window and repeats four times in it.
    EXPECT_EQ(description.rate, 44100);
    EXPECT_EQ(description.bits, 16);
    EXPECT_EQ(description.channels, 1);
    EXPECT_EQ(description.frames, 512u);
    std::vector<std::int16_t> samples(512);
    // The statistics below need a full buffer, so a short read ends the test.
    ASSERT_EQ(wave_read(*wave, samples.data(), 512), 512u);
    // Sums are kept in double: 512 squares of up to 2^30 would not fit a 32-bit integer.
    double sum = 0, squares = 0;
    for (std::int16_t s : samples) {
        sum += s;
        squares += double(s) * s;
    }
    EXPECT_LT(std::abs(sum / 512), 3000.0);             // centred
    EXPECT_GT(std::sqrt(squares / 512), 10000.0);        // loud enough to carry every band
}

} // namespace
