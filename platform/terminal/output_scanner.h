// The one scanner of the inner program's output: a table of byte classes
// and states that finds its escape and control sequences across chunks and
// tells listeners about them (the key modes, margins and drawing modes
// followed from them; the parameters the screen model's parser cannot take).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// libvterm keeps at most 16 parameters of a control sequence and writes past
// them when more come: parameter bytes after the 15th separator are excess.
constexpr int most_csi_separators = 15;
constexpr size_t longest_sequence_params = 32; // parameter bytes kept for listeners

struct OutputScanner {
    enum State : uint8_t { ground, escape, csi, string } state = ground;
    std::string params;          // of the sequence being read, at most longest_sequence_params
    bool intermediate = false;   // an intermediate byte (0x20 to 0x2F) was seen
    char first_intermediate = 0; // the first of them: '(' for a G0 designation
    int separators = 0;
};

// A whole sequence: ESC [ params intermediates final, or ESC intermediates final.
struct OutputSequence {
    bool csi = false;
    const std::string& params;
    bool intermediate;
    char first_intermediate;
    char final;
};

struct ScanListener {
    void* user = nullptr;
    void (*sequence)(void* user, const OutputSequence& sequence) = nullptr;
    // A parameter byte beyond most_csi_separators, at this index of the bytes.
    void (*excess_parameter)(void* user, size_t index) = nullptr;
};

void scan_output(OutputScanner& scanner, const char* bytes, size_t length, const ScanListener& listener);
