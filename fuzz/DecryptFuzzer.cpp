// Arbitrary bytes as the data of an encrypted entry, decrypted with a fixed password and
// then decoded. The first byte picks the cipher (traditional, AES-128/192/256) and the
// method; the password check is made to pass (the check byte or the AES verifier is
// computed from the input's own salt), so what follows reaches the decryptor, the
// authentication and the decoders.
#include "ByteSource.h"
#include "codec/Decoders.h"
#include "crypto/AesContext.h"
#include "crypto/Decryptors.h"
#include "crypto/TraditionalCipher.h"
#include "read/EntryReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace quorvane::engine;

namespace {

const std::string kPassword = "password";

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    int64_t read(uint8_t* buf, std::size_t n) override
    {
        const std::size_t take = std::min(n, m_bytes.size() - m_pos);
        std::memcpy(buf, m_bytes.data() + m_pos, take);
        m_pos += take;
        return static_cast<int64_t>(take);
    }

private:
    std::vector<uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

constexpr uint16_t kMethods[] = {0, 8, 9, 12, 14, 93};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int cipher = data[0] & 3;                  // 0 traditional, 1..3 AES strength
    const uint16_t method = kMethods[(data[0] >> 2) % 6];
    const bool aeTwo = data[0] & 0x80;
    std::vector<uint8_t> raw(data + 1, data + size);
    const uint64_t declared = std::min<uint64_t>(raw.size() * 8u + 64u, 1u << 20);
    ByteSourcePtr plain;
    if (cipher == 0) {
        if (raw.size() < 12)
            return 0;
        uint8_t header[12];
        std::memcpy(header, raw.data(), 12);
        crypto::TraditionalCipher(kPassword).decrypt(header, 12);
        const uint64_t rawSize = raw.size();
        plain = crypto::makeTraditionalDecryptor(std::make_unique<MemorySource>(std::move(raw)), rawSize, kPassword,
                                                 header[11]);
    } else {
        const std::size_t salt = crypto::AesContext::saltSize(cipher);
        if (raw.size() < salt + 2)
            return 0;
        crypto::AesContext context;
        uint8_t verifier[crypto::AesContext::VerifierSize];
        if (!context.init(kPassword, raw.data(), cipher, verifier))
            return 0;
        std::memcpy(raw.data() + salt, verifier, sizeof verifier);
        const uint64_t rawSize = raw.size();
        plain = crypto::makeAesDecryptor(std::make_unique<MemorySource>(std::move(raw)), rawSize, kPassword, cipher);
    }
    if (!plain)
        __builtin_trap();   // the check was made to pass
    ByteSourcePtr decoded = codec::makeDecoder(method, std::move(plain), declared);
    if (!decoded)
        return 0;
    read::EntryReader entry(std::move(decoded), declared, 0, !(cipher != 0 && aeTwo));
    std::vector<uint8_t> buffer(1 << 16);
    while (entry.read(buffer.data(), buffer.size()) > 0) {
    }
    return 0;
}
