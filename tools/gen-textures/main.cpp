// Draws the threshold maps, hatch cells, papers, colour ramps and the watermark.
#include "Gradients.h"
#include "ImageWriters.h"
#include "Output.h"
#include "Papers.h"
#include "Thresholds.h"
#include "Watermark.h"

namespace {

int generate(const std::filesystem::path& folder)
{
    art::writePng(folder / "bayer.png", thresholds::bayer8());
    art::writePng(folder / "woodcut.png", thresholds::woodcut16());
    art::writePng(folder / "diamond256.png", thresholds::diamond16());
    art::writePng(folder / "h8x8a.png", thresholds::roundDot8());
    art::writePng(folder / "crosshatch.png", thresholds::crosshatch16());
    art::writePng(folder / "tonalmap1.png", papers::tonalCells());
    art::writeJpeg(folder / "pencil2.jpg", papers::pencilPaper(512), 92);
    art::writeJpeg(folder / "charcoal.jpg", papers::charcoalPaper(512), 92);
    // The canvas effect multiplies the grey sum of the picture by the paper, so the first canvas
    // sits near a third and the second, for the colour form, near one.
    art::writeJpeg(folder / "canvas.jpg", papers::canvasWeave(512, 0.34, 61), 92);
    art::writeJpeg(folder / "canvas2.jpg", papers::canvasWeave(512, 0.9, 67), 92);
    art::writeJpeg(folder / "linedpaper.jpg", papers::linedPaper(1152, 2048), 90);
    art::writeJpeg(folder / "grungebackground.jpg", papers::grungePaper(1152, 2048), 90);
    art::writePng(folder / "rainbow.png", gradients::hueWheel(256));
    art::writePng(folder / "rgbgradient.png", gradients::redGreenBlue(256));
    art::writePng(folder / "redwhiteblue.png", gradients::redWhiteBlue(256));
    art::writePng(folder / "watermark.png", productMark(450, 243));
    return 0;
}

} // namespace

int main(int argc, char** argv) { return art::runGenerator("gen-textures", generate, argc, argv); }
