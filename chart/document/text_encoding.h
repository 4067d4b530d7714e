// The text of a data file: code page 437 bytes inside the program (the fonts
// are indexed by them), UTF-8 or code page 437 bytes in the file, decided for
// the file as a whole; and the file's own characters kept beside the drawn
// form where code page 437 lacks them, so that a save gives them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/cp437_text.h"

// Drawn for a character of a UTF-8 file that code page 437 lacks (the
// small square).
constexpr unsigned char REPLACEMENT_CP437 = unmapped_cp437;

// True when a file's text (its byte-order mark taken off) is read as UTF-8:
// it is well-formed UTF-8, and, unless it began with the mark, not in doubt.
// In doubt is a two-byte character that code page 437 cannot show: such
// pairs are what code page 437 text makes by chance (a line-drawing
// character before an accented letter: C4 B3 is "─│", or as UTF-8 U+0133),
// and read as code page 437 every byte stays as it was, whatever is edited.
bool file_text_is_utf8(std::string_view text, bool byte_order_mark);

// A document text as a UTF-8 file holds it: every code page 437 byte as its
// character, the symbols of the control range included.
std::string utf8_of_document_text(std::string_view text);

// The file's own UTF-8 form of texts whose drawn code page 437 form would
// not save as they were (a character the code page lacks, drawn as the
// small square), in the order the reader found them.
struct KeptText {
    std::string place;      // where the text stood: "TITLE 0", "ROW 5", ...
    std::string drawn;
    std::string original;
};

// One save's look-up of kept texts, each kept text used once: a text that
// is still as it was read gives back its original (the one read for the same
// place, else, as a row that moved, the first unused one drawn alike); a
// text edited since, at the same place and with as many small squares as it
// was read with, gives each square back the character it stood for, in
// order, so an edit elsewhere in a title loses none of them.
class KeptTextLookup {
public:
    explicit KeptTextLookup(const std::vector<KeptText>& kept) : kept_(kept), used_(kept.size(), false) {}
    // The UTF-8 a document text is saved as.
    std::string utf8_of(std::string_view drawn, std::string_view place);

private:
    const std::vector<KeptText>& kept_;
    std::vector<bool> used_;
};

// The original of the characters [from, from + count) of a UTF-8 line,
// counted as characters (the drawn form has one byte for each).
std::string utf8_characters(std::string_view line, size_t from, size_t count);
