#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a writer puts its bytes: a file at the edge of the program, a buffer in a test.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // False when the bytes could not be taken; error() then says why.
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
    virtual std::string error() const = 0;
};

class MemoryOutput final : public OutputSink {
public:
    bool write(const std::uint8_t* data, std::size_t size) override
    {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }
    std::string error() const override { return {}; }

    std::vector<std::uint8_t> bytes;
};
