/*
 * Checks a password against the encrypted 12-byte header, then streams the data behind it.
 * makeTraditionalDecryptor() decrypts the header with a fresh cipher and passes that cipher on, so
 * read() continues with keys that have already absorbed it.
 */
#include "TraditionalDecryptor.h"

#include "Decryptors.h"
#include "FailedSource.h"

#include <algorithm>

namespace quorvane::engine::crypto {

namespace {
constexpr std::size_t HeaderSize = 12;
}

TraditionalDecryptor::TraditionalDecryptor(ByteSourcePtr raw, uint64_t dataSize, const TraditionalCipher& cipher)
    : m_raw(std::move(raw)), m_left(dataSize), m_cipher(cipher)
{
}

int64_t TraditionalDecryptor::read(uint8_t* buf, std::size_t n)
{
    if (m_error != StreamError::None)
        return -1;
    if (m_left == 0 || n == 0)
        return 0;
    // Capped at m_left, so bytes after the entry's data are not consumed.
    const int64_t got = m_raw->read(buf, static_cast<std::size_t>(std::min<uint64_t>(n, m_left)));
    if (got < 0)
        return fail(m_raw->error() == StreamError::None ? StreamError::Io : m_raw->error());
    if (got == 0)
        return fail(StreamError::Io);   // the entry's data ended before its recorded size
    // Decrypts just the bytes received: the keys advance with each one, so a short read leaves
    // them ready for the next.
    m_cipher.decrypt(buf, static_cast<std::size_t>(got));
    m_left -= static_cast<uint64_t>(got);
    return got;
}

ByteSourcePtr makeTraditionalDecryptor(ByteSourcePtr raw, uint64_t rawSize, const std::string& password,
                                       uint8_t checkByte)
{
    // Exactly 12 bytes is accepted and gives a stream that ends at once.
    if (rawSize < HeaderSize)
        return std::make_unique<FailedSource>(StreamError::Corrupt);
    uint8_t header[HeaderSize];
    StreamError why = StreamError::None;
    if (!readExactly(*raw, header, HeaderSize, why))
        return std::make_unique<FailedSource>(why);
    TraditionalCipher cipher(password);
    cipher.decrypt(header, HeaderSize);
    // The last header byte repeats the check byte: a wrong password fails here 255
    // times out of 256; the CRC catches the rest.
    if (header[HeaderSize - 1] != checkByte)
        return nullptr;
    // A rawSize of 112 leaves 100 data bytes.
    return std::make_unique<TraditionalDecryptor>(std::move(raw), rawSize - HeaderSize, cipher);
}

} // namespace quorvane::engine::crypto
