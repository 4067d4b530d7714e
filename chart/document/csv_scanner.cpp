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

}  // namespace

void scan_csv(std::string& text, char sep, size_t max_records, CsvScan& scan)
{
    const Classes classes(sep);
    scan.fields.clear();
    scan.records.clear();
    scan.error = nullptr;

    State state = FIELD_START;
    size_t out = 0;                       // where the next kept byte goes
    int line = 1;
    CsvRecord record{0, 0, 1, 0};
    uint32_t fields_in_record = 0;        // kept or not
    CsvField field{0, 0, 1, false};
    bool in_record = false;               // a field of this record has begun

    auto end_field = [&] {
        field.end = static_cast<uint32_t>(out);
        ++fields_in_record;
        if (record.count < CSV_KEEP_FIELDS) {
            scan.fields.push_back(field);
            ++record.count;
            return;
        }
        if (record.extra_field == 0 && !is_blank(text, field))
            record.extra_field = static_cast<int>(fields_in_record);
        out = field.begin;                // its bytes are not kept
    };
    auto fail = [&](const char* message, int at_line) {
        scan.error = message;
        scan.error_line = at_line;
        scan.error_field = static_cast<int>(fields_in_record) + 1;
    };

    const size_t size = text.size();
    for (size_t i = 0; i <= size; ++i) {
        const unsigned char c = i < size ? static_cast<unsigned char>(text[i]) : 0;
        const ByteClass type = i < size ? classes.of[c] : END_OF_TEXT;
        if (state == FIELD_START && type != END_OF_TEXT && !in_record) {
            in_record = true;
            record = CsvRecord{static_cast<uint32_t>(scan.fields.size()), 0, line, 0};
            fields_in_record = 0;
        }
        if (state == FIELD_START && type != END_OF_TEXT)
            field = CsvField{static_cast<uint32_t>(out), 0, line, false};
        const Step step = table[state][type];
        state = step.next;
        // The text ends after a separator: the record's last field is empty.
        const Action action = step.action == END_TEXT && in_record ? END_RECORD : step.action;
        switch (action) {
        case KEEP:
            text[out++] = static_cast<char>(c);
            if (c == '\n' || (c == '\r' && (i + 1 >= size || text[i + 1] != '\n')))
                ++line;
            break;
        case OPEN:
            field.quoted = true;
            break;
        case NOTHING:
            break;
        case KEEP_QUOTE:
            text[out++] = '"';
            break;
        case END_FIELD:
            end_field();
            break;
        case END_RECORD: {
            end_field();
            const bool blank_line = fields_in_record == 1 && is_blank(text, field);
            if (blank_line) {
                scan.fields.pop_back();
            } else {
                scan.records.push_back(record);
                if (scan.records.size() > max_records)
                    return;
            }
            in_record = false;
            if (type == CR && i + 1 < size && text[i + 1] == '\n')
                ++i;
            if (type == CR || type == LF)
                ++line;
            break;
        }
        case END_TEXT:
            break;
        case NUL_BYTE:
            return fail("a NUL byte in the text", line);
        case AFTER_CLOSING_QUOTE:
            return fail("text after the closing quote of a field", line);
        case NOT_CLOSED:
            return fail("a quoted field that is never closed", field.line);
        }
    }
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
