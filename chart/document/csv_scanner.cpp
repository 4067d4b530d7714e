// The CSV field scanner: a table of byte classes and states, one step per
// byte, quoted fields unquoted in place.
#include "chart/document/csv_scanner.h"

#include <cstring>

namespace {

enum ByteClass : uint8_t { OTHER, SEPARATOR, QUOTE, CR, LF, NUL, END_OF_TEXT, CLASSES };
enum State : uint8_t { FIELD_START, PLAIN, QUOTED, QUOTE_IN_QUOTED, STATES };
enum Action : uint8_t {
    KEEP,               // the byte is part of the field
    OPEN,               // the field is quoted
    NOTHING,            // the quote that ends a quoted field (or begins a doubled one)
    KEEP_QUOTE,         // the second quote of a doubled one
    END_FIELD,
    END_RECORD,         // after a line end or at the end of the text
    END_TEXT,           // at the end of the text, between records
    NUL_BYTE,
    AFTER_CLOSING_QUOTE,
    NOT_CLOSED,
};

struct Step {
    State next;
    Action action;
};

// table[state][byte class]
constexpr Step table[STATES][CLASSES] = {
    // OTHER                SEPARATOR               QUOTE                      CR                         LF                         NUL                         END_OF_TEXT
    {{PLAIN, KEEP},         {FIELD_START, END_FIELD}, {QUOTED, OPEN},          {FIELD_START, END_RECORD}, {FIELD_START, END_RECORD}, {FIELD_START, NUL_BYTE},   {FIELD_START, END_TEXT}},
    {{PLAIN, KEEP},         {FIELD_START, END_FIELD}, {PLAIN, KEEP},           {FIELD_START, END_RECORD}, {FIELD_START, END_RECORD}, {FIELD_START, NUL_BYTE},   {FIELD_START, END_RECORD}},
    {{QUOTED, KEEP},        {QUOTED, KEEP},           {QUOTE_IN_QUOTED, NOTHING}, {QUOTED, KEEP},         {QUOTED, KEEP},            {FIELD_START, NUL_BYTE},   {FIELD_START, NOT_CLOSED}},
    {{FIELD_START, AFTER_CLOSING_QUOTE}, {FIELD_START, END_FIELD}, {QUOTED, KEEP_QUOTE}, {FIELD_START, END_RECORD}, {FIELD_START, END_RECORD}, {FIELD_START, NUL_BYTE}, {FIELD_START, END_RECORD}},
};

struct Classes {
    ByteClass of[256];
    explicit Classes(char sep)
    {
        std::memset(of, OTHER, sizeof of);
        of[static_cast<unsigned char>(sep)] = SEPARATOR;
        of[static_cast<unsigned char>('"')] = QUOTE;
        of[static_cast<unsigned char>('\r')] = CR;
        of[static_cast<unsigned char>('\n')] = LF;
        of[0] = NUL;
    }
};

bool is_blank(const std::string& text, const CsvField& f)
{
    if (f.quoted)
        return false;
    for (uint32_t i = f.begin; i < f.end; ++i)
        if (text[i] != ' ' && text[i] != '\t')
            return false;
    return true;
}

// One pass over the text: the state, where the next kept byte goes, and the
// record and field being read.
class Scanner {
public:
    Scanner(std::string& text, char sep, size_t max_records, CsvScan& scan)
        : text_(text), classes_(sep), max_records_(max_records), scan_(scan) {}

    void run()
    {
        const size_t size = text_.size();
        // Offsets are 32 bits and lines are counted in an int: a text of 2 GiB
        // or more is refused before it is scanned.
        if (size >= size_t(INT32_MAX)) {
            fail("the table is 2 GiB or larger", 1);
            return;
        }
        for (i_ = 0; i_ <= size; ++i_) {
            const ByteClass type = i_ < size ? classes_.of[static_cast<unsigned char>(text_[i_])] : END_OF_TEXT;
            // A field begins at its first byte, or, where the text ends after
            // a separator, at the end: that last field is empty.
            if (state_ == FIELD_START && (type != END_OF_TEXT || in_record_))
                begin_field();
            const Step step = table[state_][type];
            state_ = step.next;
            // The text ends after a separator: the record's last field is empty.
            const Action action = step.action == END_TEXT && in_record_ ? END_RECORD : step.action;
            if (!take(action, type))
                return;
        }
    }

private:
    void begin_field()
    {
        if (!in_record_) {
            in_record_ = true;
            record_ = CsvRecord{static_cast<uint32_t>(scan_.fields.size()), 0, line_, 0};
            fields_in_record_ = 0;
        }
        field_ = CsvField{static_cast<uint32_t>(out_), 0, line_, false};
    }

