#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Bytes from hex pairs, "2C 01 05": fixtures read like the hex dumps they stand for.
inline std::vector<std::uint8_t> BytesFromHex(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(QByteArray(hex));
    return { raw.begin(), raw.end() };
}

inline QString HexText(std::span<const std::uint8_t> bytes)
{
    QStringList pairs;
    for (const std::uint8_t byte : bytes)
        pairs << QString::asprintf("%02X", byte);
    return pairs.join(' ');
}

// A copy in a heap block of exactly its size, so that a read one byte past the end is caught
// by the address sanitizer (a vector's spare capacity would hide it).
struct ExactBytes {
    explicit ExactBytes(std::span<const std::uint8_t> bytes)
        : size(bytes.size())
        , data(new std::uint8_t[bytes.size() == 0 ? 1 : bytes.size()])
    {
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    std::span<const std::uint8_t> span() const { return { data.get(), size }; }

    std::size_t size;
    std::unique_ptr<std::uint8_t[]> data;
};
