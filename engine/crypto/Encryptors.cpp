/*
 * Produces the header and encrypted data of new entries. Both encryptors build their header in the
 * constructor and carry cipher state from one encrypt() call to the next, so pieces must be passed
 * in output order. Only the AES one adds a trailer, from finish(), and reports failure, through
 * ok().
 */
#include "Encryptors.h"

#include "AesContext.h"
#include "LibCrypto.h"
#include "TraditionalCipher.h"


#include <random>

namespace quorvane::engine::crypto {

struct AesEncryptor::State {
    AesContext context;
};

AesEncryptor::AesEncryptor(const std::string& password, int strength) : m_state(new State)
{
    const std::size_t saltSize = AesContext::saltSize(strength);
    if (saltSize == 0)
        return;
    m_header.resize(saltSize + AesContext::VerifierSize);
    const LibCrypto* lib = libCrypto();
    if (!lib || lib->RAND_bytes(m_header.data(), static_cast<int>(saltSize)) != 1)
        return;
    // init() writes the verifier straight after the salt; the early returns above leave m_ok
    // false.
    m_ok = m_state->context.init(password, m_header.data(), strength, m_header.data() + saltSize);
}

AesEncryptor::~AesEncryptor()
{
    delete m_state;
}

void AesEncryptor::encrypt(uint8_t* data, std::size_t size)
{
    if (!m_ok)
        return;
    m_state->context.crypt(data, size);
    // Runs after crypt() because the code covers the encrypted bytes.
    m_state->context.authenticate(data, size);
}

std::vector<uint8_t> AesEncryptor::finish()
{
    std::vector<uint8_t> mac(AesContext::MacSize);
    if (!m_ok || !m_state->context.finish(mac.data())) {
        m_ok = false;
        mac.clear();
    }
    return mac;
}

TraditionalEncryptor::TraditionalEncryptor(const std::string& password, uint8_t checkByte) : m_header(12)
{
    const LibCrypto* lib = libCrypto();
    if (!lib || lib->RAND_bytes(m_header.data(), 11) != 1) {
        // The header bytes only need to differ between entries; they are not a key.
        std::random_device device;
        for (std::size_t i = 0; i < 11; ++i)
            m_header[i] = static_cast<uint8_t>(device());
    }
    m_header[11] = checkByte;
    TraditionalCipher::initKeys(m_keys, password);
    // The check byte must be in place by now. This also advances m_keys past the 12 header bytes,
    // where the data continues.
    TraditionalCipher::encrypt(m_keys, m_header.data(), m_header.size());
}

void TraditionalEncryptor::encrypt(uint8_t* data, std::size_t size)
{
    TraditionalCipher::encrypt(m_keys, data, size);
}

} // namespace quorvane::engine::crypto
