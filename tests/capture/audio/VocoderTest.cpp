/*
 * Drives the vocoder with a carrier read from a WAV file in a temporary home and a modulator
 * served by FakeStream. The usual path is openVocoder, then vocoder_process, which pulls the voice
 * from the stream and writes the result back into it for inspection. Carrier opening and looping
 * are also tested alone. Two tests fill the Vocoder fields by hand and call a single stage, so
 * they must set up the buffers and tables that stage uses.
 */
#include "AudioTestSupport.h"

#include "capture/audio/Vocoder.h"
#include "capture/audio/VocoderStream.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The modulator in pieces of `piece` samples, and room for exactly as many output samples.
class FakeStream : public VocoderStream {
public:
    // piece must be above zero, since readBuffer divides by it.
    FakeStream(std::vector<std::int16_t> input, std::size_t piece) : input_(std::move(input)), piece_(piece) {}

    // Lengths are bytes, while pieces are counted in samples. A read stops at the next piece
    // boundary, so callers get short reads before the end: with pieces of 333 samples, a request
    // for 2048 bytes returns 666. Zero is returned only when the input is used up or nothing was
    // asked for.
    std::size_t readBuffer(void* destination, std::size_t length) override {
        const std::size_t position = readBytes_ / 2;
        const std::size_t pieceEnd = std::min(input_.size(), (position / piece_ + 1) * piece_);
        // The remainder term handles a read that ended inside a sample: after 3 bytes, position is
        // 1, and (333 - 1) * 2 - 1 = 663 bytes are left in the first piece.
        const std::size_t bytes = std::min(length, (pieceEnd - position) * 2 - readBytes_ % 2);
        // An empty vector may have a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (bytes > 0)
            std::memcpy(destination, reinterpret_cast<const unsigned char*>(input_.data()) + readBytes_, bytes);
        readBytes_ += bytes;
        return bytes;
    }

    // Takes only what fits until the output is as long as the input, and tells the caller through
    // a smaller return value. The full offer is recorded first, so tests can see both numbers.
    std::size_t writeBuffer(const void* source, std::size_t length) override {
        offered.push_back(length / 2);
        const std::size_t bytes = std::min(length, input_.size() * 2 - output.size() * 2);
        const auto* samples = static_cast<const std::int16_t*>(source);
        output.insert(output.end(), samples, samples + bytes / 2);
        return bytes;
    }

    std::vector<std::int16_t> output;
    std::vector<std::size_t> offered; // samples offered per call

private:
    std::vector<std::int16_t> input_;
    std::size_t piece_;
    // Counted in bytes, so that a read of odd length can be continued.
    std::size_t readBytes_ = 0;
};

class VocoderTest : public TempHomeTest {
protected:
    // A vocoder with an open carrier of these samples.
    Vocoder withCarrier(const std::vector<std::int16_t>& samples, int channels = 1) {
        // Only writes the file and sets its path; vocoder_open_carrier is left to the caller.
        Vocoder vocoder;
        vocoder.parameters.carrierPath = (homePath() / "carrier.wav").string();
        writeWav16(vocoder.parameters.carrierPath, samples, channels);
        return vocoder;
    }

    // The window length follows from the modulator rate, so it is set after the carrier is opened.
    // At 44100 that gives a window of 2048 and an overlap of 1024.
    Vocoder openVocoder(const std::vector<std::int16_t>& carrier) {
        Vocoder vocoder = withCarrier(carrier);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(vocoder_open_carrier(vocoder));
        vocoder.parameters.windowLength = vocoder_window_length(vocoder.modulatorRate);
        vocoder.parameters.overlap = vocoder.parameters.windowLength / 2;
        return vocoder;
    }
};

TEST_F(VocoderTest, WindowIsTheLargestPowerOfTwoBelowAFifteenthOfTheRate) {
    // 44100 / 15 = 2940 gives 2048, and 8000 / 15 = 533 gives 512.
    EXPECT_EQ(vocoder_window_length(44100), 2048);
    EXPECT_EQ(vocoder_window_length(8000), 512);
    Vocoder vocoder = openVocoder(noise16(512, 20000, 1));
    EXPECT_EQ(vocoder.modulatorRate, 44100);
    EXPECT_EQ(vocoder.carrierMaximum, 32767);
    EXPECT_EQ(vocoder.parameters.windowLength, 2048);
}

