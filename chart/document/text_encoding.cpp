// Data file text between UTF-8 and code page 437.
#include "chart/document/text_encoding.h"

namespace {

// The bytes of the character at text[i] (1 for ASCII or a stray byte).
size_t character_length(std::string_view text, size_t i)
{
    char32_t code;
    // A length of 0 from decode_utf8 becomes 1, so loops that step by this length get past a
    // malformed byte instead of standing still.
    size_t n = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : decode_utf8(text, i, code);
    return n == 0 ? 1 : n;
}

// A genuine small square in the text counts as well, since its byte is the same as the
// replacement's.
size_t squares_in(std::string_view text)
{
    size_t n = 0;
    for (char c : text) n += static_cast<unsigned char>(c) == REPLACEMENT_CP437;
    return n;
}

}  // namespace

bool file_text_is_utf8(std::string_view text, bool byte_order_mark)
{
    if (!is_utf8(text))
        return false;
    if (byte_order_mark)
        return true;
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        size_t n = character_length(text, i);
        // Longer sequences never raise the doubt: a three-byte euro sign is lacking in code page
        // 437 too, yet leaves the file UTF-8.
        if (n == 2 && decode_utf8(text, i, code) == 2 && cp437_byte_of(code) == unmapped_cp437)
            return false;
        i += n;
    }
    return true;
}

std::string utf8_of_document_text(std::string_view text)
{
    return utf8_from_cp437(text, Cp437Controls::AS_GLYPHS);
}

std::string KeptTextLookup::utf8_of(std::string_view drawn, std::string_view place)
{
    // The first pass wants the same place as well as the same drawn form; only when it finds
    // nothing does the second accept any place.
    for (bool same_place : {true, false})
        for (size_t i = 0; i < kept_.size(); ++i)
            if (!used_[i] && kept_[i].drawn == drawn && (!same_place || kept_[i].place == place)) {
                used_[i] = true;
                return kept_[i].original;
            }
    const size_t squares = squares_in(drawn);
    for (size_t i = 0; i < kept_.size(); ++i) {
        const KeptText& k = kept_[i];
        if (used_[i] || k.place != place || squares_in(k.drawn) != squares)
            continue;
        used_[i] = true;
        std::string out;
        size_t from = 0;   // where the next square's character is looked for in k
        for (char c : drawn) {
            if (static_cast<unsigned char>(c) != REPLACEMENT_CP437) {
                out += utf8_of_document_text(std::string_view(&c, 1));
                continue;
            }
            // The index in drawn is also the character index in original. With "A€B" kept and its
            // drawn form edited to "XA■", the square is found at 1 and yields "€". Equal square
            // counts mean the find cannot fail.
            from = k.drawn.find(static_cast<char>(REPLACEMENT_CP437), from);
            out += utf8_characters(k.original, from++, 1);
        }
        return out;
    }
    return utf8_of_document_text(drawn);
}

std::string utf8_characters(std::string_view s, size_t from, size_t count)
{
    // Both loops stop at the end of s, so a range beyond it gives a shorter or empty string.
    size_t i = 0;
    for (size_t k = 0; k < from && i < s.size(); ++k) i += character_length(s, i);
    size_t end = i;
    for (size_t k = 0; k < count && end < s.size(); ++k) end += character_length(s, end);
    return std::string(s.substr(i, end - i));
}
