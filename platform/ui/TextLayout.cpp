/*
 * Measures text and breaks it into lines, with widths from the shared TextRasterizer. wrap cuts
 * the text at newlines and hands each paragraph to one LineBreaker, which fills lines greedily and
 * collects them across paragraphs, so the line limit covers the whole text.
 */
#include "platform/ui/TextLayout.h"

#include "platform/media/TextRasterizer.h"

namespace platform {

namespace {

constexpr std::string_view systemFont = "Helvetica";

// Bytes in a UTF-8 character, from its first byte: 0xC3 gives 2. A stray continuation byte counts
// as 1, so a scan still moves on.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

class LineBreaker {
public:
    // The font name is kept as a view, so its characters must outlive the breaker.
    LineBreaker(std::string_view font, float size, float maxWidth, int maxLines)
        : font_(font), size_(size), maxWidth_(maxWidth), maxLines_(maxLines) {}

    // `at` is where the next word starts and lineStart_ where the current line starts in `text`,
    // so the last allowed line can be cut from the source in one piece.
    void paragraph(std::string_view text) {
        // A blank line still yields a line, which keeps its height in the result.
        if (text.empty()) {
            emit("");
            return;
        }
        std::string current;
        std::size_t at = 0;
        while (at < text.size() && !full()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string_view::npos) end = text.size();
            std::string_view word = text.substr(at, end - at);
            std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
            // A leading space gives an empty word, accepted here whatever the width, since
            // fittingPrefix reads the word's first byte.
            if (fits(candidate) || (current.empty() && word.empty())) {
                current = std::move(candidate);
            } else if (!current.empty()) {
                // The last line takes the rest of the paragraph even past maxWidth: with maxLines
                // 1, "one two three" comes back whole.
                if (lastLineLeft()) {
                    emit(std::string(trimmed(text.substr(lineStart_))));
                    return;
                }
                emit(current);
                current.clear();
                lineStart_ = at;
                continue;  // the word starts the next line
            } else {
                // A word wider than the line: as many characters as fit, the rest on the next line.
                if (lastLineLeft()) {
                    emit(std::string(trimmed(text.substr(at))));
                    return;
                }
                // If three characters of "abcdef" fit, "abc" is emitted and "def" goes round again
                // as a word of its own.
                std::size_t cut = fittingPrefix(word);
                emit(std::string(word.substr(0, cut)));
                at += cut;
                lineStart_ = at;
                continue;
            }
            at = end + 1;
        }
        if (!current.empty() && !full()) emit(current);
    }

    // lineStart_ is an offset into one paragraph's text, so it must return to zero before the
    // next.
    void startParagraph() { lineStart_ = 0; }
    bool full() const { return maxLines_ > 0 && int(lines_.size()) >= maxLines_; }
    std::vector<TextLine> take() { return std::move(lines_); }

private:
    bool lastLineLeft() const { return maxLines_ > 0 && int(lines_.size()) == maxLines_ - 1; }
    bool fits(const std::string& text) const { return maxWidth_ <= 0 || width(text) <= maxWidth_; }
    float width(std::string_view text) const { return TextRasterizer::shared().measure(text, font_, size_).width; }
    void emit(std::string text) {
        float w = width(text);
        lines_.push_back({std::move(text), w});
    }
    // Takes the first character even when it is too wide, or the caller would never advance. The
    // final min covers a character cut short at the end of the word.
    std::size_t fittingPrefix(std::string_view word) const {
        std::size_t cut = utf8Length(static_cast<unsigned char>(word[0]));
        while (cut < word.size()) {
            std::size_t next = cut + utf8Length(static_cast<unsigned char>(word[cut]));
            if (width(word.substr(0, next)) > maxWidth_) break;
            cut = next;
        }
        return std::min(cut, word.size());
    }

    std::string_view font_;
    float size_;
    float maxWidth_;
    int maxLines_;
    std::size_t lineStart_ = 0;
    std::vector<TextLine> lines_;
};

} // namespace

std::string_view TextLayout::fontFor(std::string_view fontName) { return fontName.empty() ? systemFont : fontName; }

float TextLayout::lineHeight(std::string_view fontName, float fontSize) {
    // Any text gives the font's line height; an empty one measures nothing.
    return TextRasterizer::shared().measure(" ", fontFor(fontName), fontSize).height;
}

Size TextLayout::measure(std::string_view text, std::string_view fontName, float fontSize) {
    return TextRasterizer::shared().measure(text, fontFor(fontName), fontSize);
}

std::vector<TextLine> TextLayout::wrap(std::string_view text, std::string_view fontName, float fontSize,
                                       float maxWidth, int maxLines) {
    LineBreaker breaker(fontFor(fontName), fontSize, maxWidth, maxLines);
    std::size_t at = 0;
    // Text ending in a newline gives a last empty line: "a\n" becomes "a" and "". Empty text gives
    // one empty line.
    while (!breaker.full()) {
        std::size_t end = text.find('\n', at);
        std::string_view paragraph = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        breaker.startParagraph();
        breaker.paragraph(paragraph);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return breaker.take();
}

} // namespace platform