TEST_F(VocoderTest, OutputIsAsLongAsTheModulatorNeverLonger) {
    // The lengths cover no input, a single sample, less than a window, exactly one window and
    // several. Pieces of 333 force windows to be put together from short reads, and 4096 is more
    // than a whole window.
    const struct {
        std::size_t length;
        std::size_t piece;
    } cases[] = {{0, 1024}, {1, 1024}, {1000, 1024}, {2048, 1024}, {3000, 1024},
                 {3000, 333}, {5000, 4096}, {44100, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " in pieces of " + std::to_string(c.piece));
        Vocoder vocoder = openVocoder(noise16(512, 20000, 1));
        FakeStream stream(sine16(300, 0.5, c.length), c.piece);
        ASSERT_TRUE(vocoder_process(vocoder, stream));
        EXPECT_EQ(stream.output.size(), c.length);
        EXPECT_TRUE(vocoder.modulatorSamples.empty()); // buffers freed at the end
    }
}

TEST_F(VocoderTest, ThreeThousandSamplesAreWrittenInWindowSteps) {
    Vocoder vocoder = openVocoder(noise16(512, 20000, 1));
    FakeStream stream(sine16(300, 0.5, 3000), 1024);
    ASSERT_TRUE(vocoder_process(vocoder, stream));
    // Must stop the test here when it fails, as the next lines index the first three entries.
    ASSERT_GE(stream.offered.size(), 3u);
    EXPECT_EQ(stream.offered[0], 1024u);
    EXPECT_EQ(stream.offered[1], 1024u);
    EXPECT_EQ(stream.offered[2], 1024u); // the last window's tail, of which 952 samples fit
    EXPECT_EQ(stream.output.size(), 3000u);
}

TEST_F(VocoderTest, SilentVoiceGivesSilence) {
    Vocoder vocoder = openVocoder(noise16(512, 20000, 1));
    FakeStream stream(std::vector<std::int16_t>(10000, 0), 1024);
    ASSERT_TRUE(vocoder_process(vocoder, stream));
    EXPECT_TRUE(std::all_of(stream.output.begin(), stream.output.end(), [](std::int16_t s) { return s == 0; }));
}

TEST_F(VocoderTest, OutputFollowsTheBandOfTheVoice) {
    // A 400 Hz voice lies in the lowest band (0 to 1378 Hz): the noise comes out there only.
    Vocoder vocoder = openVocoder(noise16(512, 20000, 1));
    // At 44100 Hz half the rate is 22050 Hz, and a sixteenth of that is the 1378 Hz band edge.
    FakeStream stream(sine16(400, 0.8, 32768), 1024);
    ASSERT_TRUE(vocoder_process(vocoder, stream));
    // The spectrum is taken from 16384 output samples, a power of two as fft_complex demands,
    // starting at 8192 so that the fade-in of the first windows is left out.
    std::vector<std::complex<double>> spectrum(16384);
    for (std::size_t i = 0; i < spectrum.size(); ++i)
        spectrum[i] = stream.output[8192 + i];
    fft_complex(spectrum.data(), int(spectrum.size()));
    double low = 0, total = 0;
    // Bin 0 holds only the mean, and the upper half mirrors the lower for real input, so neither
    // is counted. A bin is about 2.7 Hz wide, and the limit of 1400 Hz lies just above the band
    // edge.
    for (std::size_t k = 1; k < spectrum.size() / 2; ++k) {
        const double energy = std::norm(spectrum[k]);
        total += energy;
        if (double(k) * 44100 / double(spectrum.size()) < 1400)
            low += energy;
    }
    ASSERT_GT(total, 0.0);
    EXPECT_GT(low / total, 0.95);
}

TEST_F(VocoderTest, SilentCarrierBandDividesBySmallNumberNotZero) {
    Vocoder vocoder;
    // vocode_window is called without vocoder_process, so everything it works on is prepared here:
    // buffers of one window length, full tables for 64 points and half tables for 32.
    vocoder.parameters.windowLength = 64;
    vocoder.parameters.bandCount = 4;
    vocoder.carrierMaximum = vocoder.modulatorMaximum = vocoder.outputMaximum = 32767;
    vocoder.modulatorSamples = sine16(2000, 0.9, 64, 8000);
    // A carrier of zeros has no energy in its bands, so scaling a band to the voice would divide
    // by zero.
    vocoder.carrierSamples.assign(64, 0);
    vocoder.modulatorReals.assign(64, 0);
    vocoder.carrierSpectrum.assign(64, {});
    vocoder.outputSpectrum.assign(64, {});
    vocoder.tables = fft_make_tables(64);
    vocoder.halfTables = fft_make_tables(32);
    vocode_window(vocoder);
    for (const auto& value : vocoder.outputSpectrum) {
        // Finite is checked first, since a NaN or infinity is the result a plain division would
        // leave.
        ASSERT_TRUE(std::isfinite(value.real()) && std::isfinite(value.imag()));
        EXPECT_EQ(value, std::complex<double>(0, 0));
    }
}

