#include "LzmaDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quorvane::engine::codec {

namespace {
// The dictionary is allocated whole: beyond this the entry is refused with its own
// reason (not as damage, and not as a method the engine does not know).
constexpr uint32_t MaxDictionary = 256u << 20;
constexpr uint32_t MinDictionary = 4096;
}

LzmaDecoder::LzmaDecoder(ByteSourcePtr in, uint64_t declaredSize) : LimitedDecoder(std::move(in), declaredSize)
{
}

LzmaDecoder::~LzmaDecoder()
{
    if (m_lib)
        m_lib->lzma_end(&m_stream);
}

LimitedDecoder::Step LzmaDecoder::start()
{
    if (!m_lib)
        return failWith(StreamError::Unsupported);
    while (m_headerSize < m_header.size()) {
        if (!refill())
            return failTruncated();
        const std::size_t n = std::min(m_header.size() - m_headerSize, inAvail());
        std::memcpy(m_header.data() + m_headerSize, inData(), n);
        consume(n);
        m_headerSize += n;
    }
    const uint16_t propertiesSize = static_cast<uint16_t>(m_header[2] | m_header[3] << 8);
    if (propertiesSize != 5)
        return failWith(StreamError::Corrupt);

    lzma_options_lzma options{};
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_filter decoded{LZMA_FILTER_LZMA1, nullptr};
    if (m_lib->lzma_properties_decode(&decoded, nullptr, m_header.data() + 4, 5) != LZMA_OK)
        return failWith(StreamError::Corrupt);
    options = *static_cast<lzma_options_lzma*>(decoded.options);
    free(decoded.options);

    // A dictionary larger than the whole output is never used: size it by the output.
    uint64_t dictionary = options.dict_size;
    if (declaredSize() != UINT64_MAX)
        dictionary = std::min<uint64_t>(dictionary, std::max<uint64_t>(declaredSize(), MinDictionary));
    if (dictionary > MaxDictionary)
        return failWith(StreamError::DictionaryTooLarge);
    options.dict_size = static_cast<uint32_t>(dictionary);

    if (declaredSize() != UINT64_MAX) {
        // With the size known, the end marker is optional (writers differ on it).
        filters[0].id = LZMA_FILTER_LZMA1EXT;
        options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
        lzma_set_ext_size(options, declaredSize());
    }
    filters[0].options = &options;
    const lzma_ret rc = m_lib->lzma_raw_decoder(&m_stream, filters);
    if (rc == LZMA_MEM_ERROR)
        return failWith(StreamError::Memory);
    if (rc != LZMA_OK)
        return failWith(StreamError::Corrupt);
    m_started = true;
    return Step::More;
}

LimitedDecoder::Step LzmaDecoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    if (m_finished) {
        // The decoder stopped at the declared size: any data left means there was more.
        if (inputRemains())
            return failWith(StreamError::Corrupt);
        return error() == StreamError::None ? Step::End : Step::Failed;
    }
    if (!m_started && start() == Step::Failed)
        return Step::Failed;
    while (produced < cap) {
        if (!refill() && error() != StreamError::None)
            return Step::Failed;
        // At the end of the input liblzma may still finish from what it holds.
        const std::size_t inChunk = inAvail();
        m_stream.next_in = inData();
        m_stream.avail_in = inChunk;
        m_stream.next_out = out + produced;
        m_stream.avail_out = cap - produced;
        const lzma_ret rc = m_lib->lzma_code(&m_stream, inChunk > 0 ? LZMA_RUN : LZMA_FINISH);
        const std::size_t used = inChunk - m_stream.avail_in;
        const std::size_t made = (cap - produced) - m_stream.avail_out;
        consume(used);
        produced += made;
        if (rc == LZMA_STREAM_END) {
            m_finished = true;
            if (declaredSize() != UINT64_MAX && inputRemains())
                return failWith(StreamError::Corrupt);
            return error() == StreamError::None ? Step::End : Step::Failed;
        }
        if (rc == LZMA_MEM_ERROR || rc == LZMA_MEMLIMIT_ERROR)
            return failWith(StreamError::Memory);
        if (rc != LZMA_OK && rc != LZMA_BUF_ERROR)
            return failWith(StreamError::Corrupt);
        if (used == 0 && made == 0)
            return failTruncated();
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