    // False when the scan ends here.
    bool take(Action action, ByteClass type)
    {
        switch (action) {
        case KEEP: keep(); return true;
        case OPEN: field_.quoted = true; return true;
        case NOTHING: return true;
        case KEEP_QUOTE: text_[out_++] = '"'; return true;
        case END_FIELD: end_field(); return true;
        case END_RECORD: return end_record(type);
        case END_TEXT: return true;
        case NUL_BYTE: return fail("a NUL byte in the text", line_);
        case AFTER_CLOSING_QUOTE: return fail("text after the closing quote of a field", line_);
        case NOT_CLOSED: return fail("a quoted field that is never closed", field_.line);
        }
        return true;
    }

    // A byte of the field; a line end inside quotes counts a line. Outside
    // quotes the ordinary bytes that follow are taken at once (the table
    // would keep each of them too).
    void keep()
    {
        const char c = text_[i_];
        text_[out_++] = c;
        if (c == '\n' || (c == '\r' && (i_ + 1 >= text_.size() || text_[i_ + 1] != '\n')))
            ++line_;
        if (state_ != PLAIN)
            return;
        const size_t size = text_.size();
        while (i_ + 1 < size && classes_.of[static_cast<unsigned char>(text_[i_ + 1])] == OTHER)
            text_[out_++] = text_[++i_];
    }

    void end_field()
    {
        field_.end = static_cast<uint32_t>(out_);
        ++fields_in_record_;
        if (record_.count < CSV_KEEP_FIELDS) {
            scan_.fields.push_back(field_);
            ++record_.count;
            return;
        }
        if (record_.extra_field == 0 && !is_blank(text_, field_))
            record_.extra_field = static_cast<int>(fields_in_record_);
        out_ = field_.begin;               // its bytes are not kept
    }

    // A blank line is no record. CR LF is one line end.
    bool end_record(ByteClass type)
    {
        end_field();
        if (fields_in_record_ == 1 && is_blank(text_, field_)) {
            scan_.fields.pop_back();
        } else {
            scan_.records.push_back(record_);
            if (scan_.records.size() > max_records_)
                return false;
        }
        in_record_ = false;
        if (type == CR && i_ + 1 < text_.size() && text_[i_ + 1] == '\n')
            ++i_;
        if (type == CR || type == LF)
            ++line_;
        return true;
    }

    bool fail(const char* message, int at_line)
    {
        scan_.error = message;
        scan_.error_line = at_line;
        scan_.error_field = static_cast<int>(fields_in_record_) + 1;
        return false;
    }

    std::string& text_;
    const Classes classes_;
    const size_t max_records_;
    CsvScan& scan_;
    State state_ = FIELD_START;
    size_t i_ = 0;                        // the byte being read
    size_t out_ = 0;                      // where the next kept byte goes
    int line_ = 1;
    CsvRecord record_{0, 0, 1, 0};
    uint32_t fields_in_record_ = 0;       // kept or not
    CsvField field_{0, 0, 1, false};
    bool in_record_ = false;              // a field of this record has begun
};

}  // namespace

void scan_csv(std::string& text, char sep, size_t max_records, CsvScan& scan)
{
    scan.fields.clear();
    scan.records.clear();
    scan.error = nullptr;
    Scanner(text, sep, max_records, scan).run();
}

char guess_separator(const std::string& text)
{
    constexpr char candidates[] = {',', ';', '\t'};
    constexpr int SAMPLE_LINES = 20;
    int first[3] = {}, agree[3] = {}, counts[3] = {};
    int lines = 0;
    bool quoted = false, blank = true;
    for (size_t i = 0; i <= text.size() && lines < SAMPLE_LINES; ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '"') {
            quoted = !quoted;
            blank = false;
        } else if (!quoted && c == '\n') {
            for (int k = 0; k < 3 && !blank; ++k) {
                if (lines == 0)
                    first[k] = counts[k];
                else if (counts[k] == first[k])
                    ++agree[k];
            }
            lines += blank ? 0 : 1;
            counts[0] = counts[1] = counts[2] = 0;
            blank = true;
        } else if (!quoted) {
            for (int k = 0; k < 3; ++k)
                counts[k] += c == candidates[k] ? 1 : 0;
            blank = blank && (c == ' ' || c == '\r');
        }
    }
    int best = 0;
    for (int k = 1; k < 3; ++k) {
        if (first[k] == 0)
            continue;
        if (first[best] == 0 || agree[k] > agree[best] ||
            (agree[k] == agree[best] && first[k] > first[best]))
            best = k;
    }
    return candidates[best];
}