TEST_F(VocoderTest, OutputIsClampedToFullScale) {
    Vocoder vocoder;
    vocoder.parameters.windowLength = 4;
    vocoder.parameters.volume = 2.0;
    vocoder.outputMaximum = 32767;
    // Volume comes before the clamp: -0.75 * 2 is -1.5 and is held at -1. The last entry shows
    // that the imaginary part is ignored.
    vocoder.outputSpectrum = {{0.25, 0}, {-0.75, 0}, {3.0, 0}, {-1.0, 5}};
    std::int16_t samples[4];
    store_output_samples(vocoder, samples);
    // 0.25 * 2 * 32767 is 16383.5, cut to 16383. The negative limit is -32767, the mirror of the
    // positive one, not -32768.
    EXPECT_EQ(samples[0], 16383);
    EXPECT_EQ(samples[1], -32767);
    EXPECT_EQ(samples[2], 32767);
    EXPECT_EQ(samples[3], -32767);
}

TEST_F(VocoderTest, UnusableCarriersAreRefused) {
    const std::filesystem::path stereo = homePath() / "stereo.wav";
    writeWav16(stereo, noise16(512, 1000, 2), 2);
    const std::filesystem::path empty = homePath() / "empty.wav";
    writeWav16(empty, {});
    const std::filesystem::path wide = homePath() / "wide.wav";
    Bytes wideSamples;
    // 30 bytes are ten 24-bit samples. Such a file opens as a WAV, so the refusal has to come from
    // the vocoder itself.
    wideSamples.zeros(30);
    writeFile(wide, wavFile(1, 24, 44100, wideSamples).data);
    const std::filesystem::path text = homePath() / "text.wav";
    writeFile(text, {'h', 'e', 'l', 'l', 'o'});

    const struct {
        std::filesystem::path path;
        const char* message;
    } cases[] = {{homePath() / "missing.wav", "fopen "},
                 {stereo, "carrier must be mono (1 channel)"},
                 {empty, "vocoder: carrier holds no samples"},
                 {wide, "vocoder: carrier must have 8 or 16 bits per sample"},
                 {text, "unknown format"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        // Made anew for each case, so a message from an earlier carrier cannot satisfy the check.
        CapturedMessages messages;
        Vocoder vocoder;
        vocoder.parameters.carrierPath = c.path.string();
        EXPECT_FALSE(vocoder_open_carrier(vocoder));
        EXPECT_FALSE(vocoder.carrier);
        EXPECT_TRUE(messages.contains(c.message));
        // After a refused carrier, processing must fail too and leave the stream's output empty.
        FakeStream stream(sine16(300, 0.5, 3000), 1024);
        EXPECT_FALSE(vocoder_process(vocoder, stream));
        EXPECT_TRUE(stream.output.empty());
    }
}

TEST_F(VocoderTest, ShortCarrierLoops) {
    const std::vector<std::int16_t> carrier = noise16(100, 5000, 9);
    Vocoder vocoder = openVocoder(carrier);
    std::vector<std::int16_t> samples(250);
    // 250 samples from a carrier of 100 take two full rounds and half of a third.
    ASSERT_TRUE(read_carrier_looping(vocoder, samples.data(), samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], carrier[i % 100]) << i;
}

TEST_F(VocoderTest, CarrierThatDeliversNothingIsSilenceNotAnEndlessLoop) {
    Vocoder vocoder = openVocoder(noise16(100, 5000, 9));
    vocoder.carrier->frames = 0; // as if the file had nothing left to give, even from its start
    // Filled with 7 so that the zeros found afterwards must have been written by the call.
    std::vector<std::int16_t> samples(50, 7);
    EXPECT_FALSE(read_carrier_looping(vocoder, samples.data(), samples.size()));
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
}

} // namespace
