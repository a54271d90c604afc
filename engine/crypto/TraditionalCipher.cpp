/*
 * Keeps three key words that the password seeds and each plain byte then advances; the byte mixed
 * into the data comes from the third. Both directions must therefore process the same bytes in the
 * same order.
 */
#include "TraditionalCipher.h"

#include <zlib.h>

namespace quorvane::engine::crypto {

namespace {
inline uint32_t crc32Byte(uint32_t crc, uint8_t b)
{
    static const z_crc_t* table = get_crc_table();
    return table[(crc ^ b) & 0xff] ^ (crc >> 8);
}
} // namespace

TraditionalCipher::TraditionalCipher(const std::string& password)
{
    initKeys(m_keys, password);
}

void TraditionalCipher::initKeys(uint32_t keys[3], const std::string& password)
{
    keys[0] = 0x12345678;
    keys[1] = 0x23456789;
    keys[2] = 0x34567890;
    for (char c : password)
        updateKeys(keys, static_cast<uint8_t>(c));
}

void TraditionalCipher::updateKeys(uint32_t keys[3], uint8_t plain)
{
    // Each step uses the word just updated, so the order is fixed.
    keys[0] = crc32Byte(keys[0], plain);
    keys[1] = (keys[1] + (keys[0] & 0xff)) * 134775813u + 1;
    keys[2] = crc32Byte(keys[2], static_cast<uint8_t>(keys[1] >> 24));
}

uint8_t TraditionalCipher::streamByte(const uint32_t keys[3])
{
    // With keys[2] = 0x34567890, t is 0x7892 and 0x7892 * 0x7893 = 0x38C9ABD6, so the byte is
    // 0xAB.
    const uint32_t t = (keys[2] | 2) & 0xffff;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
}

void TraditionalCipher::encrypt(uint32_t keys[3], uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t plain = data[i];
        data[i] = plain ^ streamByte(keys);
        updateKeys(keys, plain);
    }
}

void TraditionalCipher::decrypt(uint32_t keys[3], uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        data[i] ^= streamByte(keys);
        // data[i] is plain text by now, the same value encrypt() feeds to the keys.
        updateKeys(keys, data[i]);
    }
}

} // namespace quorvane::engine::crypto
