/*
 * Hands out text from buffer_, where pos_ marks the first unread byte, and calls Fill when more is
 * needed. A reader built from a string starts with atEnd_ set, so Fill never looks for a stream.
 * Both read methods call SkipBom before touching the text.
 */
#include "update/karvo/TextReader.h"

namespace Karvo {

namespace {
constexpr int kChunk = 65536;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
}  // namespace

TextReader::TextReader(std::unique_ptr<engine::io::Stream> stream) : stream_(std::move(stream)) {}
TextReader::TextReader(std::string text) : buffer_(std::move(text)), atEnd_(true) {}
TextReader::~TextReader() { Close(); }
TextReader::TextReader(TextReader&&) noexcept = default;
TextReader& TextReader::operator=(TextReader&&) noexcept = default;

bool TextReader::Fill() {
    if (atEnd_ || !stream_) return false;
    // Discards consumed bytes, so the buffer holds little more than the current line and one
    // block. Indexes into buffer_ taken before a successful call are no longer valid.
    buffer_.erase(0, pos_);
    pos_ = 0;
    size_t old = buffer_.size();
    buffer_.resize(old + kChunk);
    int n = stream_->Read(reinterpret_cast<uint8_t*>(buffer_.data()), static_cast<int>(old), kChunk);
    buffer_.resize(old + static_cast<size_t>(n));
    if (n == 0) atEnd_ = true;
    return n > 0;
}

void TextReader::SkipBom() {
    if (started_) return;
    started_ = true;
    // A read may deliver fewer than three bytes, so filling goes on until the mark can be compared
    // or the text ends.
    while (buffer_.size() - pos_ < kBom.size() && Fill()) {
    }
    if (std::string_view(buffer_).substr(pos_, kBom.size()) == kBom) pos_ += kBom.size();
}

std::optional<std::string> TextReader::ReadLine() {
    SkipBom();
    size_t scanned = 0;  // bytes after pos_ known to hold no line end
    for (;;) {
        size_t end = pos_ + scanned;
        while (end < buffer_.size() && buffer_[end] != '\n' && buffer_[end] != '\r') ++end;
        if (end == buffer_.size()) {
            // Remembered relative to pos_, since Fill moves the data; a line spanning several
            // blocks is not searched again from its start.
            scanned = buffer_.size() - pos_;
            if (Fill()) continue;
            break;
        }
        if (buffer_[end] == '\r' && end + 1 == buffer_.size()) {
            // A CR at the end of the buffer may be the first half of CR LF: look one byte on.
            size_t offset = end - pos_;
            Fill();  // moves the unread bytes to the front
            end = pos_ + offset;
        }
        std::string line = buffer_.substr(pos_, end - pos_);
        size_t next = end + 1;
        if (buffer_[end] == '\r' && next < buffer_.size() && buffer_[next] == '\n') ++next;
        pos_ = next;
        return line;
    }
    // Text left here is a last line without a terminator. After a final line break nothing is
    // left, so no extra empty line appears.
    if (pos_ >= buffer_.size()) return std::nullopt;
    std::string line = buffer_.substr(pos_);
    pos_ = buffer_.size();
    return line;
}

std::string TextReader::ReadToEnd() {
    SkipBom();
    while (Fill()) {
    }
    std::string rest = buffer_.substr(pos_);
    pos_ = buffer_.size();
    return rest;
}

void TextReader::Close() {
    if (stream_) {
        auto s = std::move(stream_);
        s->Close();
    }
    atEnd_ = true;
    buffer_.clear();
    pos_ = 0;
}

}  // namespace Karvo
