/*
 * Turns an encrypted entry into a plain byte stream. makeAesDecryptor() consumes the salt and
 * verifier from the raw source, checks the password and hands the source on with a keyed context.
 * Each read() then authenticates and decrypts a piece in place, and checkAuthentication() compares
 * the trailing code once m_left reaches zero.
 */
#include "AesDecryptor.h"

#include "Decryptors.h"
#include "FailedSource.h"
#include "LibCrypto.h"


#include <algorithm>

namespace quorvane::engine::crypto {

AesDecryptor::AesDecryptor(ByteSourcePtr raw, uint64_t dataSize, std::unique_ptr<AesContext> context)
    : m_raw(std::move(raw)), m_left(dataSize), m_context(std::move(context))
{
}

int64_t AesDecryptor::checkAuthentication()
{
    // Set before the work, so the trailing code is read from m_raw at most once.
    m_checked = true;
    uint8_t stored[AesContext::MacSize];
    uint8_t computed[AesContext::MacSize];
    StreamError why = StreamError::None;
    if (!readExactly(*m_raw, stored, sizeof(stored), why))
        return fail(why);
    if (!m_context->finish(computed))
        return fail(StreamError::Memory);
    // The verifier matched, so the password is right: a code that differs means the
    // data was changed.
    // The context was set up, so libcrypto is loaded.
    if (libCrypto()->CRYPTO_memcmp(stored, computed, sizeof(stored)) != 0)
        return fail(StreamError::Damaged);
    return 0;
}

int64_t AesDecryptor::read(uint8_t* buf, std::size_t n)
{
    if (m_error != StreamError::None)
        return -1;
    // An entry of zero data bytes never has a last piece, so its code is checked on the first
    // read.
    if (m_left == 0)
        return m_checked ? 0 : checkAuthentication();
    if (n == 0)
        return 0;
    // Capped at m_left so that the authentication code is not taken for data.
    const int64_t got = m_raw->read(buf, static_cast<std::size_t>(std::min<uint64_t>(n, m_left)));
    if (got < 0)
        return fail(m_raw->error() == StreamError::None ? StreamError::Io : m_raw->error());
    if (got == 0)
        return fail(StreamError::Io);   // the entry's data ended before its recorded size
    const auto size = static_cast<std::size_t>(got);
    // The code covers the encrypted bytes, so this must come before crypt() overwrites them in
    // buf.
    m_context->authenticate(buf, size);
    m_context->crypt(buf, size);
    m_left -= size;
    // The last bytes are handed out only when the whole entry has authenticated.
    if (m_left == 0 && checkAuthentication() < 0)
        return -1;
    return got;
}

ByteSourcePtr makeAesDecryptor(ByteSourcePtr raw, uint64_t rawSize, const std::string& password, int strength)
{
    const std::size_t saltSize = AesContext::saltSize(strength);
    if (saltSize == 0)
        return std::make_unique<FailedSource>(StreamError::Unsupported);
    // With strength 3 this is 16 + 2 + 10 = 28: a rawSize of 128 leaves 100 data bytes, and 28 is
    // an empty entry.
    const std::size_t overhead = saltSize + AesContext::VerifierSize + AesContext::MacSize;
    if (rawSize < overhead)
        return std::make_unique<FailedSource>(StreamError::Corrupt);
    // 16 is the longest salt, at strength 3.
    uint8_t header[16 + AesContext::VerifierSize];
    StreamError why = StreamError::None;
    if (!readExactly(*raw, header, saltSize + AesContext::VerifierSize, why))
        return std::make_unique<FailedSource>(why);
    auto context = std::make_unique<AesContext>();
    uint8_t verifier[AesContext::VerifierSize];
    if (!context->init(password, header, strength, verifier))
        return std::make_unique<FailedSource>(StreamError::Memory);
    if (libCrypto()->CRYPTO_memcmp(verifier, header + saltSize, AesContext::VerifierSize) != 0)
        return nullptr;
    auto decryptor = std::make_unique<AesDecryptor>(std::move(raw), rawSize - overhead, std::move(context));
    return decryptor;
}

} // namespace quorvane::engine::crypto
