// Fuzz target: the token reader over any standard-input bytes.
//
// Input: one byte saying after which tokens the rest of the line is thrown
// away (bit i for token i, repeating; run_command does this), one byte
// giving the most bytes one read delivers (0: whole lines, as from a file),
// then the bytes standard input holds. The input is cut into reads at each
// LF and at that limit.
//
// Checked against a plain restatement of the rule: the tokens are the runs
// of non-blank bytes of each read, in order, from the bytes before the first
// 0x1A only; none is empty or holds white space or 0x1A; once the reader has
// reported the end of input it keeps doing so at once, leaving the address
// alone, and asks for no further read after the end or after a 0x1A.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/token_reader.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool is_blank(char byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r'; }

std::vector<std::string> cut_into_reads(const std::string& bytes, std::size_t limit) {
    std::vector<std::string> reads;
    std::string current;
    for (char byte : bytes) {
        current += byte;
        if (byte == '\n' || (limit != 0 && current.size() == limit)) {
            reads.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) reads.push_back(current);
    return reads;
}

std::vector<std::string> words_of(const std::string& read) {
    std::vector<std::string> words;
    std::string word;
    for (char byte : read) {
        if (is_blank(byte)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += byte;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned drop_after = data[0];
    const std::size_t read_limit = data[1];
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::vector<std::string> reads = cut_into_reads(bytes, read_limit);

    // What the reader should give: the words of each read up to the first 0x1A.
    std::vector<std::vector<std::string>> expected;
    for (const std::string& read : reads) {
        const std::size_t eof = read.find('\x1a');
        expected.push_back(words_of(read.substr(0, eof)));
        if (eof != std::string::npos) break;
    }

    std::size_t next_read = 0;
    bool source_ended = false;
    bool eof_delivered = false;
    const line_source source = [&](std::string& line) {
        require(!source_ended && !eof_delivered);  // no read after the end, nor after a Ctrl+Z
        if (next_read == reads.size()) {
            source_ended = true;
            return false;
        }
        line = reads[next_read++];
        eof_delivered = line.find('\x1a') != std::string::npos;
        return true;
    };

    token_input input;
    std::size_t read_index = 0;
    std::size_t word_index = 0;
    for (unsigned token_count = 0;; ++token_count) {
        while (read_index < expected.size() && word_index == expected[read_index].size()) {
            ++read_index;
            word_index = 0;
        }
        std::string address = "unchanged";
        const bool got = next_token(input, source, address);
        if (read_index == expected.size()) {
            require(!got && address == "unchanged");
            break;
        }
        require(got);
        require(!address.empty() && address == expected[read_index][word_index]);
        for (char byte : address) require(!is_blank(byte) && byte != '\x1a');
        ++word_index;
        if ((drop_after >> (token_count % 8)) & 1u) {
            drop_rest_of_line(input);
            ++read_index;
            word_index = 0;
        }
    }
    // The end stays: every later read reports it at once.
    for (int again = 0; again < 3; ++again) {
        std::string address = "unchanged";
        require(!next_token(input, source, address) && address == "unchanged");
        drop_rest_of_line(input);
    }
    return 0;
}
